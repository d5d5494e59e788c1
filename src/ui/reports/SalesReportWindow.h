#pragma once

#include "reports/SalesReports.h"

#include <QDate>

#include <QDialog>
#include <QHash>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace zozir {

class Database;
class Session;
class SalesDay;

// "Satış Raporu": the sales reports. The upper panel hands a query and a report file to the
// report viewer; the lower panel (">>") starts the report program's sales reports.
class SalesReportWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClosedHeight = 233;
    static constexpr int OpenHeight = 344;

    // The day the desk shows is the default period when the window opens.
    SalesReportWindow(Database &dm, Session &session, const SalesDay &deskDay,
                      QWidget *parent = nullptr);

    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QRadioButton *option(const QString &objectName) const { return m_options.value(objectName); }

public Q_SLOTS:
    // On opening: both pickers take the desk's day (today without a desk), period "Günlük".
    void activate();
    void togglePanel(); // ">>" / "<<"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, QWidget *parent,
                           std::function<void()> action);
    QRadioButton *addOption(const QString &name, const QString &caption, QButtonGroup *group,
                            int id, QWidget *parent);
    SalesReports::Period period() const;
    ReportPeriod days() const;
    void relabel();
    void refillSubGrouping();
    void start(const std::function<QString()> &write);
    void view(const SalesReports::Outcome &outcome);

    Database &m_dm;
    const SalesDay &m_deskDay;
    SalesReports m_reports;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QRadioButton *> m_options;
    QButtonGroup *m_period = nullptr;
    QButtonGroup *m_criterion = nullptr;
    QButtonGroup *m_chart = nullptr;
    QButtonGroup *m_detail = nullptr;
    QCheckBox *m_byDate = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QComboBox *m_grouping = nullptr;
    QComboBox *m_subGrouping = nullptr;
    QWidget *m_lower = nullptr;
};

} // namespace zozir
