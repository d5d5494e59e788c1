/*
 * Checks CallerIntake, which matches a caller's number against the subscribers' phone columns,
 * writes an arayanlar row, updates lastCaller and todaysCalls, and requests a card when admin.adi
 * is '1'. It also checks CallerIdHost, which turns device and socket reports into calls for the
 * intake. When the database refuses a write, the intake keeps the calls waiting in memory and in a
 * waiting file and still shows them in today's list. writeWaiting, or the next start, writes them
 * in arrival order. WriteLockHolder plays the other program whose lock causes the refusal.
 */
#include "callerid/CallerIntake.h"
#include "TestDb.h"
#include "callerid/CallerIdHost.h"
#include "callerid/LocalSocketCallFeed.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QThread>

using namespace zozir;
using namespace zozir::test;

class CallerIntakeTest : public DbTest
{
protected:
    // Held by pointer so a test can destroy and rebuild it, which stands for the program ending
    // and starting again.
    std::unique_ptr<CallerIntake> intake;
    // Subscriber 0 is the inactive "Kayıtlı Değil" row under which unknown and withheld callers
    // are logged. Subscriber 12 has a mobile in telefon7 and a seven-digit landline in telefon.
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
    // Every call is dated today, with an empty kayit. ordinal asks the intake to fill kacinci.
    CallInput call(const QString &number, bool ordinal = false,
                   const QString &time = QStringLiteral("10:30"))
    {
        return {number, now.date(), time, QString(), ordinal};
    }
    // The highest Kimlik is the row written last.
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
        // Each subscriber gets its own number, 05550001000 upward, so a subscriber added in an
        // earlier turn can never be the match.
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
    // The kayit "1" passes through to the row unchanged. withOrdinal false leaves kacinci null.
    const LoggedCall logged = intake->take({QStringLiteral("05321234567"), now.date(),
                                            QStringLiteral("10:30"), QStringLiteral("1"), false});
    const QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("Kimlik")).toLongLong(), logged.kimlik);
    EXPECT_EQ(r.value(QStringLiteral("adi")).toString(), QStringLiteral("AYŞE YILMAZ"));
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05321234567"));
    // zaman is stored as day.month.year text.
    EXPECT_EQ(r.value(QStringLiteral("zaman")).toString(), QStringLiteral("15.12.2026"));
    EXPECT_EQ(r.value(QStringLiteral("saat")).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
    EXPECT_EQ(r.value(QStringLiteral("kayit")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(r.value(QStringLiteral("kacinci")).isNull());
    // lastCaller() holds the caller.
    ASSERT_EQ(dm.lastCaller()->rowCount(), 1);
    EXPECT_EQ(dm.lastCaller()->record(0).value(QStringLiteral("abone_no")).toInt(), 12);
}

TEST_F(CallerIntakeTest, UnknownAndWithheldCallers)
{
    // An unknown number is logged under subscriber 0 with its own number. kacinci stays null even
    // though counting was asked for, and lastCaller is left empty.
    intake->take(call(QStringLiteral("05999999999"), true));
    QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("adi")).toString(), QStringLiteral("Kayıtlı Değil"));
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05999999999"));
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(r.value(QStringLiteral("kacinci")).isNull()); // unknown callers are not counted
    EXPECT_EQ(dm.lastCaller()->rowCount(), 0);

    // The number "P" is logged as "Gizli Numara".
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
    // The first three counted calls of the day are numbered 1, 2 and 3.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), true)).kacinci,
                  QString::number(i));
    // Another day's calls start again at 1; calls without counting still log.
    CallInput yesterday = call(QStringLiteral("3216549"), true);
    // The landline matches subscriber 12 too, but on another day, so its count starts again at 1.
    yesterday.date = now.date().addDays(-1);
    EXPECT_EQ(intake->take(yesterday).kacinci, QStringLiteral("1"));
    EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), false)).kacinci, QString());
    // The uncounted call is still one of today's rows for subscriber 12, so the next counted call
    // is the fifth: three counted plus one uncounted, then this one.
    EXPECT_EQ(intake->take(call(QStringLiteral("05321234567"), true)).kacinci, QStringLiteral("5"));
}

