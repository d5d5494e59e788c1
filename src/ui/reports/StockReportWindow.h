#pragma once

#include "reports/StockReports.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zozir {

class Database;

// "Stok Raporları": the stock list and the stock receipts by supplier, delivery-note number,
// invoice number or product, printed by the report program. Opened modally from the products
// and stock window.
class StockReportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StockReportWindow(Database &dm, QWidget *parent = nullptr);

    StockReports::Option option() const;
    void setOption(StockReports::Option option);
    // Clicking the firm box: the firm picker, its firm into the box.
    void pickFirm();
    // "Göster": writes `rapor` and starts the option's report.
    void showReport();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void optionChosen();

    Database &m_dm;
    StockReports m_reports;
    QButtonGroup *m_options;
    QLineEdit *m_firm;
    QLineEdit *m_number;
    QComboBox *m_product;
    QPushButton *m_show;
    QPushButton *m_close;
};

} // namespace zozir
