/*
 * Drives the caller-ID host end to end against fake devices: a pseudo-terminal modem, the external
 * sender binary over a local socket, and shell commands standing in for the microphone decoder and
 * the multi-line box. Each test builds a CallerIntake on the test database, starts a CallerIdHost
 * from DeviceSettings whose third member is the per-process feed name, then feeds it device output
 * and checks the rows that appear in arayanlar. The modem tests also follow the state signal the
 * host emits when the port drops and returns. They also check what happens when the setting is
 * turned off and initialise() is called again.
 */
#include "FakeModem.h"
#include "TestDb.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "callerid/LineFeedDevice.h"
#include "callerid/LocalSocketCallFeed.h"
#include "callerid/SerialModemDevice.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace zozir;
using namespace zozir::test;

// Adds a caller intake and a host to the database fixture. The host is only created by startHost,
// so each test can set the modem row first.
class DevicesTest : public DbTest
{
protected:
    // Declared before host, so when members are destroyed in reverse order the host, built from
    // *intake, goes first.
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallerIdHost> host;
    // Carries the process id so runs at the same time do not share one local socket name; a second
    // feed on the same name is expected to fail.
    QString feedName = QStringLiteral("zozir-test-feed-%1").arg(QCoreApplication::applicationPid());

    void SetUp() override
    {
        DbTest::SetUp();
        intake = std::make_unique<CallerIntake>(dm);
        addSubscriber(0, {{QStringLiteral("adi"), QStringLiteral("Kayıtlı Değil")}});
        // Subscriber 9 owns both the mobile the modem and sender tests call from and the
        // seven-digit landline the box reports, so a match on either path shows as abone_no 9.
        addSubscriber(9, {{QStringLiteral("adi"), QStringLiteral("FATMA")},
                          {QStringLiteral("soyadi"), QStringLiteral("ÇELİK")},
                          {QStringLiteral("cep_tel"), QStringLiteral("05051112233")},
                          {QStringLiteral("telefon"), QStringLiteral("3216549")}});
    }
    void TearDown() override
    {
        // The host is reset before the base tears down, so it shuts down while the test database
        // is still there.
        host.reset();
        DbTest::TearDown();
    }
    // initialise() reads the modem row as it stands, so tests update that table before calling
    // this; calling initialise() again re-reads it.
    void startHost(const DeviceSettings &s)
    {
        host = std::make_unique<CallerIdHost>(dm, *intake, s);
        host->initialise();
    }
    int calls() { return scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(); }
    // The highest Kimlik is the newest row; first() needs at least one logged call.
    QSqlRecord lastCall()
    {
        return rows(QStringLiteral("SELECT * FROM arayanlar ORDER BY Kimlik DESC LIMIT 1")).first();
    }
};

