#pragma once

#include "reports/SubscriberReports.h"
#include "shell/Rights.h"
#include "subscribers/SubscriberRegister.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zozir {

class Database;
class Session;
class SubscriberListing;

// "Abone Raporu": the reports on subscribers, suppliers and their accounts. Most are printed by
// the report program from the parameters written here; three lists go to the report viewer.
// Opened modally from the record window.
class SubscriberReportWindow : public QDialog
{
    Q_OBJECT
public:
    // It reports on the current subscriber and on the list the record window shows.
    SubscriberReportWindow(Database &dm, Session &session, const SubscriberListing &listing,
                           QWidget *parent = nullptr);

    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QRadioButton *option(const QString &objectName) const;

public Q_SLOTS:
    // Each activation: "Sıralama" hidden with its choice cleared; the group names re-read.
    void activate();

protected:
    bool event(QEvent *event) override;

private:
    QPushButton *addButton(const QString &name, const QString &caption,
                           std::function<void()> action);
    QRadioButton *addOption(const QString &name, const QString &caption, QButtonGroup *group);
    ReportPeriod period() const;
    QString recordNumber() const; // the record window's "Abone No" as it shows it
    QList<int> recordList() const;
    // The command's right; without it the command does nothing, silently.
    bool allowed(Right right) const;
    void start(const QString &reportName);
    void view(const ViewerReport &report);
    // Runs a hand-over; a failed statement is shown and nothing is started.
    void handOver(const std::function<QString()> &write);

    void allSubscribers();
    void subscribersList();

    Database &m_dm;
    Session &m_session;
    const SubscriberListing &m_recordList;
    SubscriberReports m_reports;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QRadioButton *> m_options;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_between = nullptr;
    QWidget *m_datePanel = nullptr;
    QDateTimeEdit *m_first = nullptr;
    QDateTimeEdit *m_last = nullptr;
    QCheckBox *m_detailed = nullptr;
    QButtonGroup *m_debtOrder = nullptr;
    QLabel *m_sortCaption = nullptr;
    QComboBox *m_sort = nullptr;
    QButtonGroup *m_criterion = nullptr;
    QComboBox *m_group = nullptr;
    QButtonGroup *m_activity = nullptr;
    QButtonGroup *m_span = nullptr;
};

} // namespace zozir
