/*
 * Tests CallFollower, which keeps a seat's model of today's calls in step with calls logged in
 * arayanlar through any connection. The fixture opens a second Database on dm's path, logs calls
 * through a CallerIntake on dm, and starts a follower on that second connection. Each poll emits
 * callsArrived with the calls new since the last look, and cardRequested when the machine and
 * database settings allow it. The tests cover those settings, a seat skipping its own intake's
 * calls, reloads after deletions and at midnight, an id committed out of order, a batch over
 * MaxCardsAtOnce, and no look inside an open transaction.
 */
#include "callerid/CallFollower.h"
#include "TestDb.h"
#include "data/DateText.h"
#include "data/Settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <optional>

using namespace zozir;
using namespace zozir::test;

// Two seats on one database: `dm` has the caller-ID device, `other` only follows. On the
// server they are two connections to one database; on a file, two connections to the file.
class CallFollowerTest : public DbTest
{
protected:
    Database other;
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallFollower> follower; // the other seat's

    void SetUp() override
    {
        DbTest::SetUp();
        // Each test starts with this machine's choice unset.
        QSettings().remove(Settings::Calls::otherSeatCards.key());
        addSubscriber(12, {{QStringLiteral("adi"), QStringLiteral("AYŞE")},
                           {QStringLiteral("soyadi"), QStringLiteral("YILMAZ")},
                           {QStringLiteral("telefon"), QStringLiteral("2125550012")}});
        // Sets the database's admin.adi setting; "1" allows cards, and "0" suppresses them for
        // every call.
        dm.setSetting(QStringLiteral("adi"), QStringLiteral("1"));
        QString error;
        ASSERT_TRUE(other.open(dm.path(), &error, TestBackend::password())) << error.toStdString();
        intake = std::make_unique<CallerIntake>(dm);
        // TearDown destroys these in reverse order: follower, then intake, then the second
        // connection.
        follower = std::make_unique<CallFollower>(other);
        // Started before any call is logged, so every call rung later counts as new.
        follower->start();
    }
    void TearDown() override
    {
        follower.reset();
        intake.reset();
        other.close();
        QSettings().remove(Settings::Calls::otherSeatCards.key());
        DbTest::TearDown();
    }
    LoggedCall ring(const QString &number, const QString &time = QStringLiteral("10:30"))
    {
        // Logs a call dated today; distinct times keep the expected list order defined.
        return intake->take({number, Clock::today(), time, QString(), false});
    }
    static QList<qint64> ids(const Database &seat)
    {
        QList<qint64> out;
        // Reads the seat's own model of today's calls in row order, by its Kimlik column.
        const SnapshotModel *m = seat.todaysCalls();
        const int k = m->column(QStringLiteral("Kimlik"));
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, k).data().toLongLong();
        return out;
    }
    QList<qint64> storedToday()
    {
        QList<qint64> out;
        // The stored order, saat then Kimlik both descending, is the order the follower's list
        // must match.
        for (const QSqlRecord &r :
             rows(QStringLiteral("SELECT Kimlik FROM arayanlar WHERE zaman = ? "
                                 "ORDER BY saat DESC, Kimlik DESC"),
                  {DateText::shortDate(Clock::today())}))
            out << r.value(0).toLongLong();
        return out;
    }
};

TEST_F(CallFollowerTest, TheOtherSeatFollowsACallAndOpensTheCard)
{
    QSettings().setValue(Settings::Calls::otherSeatCards.key(), true);
    QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
    QSignalSpy cards(follower.get(), &CallFollower::cardRequested);
    const LoggedCall logged = ring(QStringLiteral("2125550012"));
    // The follower's own polling, started in SetUp, must find the call within 10 seconds.
    ASSERT_TRUE(waitFor([&] { return !arrived.isEmpty(); }, 10000));
    EXPECT_EQ(ids(other), QList<qint64>{logged.kimlik});
    ASSERT_EQ(cards.size(), 1);
    // The card carries the matched subscriber 12, with adi and soyadi joined as "AYŞE YILMAZ".
    const auto card = cards.first().first().value<LoggedCall>();
    EXPECT_EQ(card.kimlik, logged.kimlik);
    EXPECT_EQ(card.aboneNo, 12);
    EXPECT_TRUE(card.matched);
    EXPECT_EQ(card.adi, QStringLiteral("AYŞE YILMAZ"));
    EXPECT_EQ(card.tel, QStringLiteral("2125550012"));

    // Nothing new: a further look announces nothing.
    follower->poll();
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_EQ(cards.size(), 1);
}

