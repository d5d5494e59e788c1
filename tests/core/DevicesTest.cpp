#include "TestDb.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "callerid/LineFeedDevice.h"
#include "callerid/LocalSocketCallFeed.h"
#include "callerid/SerialModemDevice.h"

#include <QProcess>
#include <QSocketNotifier>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace zozir;
using namespace zozir::test;

namespace {

// A caller-ID voice modem on the far end of a pseudo-terminal: answers the start-up
// commands with OK and, once caller ID is on, prints a caller-ID block when asked to.
class FakeModem
{
public:
    FakeModem()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        termios t{};
        tcgetattr(m_master, &t);
        cfmakeraw(&t);
        tcsetattr(m_master, TCSANOW, &t);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readCommands(); });
    }
    ~FakeModem()
    {
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
    }
    QString slavePath() const { return m_slave; }
    bool callerIdOn() const { return m_received.contains("AT+VCID=1\r"); }
    QByteArray received() const { return m_received; }
    void send(const QByteArray &bytes)
    {
        (void)!::write(m_master, bytes.constData(), size_t(bytes.size()));
    }

private:
    void readCommands()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) {
            m_received.append(buf, int(n));
            m_pending.append(buf, int(n));
            int cr;
            while ((cr = m_pending.indexOf('\r')) >= 0) {
                m_pending.remove(0, cr + 1);
                send("\r\nOK\r\n");
            }
        }
    }
    int m_master = -1;
    QString m_slave;
    QByteArray m_received, m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

class DevicesTest : public DbTest
{
protected:
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallerIdHost> host;
    QString feedName = QStringLiteral("zozir-test-feed-%1").arg(QCoreApplication::applicationPid());

    void SetUp() override
    {
        DbTest::SetUp();
        intake = std::make_unique<CallerIntake>(dm);
        addSubscriber(0, {{QStringLiteral("adi"), QStringLiteral("Kayıtlı Değil")}});
        addSubscriber(9, {{QStringLiteral("adi"), QStringLiteral("FATMA")},
                          {QStringLiteral("soyadi"), QStringLiteral("ÇELİK")},
                          {QStringLiteral("cep_tel"), QStringLiteral("05051112233")},
                          {QStringLiteral("telefon"), QStringLiteral("3216549")}});
    }
    void TearDown() override
    {
        host.reset();
        DbTest::TearDown();
    }
    void startHost(const DeviceSettings &s)
    {
        host = std::make_unique<CallerIdHost>(dm, *intake, s);
        host->initialise();
    }
    int calls() { return scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(); }
    QSqlRecord lastCall()
    {
        return rows(QStringLiteral("SELECT * FROM arayanlar ORDER BY Kimlik DESC LIMIT 1")).first();
    }
};

TEST_F(DevicesTest, SerialModemThroughAPseudoTerminal)
{
    FakeModem modem;
    ASSERT_FALSE(modem.slavePath().isEmpty());
    exec(QStringLiteral("UPDATE modem SET durum = '1', port = ?"), {modem.slavePath()});
    startHost({{}, {}, feedName});
    ASSERT_NE(host->modem(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_TRUE(waitFor([&] { return modem.callerIdOn(); })) << modem.received().toStdString();
    EXPECT_TRUE(modem.received().startsWith("ATZ\rAT+GCI=B5\rAT+VCID=1\r"));

    // A ring without caller ID logs nothing.
    modem.send("\r\nRING\r\n");
    waitFor([] { return false; }, 300);
    EXPECT_EQ(calls(), 0);

    // The caller-ID block arrives in pieces, as serial data does.
    modem.send("\r\nDATE = 1215\r\nTIME = 1030\r\nNMBR = 0505");
    waitFor([] { return false; }, 100);
    modem.send("1112233\r\nNAME = FATMA\r\n\r\nRING\r\n");
    ASSERT_TRUE(waitFor([&] { return calls() == 1; }));
    const QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("tel")).toString(), QStringLiteral("05051112233"));
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("9"));
    EXPECT_EQ(r.value(QStringLiteral("kayit")).toString(), QStringLiteral("1"));
    EXPECT_EQ(host->lastCallerNumber(), QStringLiteral("05051112233"));

    // A withheld caller.
    modem.send("\r\nNMBR = P\r\n");
    ASSERT_TRUE(waitFor([&] { return calls() == 2; }));
    EXPECT_EQ(lastCall().value(QStringLiteral("tel")).toString(), QStringLiteral("Gizli Numara"));
}

TEST_F(DevicesTest, ModemPortThatCannotOpenIsReported)
{
    exec(QStringLiteral("UPDATE modem SET durum = '1', port = '/dev/zozir-no-such-port'"));
    startHost({{}, {}, feedName});
    EXPECT_EQ(host->modem(), nullptr);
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
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(SerialModemDevice::portName(QStringLiteral("/dev/ttyACM0")),
              QStringLiteral("/dev/ttyACM0"));
}

TEST_F(DevicesTest, ZozirCallEndToEnd)
{
    startHost({{}, {}, feedName});
    ASSERT_TRUE(host->feed()->isRunning());
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral(ZOZIR_CALL_BIN),
                args + QStringList{QStringLiteral("--socket"), feedName});
        waitFor([&] { return p.state() == QProcess::NotRunning; }, 15000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    auto [rc, err] =
        run({QStringLiteral("+90 505 111 22 33"), QStringLiteral("--line"), QStringLiteral("2"),
             QStringLiteral("--when"), QStringLiteral("12/15 10:10")});
    EXPECT_EQ(rc, 0) << err.toStdString();
    QSqlRecord r = lastCall();
    EXPECT_EQ(r.value(QStringLiteral("abone_no")).toString(), QStringLiteral("9"));
    EXPECT_EQ(r.value(QStringLiteral("saat")).toString(), QStringLiteral("10:10"));
    EXPECT_EQ(r.value(QStringLiteral("kacinci")).toString(), QStringLiteral("1"));
    EXPECT_EQ(host->lastReceivingLine(), QStringLiteral("2"));
    EXPECT_EQ(dm.Q_arayanlar()->rowCount(), 1);

    // Without a moment: now.
    std::tie(rc, err) = run({QStringLiteral("02123216549")});
    EXPECT_EQ(rc, 0) << err.toStdString();
    EXPECT_EQ(lastCall().value(QStringLiteral("saat")).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(lastCall().value(QStringLiteral("kacinci")).toString(), QStringLiteral("2"));

    // A database that refuses: the sender hears it.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    std::tie(rc, err) = run({QStringLiteral("05051112233")});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("HATA"))) << err.toStdString();

    // Nobody listening.
    host.reset();
    std::tie(rc, err) = run({QStringLiteral("05051112233")});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Zozir çalışmıyor"))) << err.toStdString();
}

TEST_F(DevicesTest, SecondProgramDoesNotStealTheFeed)
{
    startHost({{}, {}, feedName});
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