TEST_F(CallerIntakeTest, DeletedSubscribersAreRecognisedActiveOnesPreferred)
{
    addSubscriber(30, {{QStringLiteral("adi"), QStringLiteral("ESKİ")},
                       {QStringLiteral("aktif"), QStringLiteral("0")},
                       {QStringLiteral("cep_tel"), QStringLiteral("05440000000")}});
    // With no other match, an inactive subscriber is found.
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 30);
    addSubscriber(40, {{QStringLiteral("adi"), QStringLiteral("YENİ")},
                       {QStringLiteral("telefon9"), QStringLiteral("05440000000")}});
    // An active subscriber wins over the inactive one with the same number.
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 40);
    // Among equals, the lowest number.
    addSubscriber(35, {{QStringLiteral("cep_tel"), QStringLiteral("05440000000")}});
    // Between the two active subscribers 35 and 40, the lower number wins.
    EXPECT_EQ(intake->take(call(QStringLiteral("05440000000"))).aboneNo, 35);
}

TEST_F(CallerIntakeTest, TodaysListFollowsEveryCallNewestFirst)
{
    // callsChanged fires for every logged call, including the one dated yesterday.
    QSignalSpy changed(&dm, &Database::callsChanged);
    intake->take(call(QStringLiteral("3216549"), false, QStringLiteral("09:00")));
    intake->take(call(QStringLiteral("05321234567"), false, QStringLiteral("11:15")));
    CallInput old = call(QStringLiteral("05321234567"));
    old.date = now.date().addDays(-1);
    intake->take(old);
    EXPECT_EQ(changed.count(), 3);
    SnapshotModel *list = dm.todaysCalls();
    ASSERT_EQ(list->rowCount(), 2); // yesterday's call is not today's
    EXPECT_EQ(list->record(0).value(QStringLiteral("saat")).toString(), QStringLiteral("11:15"));
    EXPECT_EQ(list->record(1).value(QStringLiteral("saat")).toString(), QStringLiteral("09:00"));
}

TEST_F(CallerIntakeTest, CardOpensOnlyWhenTheSettingSaysSo)
{
    QSignalSpy cards(intake.get(), &CallerIntake::cardRequested);
    // The admin table's adi column carries the card setting: '1' opens a card, '0' does not.
    exec(QStringLiteral("UPDATE admin SET adi = '1'"));
    intake->take(call(QStringLiteral("05321234567")));
    EXPECT_EQ(cards.count(), 1);
    exec(QStringLiteral("UPDATE admin SET adi = '0'"));
    intake->take(call(QStringLiteral("05321234567")));
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2); // still logged
    EXPECT_EQ(dm.todaysCalls()->rowCount(), 2);
}

TEST_F(CallerIntakeTest, CountryCodeFindsTheSubscriberOnEveryPath)
{
    // The feed name carries the process id, so two test runs at once do not fight over one local
    // socket.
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
        // Every received call clears the opened-from-list mark, whatever its path.
        host.setOpenedFromList(true); // a card reopened from the list before this call
        // An empty string from receive means the device is told of no error.
        EXPECT_EQ(host.receive(c), QString());
        EXPECT_FALSE(host.openedFromList());
        EXPECT_EQ(lastCall().value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
        // The prefixes +90, 90 and 0090 all reduce to the same domestic number, which matches
        // telefon7.
        EXPECT_EQ(host.lastCallerNumber(), QStringLiteral("05321234567"));
    }
    // Only the multi-line report names a receiving line, so the last one seen, "3", is kept.
    EXPECT_EQ(host.lastReceivingLine(), QStringLiteral("3"));
    // Landlines through the multi-line path are matched by their seven local digits.
    host.setOpenedFromList(true);
    EXPECT_EQ(host.receive({K::MultiLine, QStringLiteral("902123216549"), QStringLiteral("1"), {}}),
              QString());
    EXPECT_EQ(lastCall().value(QStringLiteral("abone_no")).toString(), QStringLiteral("12"));
    // The stored number is rebuilt with its area code, while the match was made on 3216549 in
    // telefon.
    EXPECT_EQ(host.lastCallerNumber(), QStringLiteral("02123216549"));
    EXPECT_FALSE(host.openedFromList());
}

