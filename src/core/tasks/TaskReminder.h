#pragma once

#include "tasks/Tasks.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

namespace zozir {

// The reminder check: every 15 seconds, while running, the active tasks of today that fell
// due since the last check. It remembers the last minute it checked, so a task is not lost
// because no check ran in its very minute: one that fell due earlier today while the program
// was closed (the first check of a day starts at 00:00) or while the check was stopped is
// reported at the next check. A task of the minute being checked is reported again at every
// check within that minute (the reminder closed without an answer asks again); once a minute
// has been checked and passed, its tasks are not reported again, so a task moved to a time
// already past stays quiet. Tasks of other days are never reported.
class TaskReminder : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 15000;

    explicit TaskReminder(QSqlDatabase db, QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One check at Clock::now(), as the timer runs it; answers what it reported.
    QList<Task> check();

    // From which minute of which day the next check looks ("00:00" before the first check).
    QString since() const;

Q_SIGNALS:
    void due(const QList<zozir::Task> &tasks);

private:
    Tasks m_tasks;
    QTimer m_timer;
    QDate m_day;          // the day of the last check
    QString m_lastMinute; // the minute of the last check, empty before the first of the day
};

} // namespace zozir
