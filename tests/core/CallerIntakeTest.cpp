#include "callerid/CallerIntake.h"
#include "TestDb.h"
#include "callerid/CallerIdHost.h"

#include <QSignalSpy>

using namespace zozir;
using namespace zozir::test;

class CallerIntakeTest : public DbTest
{
protected:
    std::unique_ptr<CallerIntake> intake;
    void SetUp() override
    {
        DbTest::SetUp();
        intake = std::make_unique<CallerIntake>(dm);
        addSubscriber(0, {{QStringLiteral("adi"), QStringLiteral("Kayıtlı Değil")},
                          {QStringLiteral("aktif"), QStringLiteral("0")}});
        addSubscriber(12, {{QStringLiteral("adi"), QStringLiteral("AYŞE")},
                           {QStringLiteral("soyadi"), QStringLiteral("YILMAZ")},
                           {QStringLiteral("telefon7"), QStringLiteral("05321234567")},
                           {QStringLiteral("telefon"), QStringLiteral("3216549")}});
    }
    CallInput call(const QString &number, bool ordinal = false,
                   const QString &time = QStringLiteral("10:30"))
    {
        return {number, now.date(), time, QString(), ordinal};
    }
    QSqlRecord lastCall()
    {
        return rows(QStringLiteral("SELECT * FROM arayanlar ORDER BY Kimlik DESC LIMIT 1")).first();
    }
};

TEST_F(CallerIntakeTest, MatchesAnyOfTheTenPhones)
{
    const QStringList columns = {"telefon",  "cep_tel",  "telefon2", "telefon3",
                                 "telefon4", "telefon5", "telefon6", "telefon7",
                                 "telefon8", "telefon9", "telefon10"};
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].toStdString());
        const QString number = QStringLiteral("0555000%1").arg(1000 + i);
        addSubscriber(100 + i,
                      {{QStringLiteral("adi"), QStringLiteral("X")}, {columns[i], number}});
        const LoggedCall logged = intake->take(call(number));
        EXPECT_TRUE(logged.matched);
        EXPECT_EQ(logged.aboneNo, 100 + i);
    }
}

TEST_F(CallerIntakeTest, LogsTheCallRow)
{
    const LoggedCall logged = intake->take({QStringLiteral("05321234567"), now.date(),
                                            QStringLiteral("10:30"), QStringLiteral("1"), false});
    const QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("Kimlik")).toLongLong(), logged.kimlik);
    EXPECT_EQ(r.value(QStringLiteral("adi")).toString(), QStringLiteral("AYŞE YILMAZ"));
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05321234567"));
    EXPECT_EQ(r.value(QStringLiteral("zaman")).toString(), QStringLiteral("15.12.2026"));
    EXPECT_EQ(r.value(QStringLiteral("saat")).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
    EXPECT_EQ(r.value(QStringLiteral("kayit")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(r.value(QStringLiteral("kacinci")).isNull());
    // Q_kisiler holds the caller.
    ASSERT_EQ(dm.Q_kisiler()->rowCount(), 1);
    EXPECT_EQ(dm.Q_kisiler()->record(0).value(QStringLiteral("abone_no")).toInt(), 12);
}

TEST_F(CallerIntakeTest, UnknownAndWithheldCallers)
{
    intake->take(call(QStringLiteral("05999999999"), true));
    QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("adi")).toString(), QStringLiteral("Kayıtlı Değil"));
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05999999999"));
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(r.value(QStringLiteral("kacinci")).isNull()); // unknown callers are not counted
    EXPECT_EQ(dm.Q_kisiler()->rowCount(), 0);

    intake->take(call(QStringLiteral("P")));
    r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("Gizli Numara"));
    EXPECT_EQ(r.value(QStringLiteral("adi")).toString(), QStringLiteral("Kayıtlı Değil"));

    // Both appear in the list joined with the subscribers, through subscriber 0.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM arayanlar a JOIN abone b ON a.abone_no = b.abone_no "
                         "WHERE a.abone_no = '0'"))
                  .toInt(),
              2);
}

TEST_F(CallerIntakeTest, OrdinalCountsTheSubscribersCallsOfThatDay)
{
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), true)).kacinci,
                  QString::number(i));
    // Another day's calls start again at 1; calls without counting still log.
    CallInput yesterday = call(QStringLiteral("3216549"), true);
    yesterday.date = now.date().addDays(-1);
    EXPECT_EQ(intake->take(yesterday).kacinci, QStringLiteral("1"));
    EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), false)).kacinci, QString());
    EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), true)).kacinci, QStringLiteral("5"));
}

