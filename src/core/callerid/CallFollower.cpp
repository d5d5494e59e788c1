/*
 * Polls the shared call table on a timer and reports the calls that other seats wrote. start
 * clears m_started, so the first poll runs restart: it records the newest id and today's ids
 * without announcing anything. Later polls compare the newest id and today's count against m_seen
 * and m_todayIds, then read the new rows and any late ones. Next they ask Database to refresh or
 * follow, and pass the rows to announce. m_own collects ids from this seat's intake so those calls
 * are skipped, and it is emptied after every look that runs.
 */
#include "CallFollower.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "data/TransactionState.h"

#include <QSqlQuery>
#include <algorithm>

namespace zozir {

CallFollower::CallFollower(Database &dm, CallerIntake *own, QObject *parent)
    : QObject(parent), m_dm(dm)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &CallFollower::poll);
    // The seat's own ids collect here until the next look that runs. A look that is skipped leaves
    // them in place.
    if (own)
        connect(own, &CallerIntake::callWritten, this,
                [this](const LoggedCall &call) { m_own.insert(call.kimlik); });
}

void CallFollower::start()
{
    // Because of this reset, calling start again after stop makes calls logged in between count as
    // already seen.
    m_started = false;
    poll(); // the first look only learns where the log stands
    m_timer.start();
}

void CallFollower::stop()
{
    m_timer.stop();
}

