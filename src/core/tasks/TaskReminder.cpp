#include "TaskReminder.h"

#include "data/Clock.h"
#include "data/DbError.h"

#include <QLoggingCategory>

namespace zozir {

TaskReminder::TaskReminder(QSqlDatabase db, QObject *parent)
    : QObject(parent), m_tasks(std::move(db))
{
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
}

void TaskReminder::start()
{
    m_timer.start();
}

void TaskReminder::stop()
{
    m_timer.stop();
}

QString TaskReminder::since() const
{
    const QDateTime now = Clock::now();
    if (m_day != now.date() || m_lastMinute.isEmpty())
        return QStringLiteral("00:00");
    const QString minute = Tasks::minuteOf(now.time());
    if (minute == m_lastMinute)
        return minute; // the minute still running is asked again
    // The minute after the last one checked.
    const QTime next = QTime::fromString(m_lastMinute, QStringLiteral("HH:mm")).addSecs(60);
    return next.isValid() && next > QTime(0, 0) ? Tasks::minuteOf(next) : minute;
}

QList<Task> TaskReminder::check()
{
    const QDateTime now = Clock::now();
    const QString from = since();
    QList<Task> found;
    try {
        found = m_tasks.due(now, from);
    } catch (const DbError &e) {
        // A locked or failing database is tried again at the next tick; a message box every
        // 15 seconds would stand in the way of the very work that holds the lock.
        qWarning("Görev anımsatma okunamadı: %s", qPrintable(e.message()));
        return {};
    }
    m_day = now.date();
    m_lastMinute = Tasks::minuteOf(now.time());
    if (!found.isEmpty())
        Q_EMIT due(found);
    return found;
}

} // namespace zozir