TEST_F(CallerIntakeTest, DeletedSubscribersAreRecognisedActiveOnesPreferred)
{
    addSubscriber(30, {{QStringLiteral("adi"), QStringLiteral("ESKİ")},
                       {QStringLiteral("aktif"), QStringLiteral("0")},
                       {QStringLiteral("cep_tel"), QStringLiteral("05440000000")}});
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 30);
    addSubscriber(40, {{QStringLiteral("adi"), QStringLiteral("YENİ")},
                       {QStringLiteral("telefon9"), QStringLiteral("05440000000")}});
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 40);
    // Among equals, the lowest number.
    addSubscriber(35, {{QStringLiteral("cep_tel"), QStringLiteral("05440000000")}});
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 35);
}

TEST_F(CallerIntakeTest, TodaysListFollowsEveryCallNewestFirst)
{
    QSignalSpy changed(&dm, &DM::callsChanged);
    intake->take(call(QStringLiteral("3216549"), false, QStringLiteral("09:00")));
    intake->take(call(QStringLiteral("05321234567"), false, QStringLiteral("11:15")));
    CallInput old = call(QStringLiteral("05321234567"));
    old.date = now.date().addDays(-1);
    intake->take(old);
    EXPECT_EQ(changed.count(), 3);
    SnapshotModel *list = dm.Q_arayanlar();
    ASSERT_EQ(list->rowCount(), 2); // yesterday's call is not today's
    EXPECT_EQ(list->record(0).value(QStringLiteral("saat")).toString(), QStringLiteral("11:15"));
    EXPECT_EQ(list->record(1).value(QStringLiteral("saat")).toString(), QStringLiteral("09:00"));
}

TEST_F(CallerIntakeTest, CardOpensOnlyWhenTheSettingSaysSo)
{
    QSignalSpy cards(intake.get(), &CallerIntake::cardRequested);
    exec(QStringLiteral("UPDATE admin SET adi = '1'"));
    intake->take(call(QStringLiteral("05321234567")));
    EXPECT_EQ(cards.count(), 1);
    exec(QStringLiteral("UPDATE admin SET adi = '0'"));
    intake->take(call(QStringLiteral("05321234567")));
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2); // still logged
    EXPECT_EQ(dm.Q_arayanlar()->rowCount(), 2);
}

TEST_F(CallerIntakeTest, CountryCodeFindsTheSubscriberOnEveryPath)
{
    CallerIdHost host(
        dm, *intake,
        {{}, {}, QStringLiteral("zozir-test-cc-%1").arg(QCoreApplication::applicationPid())});
    using K = DeviceCall::Kind;
    const DeviceCall calls[] = {
        {K::Modem, QStringLiteral("= +905321234567"), {}, {}},
        {K::SingleLine, QStringLiteral("905321234567"), {}, {}},
        {K::MultiLine, QStringLiteral("00905321234567"), QStringLiteral("3"),
         QStringLiteral("12/15 10:29")},
    };
    for (const DeviceCall &c : calls) {
        SCOPED_TRACE(c.number.toStdString());
        host.setOpenedFromList(true); // a card reopened from the list before this call
        EXPECT_EQ(host.receive(c), QString());
        EXPECT_FALSE(host.openedFromList());
        EXPECT_EQ(lastCall().value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
        EXPECT_EQ(host.lastCallerNumber(), QStringLiteral("05321234567"));
    }
    EXPECT_EQ(host.lastReceivingLine(), QStringLiteral("3"));
    // Landlines through the multi-line path are matched by their seven local digits.
    host.setOpenedFromList(true);
    EXPECT_EQ(host.receive({K::MultiLine, QStringLiteral("902123216549"), QStringLiteral("1"), {}}),
              QString());
    EXPECT_EQ(lastCall().value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
    EXPECT_EQ(host.lastCallerNumber(), QStringLiteral("02123216549"));
    EXPECT_FALSE(host.openedFromList());
}

TEST_F(CallerIntakeTest, DatabaseFailureLogsNothingAndSaysSo)
{
    CallerIdHost host(
        dm, *intake,
        {{}, {}, QStringLiteral("zozir-test-fail-%1").arg(QCoreApplication::applicationPid())});
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    const QString error =
        host.receive({DeviceCall::Kind::SingleLine, QStringLiteral("05321234567"), {}, {}});
    EXPECT_TRUE(error.contains(QStringLiteral("disk dolu")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Dikkat|Arama kaydedilemedi.")));
}