TEST_F(CallerIntakeTest, ADatabaseThatRefusesKeepsTheCallAndSaysWhy)
{
    // A full disk, say: the call is not lost, the device hears no error, no box blocks the
    // window; the operator sees why calls wait, and they are written when the database takes
    // them again.
    CallerIdHost host(
        dm, *intake,
        {{}, {}, QStringLiteral("zozir-test-fail-%1").arg(QCoreApplication::applicationPid())});
    QSignalSpy waiting(intake.get(), &CallerIntake::waitingChanged);
    // The trigger aborts every insert into the call log, as a full disk would.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    EXPECT_EQ(host.receive({DeviceCall::Kind::SingleLine, QStringLiteral("05321234567"), {}, {}}),
              QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_FALSE(waiting.isEmpty());
    // waitingChanged carries the number of waiting calls first and the operator's reason last.
    EXPECT_EQ(waiting.last().first().toInt(), 1);
    EXPECT_TRUE(waiting.last().last().toString().contains(QStringLiteral("disk dolu")));
    // Today's list shows the call even though no row was written.
    EXPECT_EQ(dm.todaysCalls()->rowCount(), 1);
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // Once inserts are accepted again, writeWaiting writes the kept call with its subscriber
    // match.
    EXPECT_TRUE(intake->writeWaiting());
    EXPECT_EQ(scalar(QStringLiteral("SELECT abone_no FROM arayanlar")).toString(),
              QStringLiteral("12"));
}

// Another program (a second seat, a backup, the sqlite3 tool) holding the database's write lock.
// On a server: another seat's transaction holding every row of the call log and the gap after
// the last, so no call can be added until it ends.
class WriteLockHolder
{
public:
    // Opens a second connection of its own, not the test's, to the same database, so the lock
    // belongs to "another program". On SQLite, BEGIN IMMEDIATE takes the write lock until COMMIT.
    // On the server, the locking read below does the same for the call log.
    explicit WriteLockHolder(const Database &dm)
    {
        QSqlDatabase db;
        if (dm.isServer()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), m_name);
            Database::configureServerConnection(db, dm.address(), TestBackend::password());
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(dm.path());
        }
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        if (dm.isServer()) {
            // Repeatable read (the server's own default, not a seat's) locks the gaps too.
            Sql::exec(db,
                      QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            Sql::exec(db, QStringLiteral("START TRANSACTION"));
            // Under repeatable read, FOR UPDATE locks every row and the gap after the last, so any
            // insert waits or fails.
            Sql::exec(db, QStringLiteral("SELECT * FROM arayanlar FOR UPDATE"));
        } else {
            QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
    }
    // Safe to call twice, so a test can release early and the destructor then does nothing.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name);
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ~WriteLockHolder() { release(); }

private:
    // A fixed connection name allows only one holder to exist at a time.
    QString m_name = QStringLiteral("another_program");
    bool m_released = false;
};