TEST_F(DevicesTest, SerialModemThroughAPseudoTerminal)
{
    FakeModem modem;
    ASSERT_FALSE(modem.slavePath().isEmpty());
    // The pseudo-terminal's slave path stands in for a serial port, and durum '1' switches the
    // modem on for the host to open.
    exec(QStringLiteral("UPDATE modem SET durum = '1', port = ?"), {modem.slavePath()});
    // Empty decoder and box commands, so only the modem and the socket feed are in play.
    startHost({{}, {}, feedName});
    ASSERT_NE(host->modem(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
    // Waits until the fake modem has seen caller ID switched on; on failure, prints everything it
    // received.
    ASSERT_TRUE(waitFor([&] { return modem.callerIdOn(); })) << modem.received().toStdString();
    EXPECT_TRUE(modem.received().startsWith("ATZ\rAT+GCI=B5\rAT+VCID=1\r"));

    // A ring without caller ID logs nothing.
    modem.send("\r\nRING\r\n");
    // The predicate never holds, so this only runs the event loop for 300 ms, long enough for a
    // wrongly logged call to appear.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(calls(), 0);

    // The caller-ID block arrives in pieces, as serial data does.
    modem.send("\r\nDATE = 1215\r\nTIME = 1030\r\nNMBR = 0505");
    // Lets the first fragment be read on its own, so the parser must hold the partial NMBR line
    // until the rest arrives.
    waitFor([] { return false; }, 100);
    modem.send("1112233\r\nNAME = FATMA\r\n\r\nRING\r\n");
    ASSERT_TRUE(waitFor([&] { return calls() == 1; }));
    const QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05051112233"));
    // abone_no 9 shows the number was matched to the subscriber added in SetUp.
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("9"));
    EXPECT_EQ(r.value(QStringLiteral("kayit")).toString(), QStringLiteral("1"));
    EXPECT_EQ(host->lastCallerNumber(), QStringLiteral("05051112233"));

    // A withheld caller.
    modem.send("\r\nNMBR = P\r\n");
    // An NMBR of P is still logged as a call, with tel holding the text checked below instead of
    // the P.
    ASSERT_TRUE(waitFor([&] { return calls() == 2; }));
    EXPECT_EQ(lastCall().value(QStringLiteral("tel")).toString(), QStringLiteral("Gizli Numara"));

    // A modem that writes the block without blanks; two blocks in one read are two calls.
    modem.send("\r\nNMBR=05051112233\r\n\r\nRING\r\n\r\nNMBR=02123216549\r\n");
    // Four rows means both blocks that arrived in one read were parsed out separately.
    ASSERT_TRUE(waitFor([&] { return calls() == 4; }));
    // Ordered by Kimlik, so indexes 2 and 3 are the third and fourth calls.
    const auto last = rows(QStringLiteral("SELECT tel FROM arayanlar ORDER BY Kimlik"));
    EXPECT_EQ(last[2].value(0).toString(), QStringLiteral("05051112233"));
    EXPECT_EQ(last[3].value(0).toString(), QStringLiteral("02123216549"));
}

namespace {
// Sums user and system CPU time of this process in seconds. For example, 1 s 500000 µs user plus 0
// s 250000 µs system gives 1 + 750000/1e6 = 1.75.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

// The USB modem is pulled out mid-session and plugged back in. Its path is a link the test
// points at a new pseudo-terminal, as udev points /dev/serial/by-id at the new device.
TEST_F(DevicesTest, ModemPulledOutAndPluggedBackIn)
{
    // The host is only ever told this link, so repointing it at another pseudo-terminal is how the
    // device is swapped.
    const QString link = QDir(QDir::tempPath()).filePath(QStringLiteral("modem"));
    auto modem = std::make_unique<FakeModem>();
    ASSERT_FALSE(modem->slavePath().isEmpty());
    // QFile::link returns false when the name already exists, which is why the test removes the
    // link again at the end.
    ASSERT_TRUE(QFile::link(modem->slavePath(), link));
    exec(QStringLiteral("UPDATE modem SET durum = '1', port = ?"), {link});
    startHost({{}, {}, feedName});
    SerialModemDevice *device = host->modem();
    ASSERT_NE(device, nullptr);
    // Every modemStateChanged in arrival order, as (connected, text).
    QList<std::pair<bool, QString>> states;
    QObject listening; // ends before states: the host still reports when it goes in TearDown
    QObject::connect(host.get(), &CallerIdHost::modemStateChanged, &listening,
                     [&](bool connected, const QString &text) {
                         states.append({connected, text});
                     });
    ASSERT_TRUE(waitFor([&] { return modem->callerIdOn(); }));
    modem->send("\r\nNMBR = 05051112233\r\n");
    ASSERT_TRUE(waitFor([&] { return calls() == 1; }));

    // Unplugging and removing the link together make both the open port and its path fail.
    modem->unplug();
    QFile::remove(link);
    ASSERT_TRUE(waitFor([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states.first(), std::make_pair(false, QStringLiteral("Modem bağlantısı koptu; "
                                                                   "yeniden bağlanmayı deniyor…")));
    // Disconnected but still running: the device keeps trying to reopen instead of stopping.
    EXPECT_FALSE(device->isConnected());
    EXPECT_TRUE(device->isRunning());

    // Gone for a while: the device sleeps between reopen attempts instead of spinning on the
    // dead port. A real event loop, so the process's CPU time is the device's alone.
    const quint64 wakeUpsBefore = device->wakeUps();
    const double cpuBefore = cpuSeconds();
    QEventLoop absence;
    // Runs one reconnect interval plus 200 ms, so at least one reopen attempt falls inside the
    // window.
    QTimer::singleShot(SerialModemDevice::ReconnectInterval + 200, &absence, &QEventLoop::quit);
    absence.exec();
    const quint64 wakeUps = device->wakeUps() - wakeUpsBefore;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("modem gone for %d ms: %llu wake-ups, %.3f s CPU\n",
                SerialModemDevice::ReconnectInterval + 200, (unsigned long long)wakeUps, cpu);
    RecordProperty("wake_ups_while_gone", int(wakeUps));
    // A cap of 20 wake-ups over the whole absence; a device polling the dead port in a tight loop
    // would go far past it.
    EXPECT_LE(wakeUps, 20u);
    EXPECT_EQ(states.size(), 1) << "told once per loss, not on every retry";
    EXPECT_EQ(calls(), 1);

    // Back on a new pseudo-terminal: the start-up commands go out again and calls are logged.
    auto back = std::make_unique<FakeModem>();
    // Repointing the link is all the device gets; it must find the new port by path on a retry.
    ASSERT_TRUE(QFile::link(back->slavePath(), link));
    // Allows three reconnect intervals for a retry to land and the start-up commands to complete.
    ASSERT_TRUE(
        waitFor([&] { return back->callerIdOn(); }, 3 * SerialModemDevice::ReconnectInterval))
        << back->received().toStdString();
    EXPECT_TRUE(back->received().startsWith("ATZ\rAT+GCI=B5\rAT+VCID=1\r"));
    // Exactly two states so far: the loss and the return, nothing for the failed attempts between
    // them.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[1], std::make_pair(true, QStringLiteral("Modem yeniden bağlandı.")));
    EXPECT_TRUE(device->isConnected());
    back->send("\r\nDATE = 1215\r\nTIME = 1031\r\nNMBR = 05321234567\r\n");
    ASSERT_TRUE(waitFor([&] { return calls() == 2; }));
    EXPECT_EQ(lastCall().value(QStringLiteral("tel")).toString(), QStringLiteral("05321234567"));

    // Switched off in the settings: the window hears there is no modem any more.
    exec(QStringLiteral("UPDATE modem SET durum = '0'"));
    // With durum '0', re-initialising drops the modem and reports (false, empty text)
    // synchronously, since no wait comes before the check.
    host->initialise();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states[2], std::make_pair(false, QString()));
    // Removed so the next run's QFile::link can create the name again.
    QFile::remove(link);
}

TEST_F(DevicesTest, ModemPortThatCannotOpenIsReported)
{
    // A path that does not exist, so opening is bound to fail.
    exec(QStringLiteral("UPDATE modem SET durum = '1', port = '/dev/zozir-no-such-port'"));
    startHost({{}, {}, feedName});
    EXPECT_EQ(host->modem(), nullptr);
    // Exactly one message for the failed open, not one per attempt.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0],
              QStringLiteral("Divev-Ed Abone Takip|Bu Portta modem bulunamamıştır."));
    // Off in the settings: not opened, nothing said.
    messages.shown.clear();
    exec(QStringLiteral("UPDATE modem SET durum = '0'"));
    host->initialise();
    EXPECT_EQ(host->modem(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DevicesTest, PortSettingNumberOrPath)
{
    // A bare number n names the nth serial port counted from 1, so "1" gives /dev/ttyS0 and "4"
    // gives /dev/ttyS3; a path is kept as written.
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("/dev/ttyACM0")),
              QStringLiteral("/dev/ttyACM0"));
}

TEST_F(DevicesTest, ZozirCallEndToEnd)
{
    startHost({{}, {}, feedName});
    ASSERT_TRUE(host->feed()->isRunning());
    // Runs the sender binary named by ZOZIR_CALL_BIN against this test's socket, waits up to 15000
    // ms for it to exit, and returns its exit code with its stderr.
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral(ZOZIR_CALL_BIN),
                args + QStringList{QStringLiteral("--socket"), feedName});
        waitFor([&] { return p.state() == QProcess::NotRunning; }, 15000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    // The spaced +90 form still matched subscriber 9, whose mobile is stored as 05051112233; the
    // --when value decides saat.
    auto [rc, err] =
        run({QStringLiteral("+90 505 111 22 33"), QStringLiteral("--line"), QStringLiteral("2"),
             QStringLiteral("--when"), QStringLiteral("12/15 10:10")});
    EXPECT_EQ(rc, 0) << err.toStdString();
    QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("9"));
    EXPECT_EQ(r.value(QStringLiteral("saat")).toString(), QStringLiteral("10:10"));
    // kacinci is the call's ordinal, 1 here and 2 for the next call.
    EXPECT_EQ(r.value(QStringLiteral("kacinci")).toString(), QStringLiteral("1"));
    // The --line value comes back as the host's receiving line.
    EXPECT_EQ(host->lastReceivingLine(), QStringLiteral("2"));
    EXPECT_EQ(dm.todaysCalls()->rowCount(), 1);

    // Without a moment: now.
    std::tie(rc, err) = run({QStringLiteral("02123216549")});
    EXPECT_EQ(rc, 0) << err.toStdString();
    // With no --when, saat is the current time, which the test setup must make read 10:30.
    EXPECT_EQ(lastCall().value(QStringLiteral("saat")).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(lastCall().value(QStringLiteral("kacinci")).toString(), QStringLiteral("2"));

    // A database that refuses: the call is kept to be written later, and the sender hears it
    // is in good hands.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    std::tie(rc, err) = run({QStringLiteral("05051112233")});
    EXPECT_EQ(rc, 0) << err.toStdString();
    // The refused call waits in the intake, and the sender still exits 0.
    EXPECT_EQ(intake->waiting().size(), 1);

    // Nobody listening.
    host.reset();
    // With the host gone, nobody owns the socket, so the sender exits with 1 and explains on
    // stderr.
    std::tie(rc, err) = run({QStringLiteral("05051112233")});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Zozir çalışmıyor"))) << err.toStdString();
}

TEST_F(DevicesTest, SecondProgramDoesNotStealTheFeed)
{
    startHost({{}, {}, feedName});
    // Same name as the running host's feed, so start() must refuse and the first feed must keep
    // running.
    LocalSocketCallFeed second(feedName);
    QString error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_TRUE(host->feed()->isRunning());
}

TEST_F(DevicesTest, MultiLineBoxAndMicrophoneDecoderAdapters)
{
    // The multi-line box reader prints "line;number;moment" per call.
    exec(QStringLiteral("UPDATE admin SET cid = 'True', cid_seviye = 73"));
    DeviceSettings s{QStringLiteral("sh -c \"echo 0505111$ZOZIR_CID_LEVEL; sleep 5\""),
                     QStringLiteral("sh -c \"printf '4;02123216549;12/15 10:01\\n'; sleep 5\""),
                     feedName};
    startHost(s);
    ASSERT_TRUE(waitFor([&] { return calls() == 2; })) << calls();
    // Ordered by tel as text, 050511173 sorts before 3216549, so the decoder's row is first.
    const auto list =
        rows(QStringLiteral("SELECT tel, abone_no, kacinci, saat FROM arayanlar ORDER BY tel"));
    // The decoder got the level and its number went the single-line way (no ordinal).
    EXPECT_EQ(list[0].value(0).toString(), QStringLiteral("050511173"));
    EXPECT_TRUE(list[0].value(2).isNull());
    // The box's landline went the multi-line way: seven local digits, counted.
    EXPECT_EQ(list[1].value(0).toString(), QStringLiteral("3216549"));
    EXPECT_EQ(list[1].value(1).toString(), QStringLiteral("9"));
    EXPECT_EQ(list[1].value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(list[1].value(3).toString(), QStringLiteral("10:01"));
    EXPECT_EQ(host->microphone()->level(), 73);
}