TEST_F(CallFollowerTest, TheSettingsDecideTheCard)
{
    struct Case
    {
        const char *what;
        std::optional<bool> machine; // nullopt: this machine never chose
        const char *database;        // admin.adi
        bool card;
    };
    // Whether the unset default shows cards depends on the backend.
    const bool server = onServer();
    const Case cases[] = {
        {"unset: on for a server, off for a file", std::nullopt, "1", server},
        {"chosen on", true, "1", true},
        {"chosen off", false, "1", false},
        {"no card for any call", true, "0", false},
    };
    // Gives each case a distinct time, 11:01, 11:02 and so on.
    int minute = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.machine)
            QSettings().setValue(Settings::Calls::otherSeatCards.key(), *c.machine);
        else
            QSettings().remove(Settings::Calls::otherSeatCards.key());
        dm.setSetting(QStringLiteral("adi"), QString::fromLatin1(c.database));
        QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
        QSignalSpy cards(follower.get(), &CallFollower::cardRequested);
        const LoggedCall logged =
            ring(QStringLiteral("2125550012"),
                 QStringLiteral("11:%1").arg(++minute, 2, 10, QLatin1Char('0')));
        follower->poll();
        EXPECT_EQ(arrived.size(), 1); // the lists follow whatever the settings say
        EXPECT_EQ(ids(other).value(0), logged.kimlik);
        EXPECT_EQ(cards.size(), c.card ? 1 : 0);
    }
}

TEST_F(CallFollowerTest, ASeatNeverAnnouncesItsOwnCalls)
{
    QSettings().setValue(Settings::Calls::otherSeatCards.key(), true);
    // A follower given the intake leaves that intake's calls alone; the intake already asked for
    // the card.
    CallFollower own(dm, intake.get());
    own.start();
    QSignalSpy ownArrived(&own, &CallFollower::callsArrived);
    QSignalSpy ownCards(&own, &CallFollower::cardRequested);
    QSignalSpy intakeCards(intake.get(), &CallerIntake::cardRequested);
    const LoggedCall mine = ring(QStringLiteral("2125550012"));
    own.poll();
    EXPECT_TRUE(ownArrived.isEmpty());
    EXPECT_TRUE(ownCards.isEmpty());
    EXPECT_EQ(intakeCards.size(), 1); // the one card, from the intake itself
    EXPECT_EQ(ids(dm), QList<qint64>{mine.kimlik});

    // A call the other seat logs is this seat's to follow.
    CallerIntake otherIntake(other);
    // A call logged through the other connection is a foreign call for this seat.
    const LoggedCall theirs = otherIntake.take(
        {QStringLiteral("5550099"), Clock::today(), QStringLiteral("10:45"), QString(), false});
    own.poll();
    ASSERT_EQ(ownArrived.size(), 1);
    EXPECT_EQ(ownArrived.first().first().value<QList<LoggedCall>>().first().kimlik, theirs.kimlik);
    EXPECT_EQ(ownCards.size(), 1);
    // Newest first: theirs at 10:45 above mine at 10:30.
    EXPECT_EQ(ids(dm), (QList<qint64>{theirs.kimlik, mine.kimlik}));
}

