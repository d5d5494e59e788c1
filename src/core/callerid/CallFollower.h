#pragma once

#include "CallerIntake.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace zozir {

class Database;

// Follows the calls other seats log into the shared database: the seat with the caller-ID
// device writes the call, every other seat's lists and card follow within a second. Every
// PollMs one look on the main connection reads the newest call id and today's call count (two
// index probes); only when they moved are the new rows read.
//
// A call id can commit after a higher one (two seats logging at once): today's count then
// disagrees with the ids known, and the day's ids are read again, so no call is missed and
// deleted calls go from the lists.
class CallFollower : public QObject
{
    Q_OBJECT
public:
    static constexpr int PollMs = 500;
    // More of today's calls than this in one look are a batch (another seat importing its
    // device's memory), not ringing phones: the lists follow, no cards open.
    static constexpr int MaxCardsAtOnce = 3;

    // `own`: this seat's intake; the calls it writes are never announced here again.
    explicit CallFollower(Database &dm, CallerIntake *own = nullptr, QObject *parent = nullptr);

    // Starts from the calls there are now (none of them is new) and looks every PollMs.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One look now. Skipped while a transaction is open on the connection. A failing
    // statement is left for the next look (the server may be back by then).
    void poll();

    // Whether cards open for other seats' calls: this machine's setting and the database's
    // "Müşteri Aradığında Bilgi Ekranını".
    bool cardsWanted() const;

signals:
    // Calls other seats logged since the last look, oldest first (any day).
    void callsArrived(const QList<zozir::LoggedCall> &calls);
    // One of them rang today and the settings want the caller's card.
    void cardRequested(const zozir::LoggedCall &call);

private:
    struct Row
    {
        LoggedCall call;
        QString day;
    };
    void restart();
    QList<Row> rows(const QString &where, const QVariantList &binds) const;
    QSet<qint64> todaysIds(const QString &day) const;
    void announce(const QList<Row> &found, const QString &day);

    Database &m_dm;
    QTimer m_timer;
    QDate m_day;
    qint64 m_seen = 0;       // the newest id looked at
    QSet<qint64> m_todayIds; // today's calls as this follower knows them
    QSet<qint64> m_own;      // ids this seat wrote, not yet looked at
    bool m_started = false;
};

} // namespace zozir
