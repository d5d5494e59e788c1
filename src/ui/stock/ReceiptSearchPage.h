#pragma once

#include "stock/StockReceipts.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class Session;
class ReceiptListModel;

// "Fatura Ara": the receipt lines by firm, product, delivery-note or invoice number and the
// two date ranges, with their totals; a line found is corrected on "Fatura Giriş" or deleted
// here, and the list is printed by the report program.
class ReceiptSearchPage : public QWidget
{
    Q_OBJECT
public:
    ReceiptSearchPage(Database &dm, Session &session, QWidget *parent = nullptr);

    void activated();
    // The last search again, in the order chosen.
    void refresh();
    void search();           // "Ara"
    // After "Faturalandır": the lines of that supplier invoice, whatever their delivery note.
    void searchInvoice(const QString &faturaNo);
    void clearBoxes();       // "Temizle"
    void sortBy(int column); // a click on a column title
    void printList();        // "Rapor Al"
    void correctCurrent();   // "Düzelt"
    void removeCurrent();    // "Sil"

    const QList<StockReceipts::Line> &lines() const;

signals:
    void correctRequested(int dolumId);
    void stockChanged();

private:
    int currentId() const;
    void showDbError(const QString &message);

    Database &m_dm;
    Session &m_session;
    StockReceipts m_receipts;
    StockReceipts::Criteria m_criteria;
    StockReceipts::Sort m_sort;
    ReceiptListModel *m_model;

    QLineEdit *m_firm;
    QLineEdit *m_product;
    QLineEdit *m_irsNo;
    QLineEdit *m_fatNo;
    QCheckBox *m_byIrs;
    QDateEdit *m_irsFrom;
    QDateEdit *m_irsTo;
    QCheckBox *m_byFat;
    QDateEdit *m_fatFrom;
    QDateEdit *m_fatTo;
    QTableView *m_list;
    QLabel *m_net;
    QLabel *m_kdv;
    QLabel *m_total;
};

} // namespace zozir
