#pragma once

#include "cash/CashReports.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;

namespace zozir {

class Database;
class Session;

// "Kasa Raporları": the cash book summed per day, month or year, by account, sub-category or
// main category, with or without a chart, over all dates or a range.
class CashReportWindow : public QDialog
{
    Q_OBJECT
public:
    CashReportWindow(Database &dm, Session &session, QWidget *parent = nullptr);

    // Both date pickers today; what every showing of the window does.
    void activated();
    // The three choices made as the operator would (screenshots, tests); None clears one.
    void choose(CashReports::Period period, CashReports::Criterion criterion,
                CashReports::Chart chart);
    // "Tarih Aralığı" ticked from `first` to `last`; an invalid `first` unticks it.
    void setRange(const QDate &first, const QDate &last);
    // "Göster".
    void showReport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *radioGroup(const QString &title, const QStringList &captions,
                             const QString &objectName, QGroupBox **box);

    CashReports m_reports;
    QButtonGroup *m_period;
    QButtonGroup *m_criterion;
    QButtonGroup *m_chart;
    QCheckBox *m_ranged;
    QGroupBox *m_range;
    QDateEdit *m_first;
    QDateEdit *m_last;
};

} // namespace zozir