void CallFollower::restart()
{
    const QDate today = Clock::today();
    const QString day = DateText::shortDate(today);
    // MAX on an empty table is NULL, and a null QVariant converts to 0, so m_seen starts at 0.
    const qint64 newest =
        Sql::scalar(m_dm.db(), QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong();
    m_todayIds = todaysIds(day);
    m_seen = newest;
    m_day = today;
    // Every call present now counts as seen, so earlier own ids no longer matter.
    m_own.clear();
    m_started = true;
}

QList<CallFollower::Row> CallFollower::rows(const QString &where, const QVariantList &binds) const
{
    // `where` is pasted into the SQL text, and values go only through binds. Ordering by Kimlik
    // returns rows oldest id first.
    QSqlQuery q = Sql::exec(m_dm.db(),
                            QStringLiteral("SELECT Kimlik, adi, tel, zaman, abone_no, kacinci "
                                           "FROM arayanlar WHERE ") +
                                where + QStringLiteral(" ORDER BY Kimlik"),
                            binds);
    QList<Row> out;
    while (q.next()) {
        Row r;
        r.call.kimlik = q.value(0).toLongLong();
        r.call.adi = q.value(1).toString();
        r.call.tel = q.value(2).toString();
        r.day = q.value(3).toString();
        r.call.aboneNo = q.value(4).toInt();
        // An abone_no of 0 means the call matched no subscriber.
        r.call.matched = r.call.aboneNo != 0;
        r.call.kacinci = q.value(5).toString();
        out << r;
    }
    return out;
}

QSet<qint64> CallFollower::todaysIds(const QString &day) const
{
    QSqlQuery q =
        Sql::exec(m_dm.db(), QStringLiteral("SELECT Kimlik FROM arayanlar WHERE zaman = ?"), {day});
    QSet<qint64> ids;
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

void CallFollower::poll()
{
    if (!m_dm.isOpen() || transactionOpen(m_dm.db()))
        return;
    try {
        if (!m_started) {
            restart();
            return;
        }
        const QDate today = Clock::today();
        const QString day = DateText::shortDate(today);
        QSqlQuery q = Sql::exec(m_dm.db(),
                                QStringLiteral("SELECT (SELECT MAX(Kimlik) FROM arayanlar), "
                                               "(SELECT COUNT(*) FROM arayanlar WHERE zaman = ?)"),
                                {day});
        // Both scalar subqueries always give exactly one row. On an empty table, newest converts
        // to 0.
        q.next();
        const qint64 newest = q.value(0).toLongLong();
        const qint64 count = q.value(1).toLongLong();
        // The result is released before rows() or todaysIds() run further statements on the same
        // connection.
        q.finish();

        const bool newDay = today != m_day;
        QList<Row> fresh;
        // Only ids above m_seen up to newest are read. For example, with m_seen 40 and newest 43,
        // ids 41 to 43 are read. Today's rows among them join m_todayIds.
        if (newest > m_seen) {
            fresh = rows(QStringLiteral("Kimlik > ? AND Kimlik <= ?"), {m_seen, newest});
            for (const Row &r : std::as_const(fresh))
                if (r.day == day)
                    m_todayIds.insert(r.call.kimlik);
        }
        m_seen = newest; // lower when the newest calls were deleted
        bool reload = newDay;
        // For example, m_todayIds is {41,43} but count is 3 because 42 committed after 43 was
        // looked at. ids becomes {41,42,43}, late becomes {42}, and 42's row joins fresh.
        if (newDay || count != m_todayIds.size()) {
            // Deleted calls, or calls committed after a higher id: the day's ids say which.
            // Ids above the newest looked at are the next look's, or they would come twice.
            QSet<qint64> ids = todaysIds(day);
            ids.removeIf([newest](qint64 id) { return id > newest; });
            QSet<qint64> late = ids;
            late.subtract(m_todayIds);
            // On a new day, no late rows are fetched: only the range read above supplies rows.
            if (!newDay && !late.isEmpty()) {
                QStringList marks;
                QVariantList binds;
                for (qint64 id : std::as_const(late)) {
                    marks << QStringLiteral("?");
                    binds << id;
                }
                fresh << rows(QStringLiteral("Kimlik IN (%1)").arg(marks.join(u',')), binds);
                std::sort(fresh.begin(), fresh.end(),
                          [](const Row &a, const Row &b) { return a.call.kimlik < b.call.kimlik; });
            }
            // Replacing the set drops ids of deleted calls, so the next count comparison matches
            // again.
            m_todayIds = ids;
            m_day = today;
            reload = true;
        }

        const bool foreign = std::any_of(fresh.cbegin(), fresh.cend(), [this](const Row &r) {
            return !m_own.contains(r.call.kimlik);
        });
        // A new day or a count mismatch forces a full refresh, even when calls were only deleted.
        // Otherwise the lists just follow, and only when some fresh row came from another seat.
        if (reload)
            m_dm.refreshTodaysCalls();
        else if (foreign)
            m_dm.followNewCalls();
        announce(fresh, day);
        // Every call this seat wrote is committed by now (no transaction is open): the ones
        // not seen were rolled back.
        m_own.clear();
    } catch (const DbError &) {
        // The next look tries again.
    }
}

void CallFollower::announce(const QList<Row> &found, const QString &day)
{
    QList<LoggedCall> foreign, today;
    for (const Row &r : found) {
        // Calls this seat wrote are neither listed nor carded.
        if (m_own.contains(r.call.kimlik))
            continue;
        foreign << r.call;
        if (r.day == day)
            today << r.call;
    }
    if (foreign.isEmpty())
        return;
    emit callsArrived(foreign);
    // Cards open only for one to MaxCardsAtOnce of today's foreign calls. With four, none opens,
    // yet callsArrived above still carried all of them.
    if (today.size() > MaxCardsAtOnce || today.isEmpty() || !cardsWanted())
        return;
    for (const LoggedCall &c : std::as_const(today))
        emit cardRequested(c);
}

bool CallFollower::cardsWanted() const
{
    // Both must agree: this machine's setting is checked first, then the database's "adi" setting
    // read through Flags::yes.
    if (!Settings::Calls::otherSeatCardsOn(m_dm.isServer()))
        return false;
    try {
        return Flags::yes(m_dm.setting(QStringLiteral("adi")));
    } catch (const DbError &) {
        return true; // as for this seat's own calls when the settings cannot be read
    }
}

} // namespace zozir