TEST_F(CallerIntakeTest, CallsAreKeptWhileAnotherProgramWritesAndLoggedInOrderAfter)
{
    exec(QStringLiteral("UPDATE admin SET adi = '1'"));
    QSignalSpy cards(intake.get(), &CallerIntake::cardRequested);
    QSignalSpy waiting(intake.get(), &CallerIntake::waitingChanged);
    WriteLockHolder other(dm);
    const QStringList times = {"10:30", "10:31", "10:32"};
    const QStringList numbers = {"05321234567", "05999999999", "3216549"};
    for (int i = 0; i < 3; ++i) {
        // Each call comes back marked waiting and has no row id yet.
        const LoggedCall shown = intake->take(call(numbers[i], true, times[i]));
        EXPECT_TRUE(shown.waiting);
        EXPECT_EQ(shown.kimlik, 0);
    }
    // Nothing written, nothing lost: the card of each call opened, the list shows all three,
    // newest first, and the waiting file holds them for a crash.
    ASSERT_EQ(cards.count(), 3);
    EXPECT_EQ(cards.first().first().value<LoggedCall>().aboneNo, 12);
    // The third call is subscriber 12's second counted call that day; the unknown caller in
    // between is not counted.
    EXPECT_EQ(cards.last().first().value<LoggedCall>().kacinci, QStringLiteral("2"));
    ASSERT_EQ(dm.todaysCalls()->rowCount(), 3);
    EXPECT_EQ(dm.todaysCalls()->value(0, QStringLiteral("saat")).toString(), times[2]);
    EXPECT_EQ(dm.todaysCalls()->value(2, QStringLiteral("adi")).toString(),
              QStringLiteral("AYŞE YILMAZ"));
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_EQ(waiting.last().first().toInt(), 3);
    EXPECT_FALSE(waiting.last().last().toString().isEmpty()); // the reason for the operator
    QFile file(AppPaths::file(CallerIntake::WaitingFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The waiting file holds one line for each kept call.
    EXPECT_EQ(file.readAll().count('\n'), 3);
    file.close();
    // While the lock is held, writing fails and the calls stay waiting.
    EXPECT_FALSE(intake->writeWaiting()); // still locked

    other.release();
    EXPECT_TRUE(intake->writeWaiting());
    const auto written =
        rows(QStringLiteral("SELECT tel, saat, kacinci, abone_no FROM arayanlar ORDER BY Kimlik"));
    ASSERT_EQ(written.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(written[i].value(1).toString(), times[i]); // in the order they came
    EXPECT_EQ(written[0].value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(written[2].value(2).toString(), QStringLiteral("2"));
    // An empty queue removes the file and brings the waiting count to 0.
    EXPECT_FALSE(QFile::exists(AppPaths::file(CallerIntake::WaitingFile)));
    EXPECT_EQ(waiting.last().first().toInt(), 0);
    ASSERT_EQ(dm.todaysCalls()->rowCount(), 3);
    // Today's list now carries the written rows' real ids instead of 0.
    EXPECT_GT(dm.todaysCalls()->value(0, QStringLiteral("Kimlik")).toLongLong(), 0);

    // Once nothing waits, a call is written at once again.
    EXPECT_FALSE(intake->take(call(QStringLiteral("05321234567"))).waiting);
}

TEST_F(CallerIntakeTest, CallsLeftWaitingByAKilledRunAreWrittenOnceAtTheNextStart)
{
    {
        WriteLockHolder other(dm);
        // The lock makes both calls wait; the holder's scope ends after the intake is destroyed.
        intake->take(call(QStringLiteral("05321234567"), false, QStringLiteral("10:30")));
        intake->take(call(QStringLiteral("05999999999"), false, QStringLiteral("10:31")));
        intake.reset(); // the program ends (or is killed) with the calls waiting
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
    intake = std::make_unique<CallerIntake>(dm); // the next start
    // The next start writes the file's calls after its constructor returns, so the test waits
    // until nothing is left waiting.
    ASSERT_TRUE(waitFor([&] { return intake->waiting().isEmpty(); }));
    EXPECT_EQ(
        Sql::texts(db(), QStringLiteral("SELECT saat FROM arayanlar ORDER BY Kimlik")).join(u','),
        QStringLiteral("10:30,10:31"));
    // A third start finds the calls already written and adds nothing.
    intake = std::make_unique<CallerIntake>(dm); // and the one after: nothing twice
    QCoreApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2);
}

// A PBX hook handing calls over the local socket while the database is locked: each hears "OK"
// while the lock is still held (the call is kept), never a wait for the lock or a message box.
TEST_F(CallerIntakeTest, TheCallSocketAnswersAtOnceWhileTheDatabaseIsLocked)
{
    // Each request is answered "OK" while the lock is still held, so the device never waits on the
    // database.
    const QString feed = QStringLiteral("zozir-intake-%1").arg(QCoreApplication::applicationPid());
    CallerIdHost host(dm, *intake, DeviceSettings{{}, {}, feed});
    ASSERT_TRUE(host.feedError().isEmpty());
    WriteLockHolder other(dm);
    for (const char *number : {"05321234567", "05999999999"}) {
        QLocalSocket socket;
        socket.connectToServer(feed);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(LocalSocketCallFeed::request(QString::fromLatin1(number), QStringLiteral("1"),
                                                  QStringLiteral("12/15 10:40")));
        socket.flush();
        ASSERT_TRUE(waitFor([&] { return socket.canReadLine(); }));
        EXPECT_EQ(socket.readLine(), QByteArray("OK\n"));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(intake->waiting().size(), 2);
    other.release();
    EXPECT_TRUE(intake->writeWaiting());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2);
}

// A second copy of the program cannot take the call channel, and its operator is told which
// program receives the calls. The first copy answers from a thread of its own here, as another
// process would.
TEST_F(CallerIntakeTest, ASecondCopySaysWhichProgramReceivesTheCalls)
{
    // The first feed lives on another thread that has its own event loop, standing in for another
    // process holding the socket name.
    const QString feed = QStringLiteral("zozir-first-%1").arg(QCoreApplication::applicationPid());
    QThread elsewhere;
    elsewhere.start();
    auto *context = new QObject;
    context->moveToThread(&elsewhere);
    LocalSocketCallFeed *first = nullptr;
    QMetaObject::invokeMethod(
        context,
        [&] {
            // Created inside the thread, the feed belongs to that thread, and so must be deleted
            // there too.
            first = new LocalSocketCallFeed(feed);
            QString error;
            first->start(&error);
        },
        Qt::BlockingQueuedConnection);
    CallerIdHost second(dm, *intake, DeviceSettings{{}, {}, feed});
    // The second host's error names the process that owns the channel and the database it uses.
    EXPECT_TRUE(second.feedError().contains(
        QStringLiteral("süreç %1").arg(QCoreApplication::applicationPid())))
        << second.feedError().toStdString();
    EXPECT_TRUE(second.feedError().contains(AppPaths::databasePath()));
    EXPECT_FALSE(second.feed()->isRunning());
    QMetaObject::invokeMethod(
        context,
        [&] {
            delete first;
            delete context;
        },
        Qt::BlockingQueuedConnection);
    elsewhere.quit();
    elsewhere.wait();
}

// The run ends right after the waiting calls were committed, before their file was emptied:
// the next start finds them written and writes none of them again.
TEST_F(CallerIntakeTest, WaitingCallsCommittedJustBeforeTheEndAreNotWrittenTwice)
{
    // A type of its own, so EXPECT_THROW catches only this planned end of the run.
    struct RunEnded
    {
    };
    {
        WriteLockHolder other(dm);
        intake->take(call(QStringLiteral("05321234567"), false, QStringLiteral("10:30")));
        intake->take(call(QStringLiteral("05999999999"), false, QStringLiteral("10:31")));
    }
    // The hook runs after the commit and before the file is emptied, so both the rows and the file
    // survive the throw.
    intake->afterWaitingCommitted = [] { throw RunEnded{}; };
    EXPECT_THROW(intake->writeWaiting(), RunEnded);
    intake.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2);
    ASSERT_TRUE(QFile::exists(AppPaths::file(CallerIntake::WaitingFile)));

    intake = std::make_unique<CallerIntake>(dm); // the next start
    QCoreApplication::processEvents();
    // The next start sees that the file's calls are already in the log: it writes none again and
    // removes the file.
    EXPECT_TRUE(intake->waiting().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 2);
    EXPECT_FALSE(QFile::exists(AppPaths::file(CallerIntake::WaitingFile)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aktarilan_dosyalar")).toInt(), 0);
}