TEST_F(CallFollowerTest, DeletedCallsAndANewDayReloadTheList)
{
    const qint64 a = ring(QStringLiteral("2125550012"), QStringLiteral("09:00")).kimlik;
    const qint64 b = ring(QStringLiteral("5550001"), QStringLiteral("09:10")).kimlik;
    const qint64 c = ring(QStringLiteral("5550002"), QStringLiteral("09:20")).kimlik;
    // Baseline list, newest first: c, b, a.
    follower->poll();
    ASSERT_EQ(ids(other), (QList<qint64>{c, b, a}));

    struct Step
    {
        const char *what;
        qint64 gone;
    };
    for (const Step &s : {Step{"a call in the middle", b}, Step{"the newest call", c}}) {
        SCOPED_TRACE(s.what);
        // Deleting the middle call and then the newest; each poll must reload the list to match
        // what is stored.
        exec(QStringLiteral("DELETE FROM arayanlar WHERE Kimlik = ?"), {s.gone});
        follower->poll();
        EXPECT_EQ(ids(other), storedToday());
        EXPECT_FALSE(ids(other).contains(s.gone));
    }
    // A call after the newest was deleted is still seen as new.
    QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
    // d arrives after c, the newest, was deleted, and must still count as new.
    const qint64 d = ring(QStringLiteral("5550003"), QStringLiteral("09:30")).kimlik;
    follower->poll();
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(ids(other), (QList<qint64>{d, a}));

    // Midnight: the list is the new day's.
    Clock::setFixed(now.addDays(1));
    follower->poll();
    EXPECT_TRUE(ids(other).isEmpty());
    const qint64 e = ring(QStringLiteral("5550004"), QStringLiteral("00:05")).kimlik;
    follower->poll();
    EXPECT_EQ(ids(other), QList<qint64>{e});
}

TEST_F(CallFollowerTest, ACallCommittedAfterAHigherIdIsNotMissed)
{
    // Two seats logging at once: the lower id commits last.
    QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
    const QString day = DateText::shortDate(Clock::today());
    auto insert = [&](qint64 id, const QString &time) {
        exec(QStringLiteral("INSERT INTO arayanlar (Kimlik, adi, tel, zaman, abone_no, saat) "
                            "VALUES (?, 'X', '5550100', ?, '0', ?)"),
             {id, day, time});
    };
    // Id 1000 is seen first; 999, committed later with an earlier time, must still be announced
    // once.
    insert(1000, QStringLiteral("10:01"));
    follower->poll();
    insert(999, QStringLiteral("10:00"));
    follower->poll();
    QList<qint64> announced;
    for (const QList<QVariant> &signal : std::as_const(arrived))
        for (const LoggedCall &c : signal.first().value<QList<LoggedCall>>())
            announced << c.kimlik;
    EXPECT_EQ(announced, (QList<qint64>{1000, 999}));
    EXPECT_EQ(ids(other), (QList<qint64>{1000, 999}));
}

TEST_F(CallFollowerTest, ABatchOfCallsFollowsWithoutCards)
{
    // Another seat importing its device's memory writes many calls at once.
    QSettings().setValue(Settings::Calls::otherSeatCards.key(), true);
    QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
    QSignalSpy cards(follower.get(), &CallFollower::cardRequested);
    {
        Transaction tx(db());
        // Runs MaxCardsAtOnce + 1 times, one call over the card limit, inside one transaction, so
        // a single poll sees them all.
        for (int i = 0; i <= CallFollower::MaxCardsAtOnce; ++i)
            intake->log({QStringLiteral("555010%1").arg(i), Clock::today(),
                         QStringLiteral("08:0%1").arg(i), QString(), false});
        tx.commit();
    }
    follower->poll();
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.first().first().value<QList<LoggedCall>>().size(),
              CallFollower::MaxCardsAtOnce + 1);
    // Over the limit no card is requested, although the setting is on.
    EXPECT_TRUE(cards.isEmpty());
    EXPECT_EQ(ids(other), storedToday());
}

TEST_F(CallFollowerTest, NoLookWhileATransactionIsOpen)
{
    QSignalSpy arrived(follower.get(), &CallFollower::callsArrived);
    ring(QStringLiteral("2125550012"));
    {
        // The transaction is on the follower's own connection; poll must skip its look while it is
        // open, and the next poll after commit announces the call.
        Transaction tx(other.db());
        follower->poll();
        EXPECT_TRUE(arrived.isEmpty());
        tx.commit();
    }
    follower->poll();
    EXPECT_EQ(arrived.size(), 1);
}
