#include "messaging/GsmModem.h"
#include "FakeGsmModem.h"
#include "TestDb.h"
#include "data/SnapshotModel.h"
#include "messaging/SmsOutbox.h"

#include <QSerialPort>

using namespace zozir;
using namespace zozir::test;

namespace {

struct Outcome
{
    bool done = false;
    bool sent = false;
    QString error;
};

// Sends one message and runs the event loop until the modem tells how it went.
Outcome sendOne(GsmModem &modem, const QString &port, const QString &wait, const QString &number,
                const QString &text)
{
    Outcome o;
    QObject listening;
    QObject::connect(&modem, &GsmModem::finished, &listening, [&o](bool sent, const QString &e) {
        o.done = true;
        o.sent = sent;
        o.error = e;
    });
    if (!modem.send(port, wait, number, text))
        return o;
    waitFor([&o] { return o.done; });
    return o;
}

// The line can be taken again: the last message let the port go.
bool portFree(const QString &path)
{
    QSerialPort p(path);
    const bool opened = p.open(QIODevice::ReadWrite);
    p.close();
    return opened;
}

} // namespace

// The commands in order, the number quoted as typed, the text in plain letters and one
// Ctrl-Z although the text already ended with one; "+CMGS:" is sent and the port let go.
TEST(GsmModem, WritesTheCommandsTextAndOneCtrlZ)
{
    FakeGsmModem fake;
    ASSERT_FALSE(fake.slavePath().isEmpty());
    GsmModem modem;
    const Outcome o =
        sendOne(modem, fake.slavePath(), QStringLiteral("0"), QStringLiteral("05321112233"),
                QStringLiteral("Şişe ve ÇİĞ Ölçü geldi") + QChar(26));
    ASSERT_TRUE(o.done);
    EXPECT_TRUE(o.sent) << o.error.toStdString();
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_EQ(fake.received().toStdString(),
              std::string("AT+CMGF=0\rAT+CMGF=1\rAT+CSDH=1\rAT+CSMP=17,167,0,0\r"
                          "AT+CMGS=\"05321112233\"\r"
                          "Sise ve CIG Olcu geldi\x1a"));
    EXPECT_TRUE(modem.answers().contains("+CMGS: 12"));
    EXPECT_FALSE(modem.isBusy());
    EXPECT_TRUE(waitFor([&] { return fake.hungUp(); }));
    EXPECT_TRUE(portFree(fake.slavePath()));
}

// Nothing typed into the number or the text can end the command or the message early.
TEST(GsmModem, NumberAndTextCannotCutTheCommands)
{
    FakeGsmModem fake;
    GsmModem modem;
    const Outcome o =
        sendOne(modem, fake.slavePath(), QStringLiteral("0"), QStringLiteral("0532\"\rATD112;\r"),
                QStringLiteral("a") + QChar(26) + QStringLiteral("b") + QChar(27));
    ASSERT_TRUE(o.done);
    EXPECT_TRUE(o.sent) << o.error.toStdString();
    const QByteArray r = fake.received();
    EXPECT_TRUE(r.endsWith("AT+CMGS=\"0532ATD112;\"\rab\x1a")) << r.toStdString();
    EXPECT_EQ(r.count('\x1a'), 1);
    EXPECT_EQ(fake.messages(), 1);
}

// The modem's answer after the text decides; every outcome lets the port go.
TEST(GsmModem, AnswerDecidesTheOutcome)
{
    struct Case
    {
        FakeGsmModem::Mode mode;
        bool sent;
        const char *errorHas;
    };
    const Case cases[] = {
        {FakeGsmModem::Mode::Sent, true, ""},
        {FakeGsmModem::Mode::Error, false, "ERROR"},
        {FakeGsmModem::Mode::CmsError, false, "+CMS ERROR: 500"},
        {FakeGsmModem::Mode::Silent, false, "cevap vermedi"},
    };
    FakeGsmModem fake;
    GsmModem modem;
    modem.setAnswerTimeout(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.errorHas);
        fake.setMode(c.mode);
        fake.clear();
        const Outcome o = sendOne(modem, fake.slavePath(), QStringLiteral("1"),
                                  QStringLiteral("05321112233"), QStringLiteral("Tup"));
        ASSERT_TRUE(o.done);
        EXPECT_EQ(o.sent, c.sent);
        if (!c.sent) {
            EXPECT_TRUE(o.error.startsWith(QStringLiteral("Hata oluştu"))) << o.error.toStdString();
            EXPECT_TRUE(o.error.contains(QLatin1String(c.errorHas))) << o.error.toStdString();
        }
        EXPECT_TRUE(fake.received().endsWith("Tup\x1a"));
        EXPECT_TRUE(waitFor([&] { return fake.hungUp(); }));
        EXPECT_TRUE(portFree(fake.slavePath()));
    }
}

// A port that cannot be opened and a pause that is no whole number fail through finished(),
// after send() returned; a bad pause leaves the port alone.
TEST(GsmModem, RefusalsComeThroughFinished)
{
    FakeGsmModem fake;
    GsmModem modem;
    struct Case
    {
        QString port, wait;
        const char *errorHas;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zozir-no-such-modem"), QStringLiteral("0"), "açılamadı"},
        {QString(), QStringLiteral("0"), "SMS portu"},
        {fake.slavePath(), QStringLiteral("abc"), "Bekleme süresi"},
        {fake.slavePath(), QStringLiteral("1.5"), "Bekleme süresi"},
        {fake.slavePath(), QStringLiteral("-2"), "Bekleme süresi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.errorHas);
        Outcome o;
        QObject listening;
        QObject::connect(&modem, &GsmModem::finished, &listening,
                         [&o](bool sent, const QString &e) {
                             o = {true, sent, e};
                         });
        ASSERT_TRUE(modem.send(c.port, c.wait, QStringLiteral("05321112233"), QStringLiteral("x")));
        EXPECT_FALSE(o.done); // a caller connecting after send() still hears it
        ASSERT_TRUE(waitFor([&o] { return o.done; }));
        EXPECT_FALSE(o.sent);
        EXPECT_TRUE(o.error.startsWith(QStringLiteral("Hata oluştu")));
        EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.errorHas))) << o.error.toStdString();
        EXPECT_FALSE(modem.isBusy());
    }
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(fake.received().isEmpty());
    EXPECT_TRUE(fake.hungUp());
}

// One message at a time; abort() (the program closing) gives it up and lets the port go.
TEST(GsmModem, BusyRefusesAndAbortLetsGo)
{
    FakeGsmModem fake(FakeGsmModem::Mode::Silent);
    GsmModem modem;
    Outcome o;
    QObject::connect(&modem, &GsmModem::finished, [&o](bool sent, const QString &e) {
        o = {true, sent, e};
    });
    ASSERT_TRUE(modem.send(fake.slavePath(), QStringLiteral("0"), QStringLiteral("05321112233"),
                           QStringLiteral("x")));
    EXPECT_TRUE(modem.isBusy());
    EXPECT_FALSE(modem.send(fake.slavePath(), QStringLiteral("0"), QStringLiteral("1"),
                            QStringLiteral("y")));
    ASSERT_TRUE(waitFor([&] { return fake.messages() == 1; }));
    EXPECT_FALSE(fake.hungUp());
    modem.abort();
    EXPECT_TRUE(o.done);
    EXPECT_FALSE(o.sent);
    EXPECT_TRUE(o.error.startsWith(QStringLiteral("Hata oluştu")));
    EXPECT_TRUE(modem.wasAborted());
    EXPECT_FALSE(modem.isBusy());
    EXPECT_TRUE(waitFor([&] { return fake.hungUp(); }));
}

// The outbox over `bekleyen_sms`, with the settings of `admin`.
class SmsOutboxTest : public DbTest
{
protected:
    FakeGsmModem fake;

    void SetUp() override
    {
        DbTest::SetUp();
        usePort(fake.slavePath());
    }
    void usePort(const QString &port)
    {
        exec(QStringLiteral("UPDATE admin SET sms_port = ?, bekleme_suresi = '0'"), {port});
    }
    int rowsLeft() { return scalar(QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms")).toInt(); }
    QString state(qint64 id)
    {
        return scalar(QStringLiteral("SELECT durum FROM bekleyen_sms WHERE sira_no = ?"), {id})
            .toString();
    }
};

// Two messages queued go out one after the other, in order; sent rows are gone.
TEST_F(SmsOutboxTest, SendsQueuedMessagesInTurn)
{
    SmsOutbox outbox(db());
    QList<qint64> sent;
    QObject::connect(&outbox, &SmsOutbox::sent, [&sent](qint64 id) { sent << id; });
    const qint64 a = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("Birinci"));
    const qint64 b = outbox.enqueue(QStringLiteral("05324445566"), QStringLiteral("Ikinci"));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(outbox.queued(), 2);
    EXPECT_EQ(state(b), QStringLiteral("B"));
    ASSERT_TRUE(waitFor([&] { return sent.size() == 2; }));
    EXPECT_EQ(sent, (QList<qint64>{a, b}));
    EXPECT_EQ(fake.messages(), 2);
    const QByteArray r = fake.received();
    const qsizetype first = r.indexOf("Birinci\x1a");
    const qsizetype second = r.indexOf("AT+CMGS=\"05324445566\"\rIkinci\x1a");
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first) << r.toStdString();
    EXPECT_EQ(rowsLeft(), 0);
    EXPECT_EQ(outbox.queued(), 0);
    EXPECT_TRUE(waitFor([&] { return fake.hungUp(); }));
}

// A failed message is kept with its reason and the time it was queued; "Tekrar Gönder" sends
// it with the settings of that moment; only kept messages can be deleted.
TEST_F(SmsOutboxTest, FailedIsKeptRetriedAndRemoved)
{
    usePort(QStringLiteral("/dev/zozir-no-such-modem"));
    SmsOutbox outbox(db());
    QList<std::pair<qint64, QString>> failed;
    QObject::connect(&outbox, &SmsOutbox::failed, [&failed](qint64 id, const QString &e) {
        failed.append({id, e});
    });
    const qint64 a = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("Su geldi"));
    ASSERT_TRUE(waitFor([&] { return failed.size() == 1; }));
    EXPECT_EQ(failed[0].first, a);
    EXPECT_TRUE(failed[0].second.startsWith(QStringLiteral("Hata oluştu")));
    EXPECT_EQ(state(a), QStringLiteral("H"));
    EXPECT_EQ(outbox.failedCount(), 1);

    SnapshotModel m;
    outbox.loadFailed(m);
    ASSERT_EQ(m.rowCount(), 1);
    ASSERT_EQ(m.columnCount(), 5);
    const char *titles[] = {"Zaman", "Telefon", "Mesaj", "Hata"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), QLatin1String(titles[c]));
    EXPECT_EQ(m.row(0)[0].toString(), QStringLiteral("2026-12-15 10:30:00"));
    EXPECT_EQ(m.row(0)[1].toString(), QStringLiteral("05321112233"));
    EXPECT_EQ(m.row(0)[2].toString(), QStringLiteral("Su geldi"));
    EXPECT_EQ(m.row(0)[3].toString(), failed[0].second);
    EXPECT_EQ(m.row(0)[4].toLongLong(), a);

    // The port is put right; the retry reads it again.
    usePort(fake.slavePath());
    QList<qint64> sent;
    QObject::connect(&outbox, &SmsOutbox::sent, [&sent](qint64 id) { sent << id; });
    outbox.retry(a);
    ASSERT_TRUE(waitFor([&] { return sent.size() == 1; }));
    EXPECT_EQ(sent[0], a);
    EXPECT_EQ(rowsLeft(), 0);
    EXPECT_EQ(fake.messages(), 1);

    // Removing: a kept one goes, one on its way stays.
    fake.setMode(FakeGsmModem::Mode::Error);
    const qint64 b = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return failed.size() == 2; }));
    fake.setMode(FakeGsmModem::Mode::Silent);
    outbox.modem().setAnswerTimeout(60000);
    const qint64 c = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("y"));
    outbox.remove(c);
    EXPECT_EQ(state(c), QStringLiteral("B"));
    outbox.remove(b);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms WHERE sira_no = ?"), {b}).toInt(),
        0);
    outbox.modem().abort();
}

// Messages a closing program left waiting are kept as failures at the next start; this
// program's own waiting messages are not touched. Closing gives up the current message and
// leaves the rest waiting.
TEST_F(SmsOutboxTest, InterruptedMessagesAreKept)
{
    exec(QStringLiteral("INSERT INTO bekleyen_sms (numara, mesaj, zaman, durum, hata, koltuk) "
                        "VALUES ('05321112233', 'eski', '2026-12-14 09:00:00', 'B', '', ?), "
                        "('05321112233', 'kalan', '2026-12-14 09:00:00', 'H', 'ERROR', ?), "
                        "('05321112233', 'onceki', '2026-12-14 09:00:00', 'B', '', NULL), "
                        "('05329998877', 'diger', '2026-12-14 09:00:00', 'B', '', 'kasa-pc')"),
         {SmsOutbox::seat(), SmsOutbox::seat()});
    fake.setMode(FakeGsmModem::Mode::Silent);
    SmsOutbox outbox(db());
    outbox.modem().setAnswerTimeout(60000);
    const qint64 own = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("yeni"));
    const qint64 after = outbox.enqueue(QStringLiteral("05321112233"), QStringLiteral("sonra"));
    outbox.recoverInterrupted();
    EXPECT_EQ(state(own), QStringLiteral("B"));
    EXPECT_EQ(state(after), QStringLiteral("B"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT durum || '|' || hata FROM bekleyen_sms WHERE mesaj = "
                                    "'eski'"))
                  .toString(),
              QStringLiteral("H|Program kapanırken gönderilmemişti."));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT hata FROM bekleyen_sms WHERE mesaj = 'kalan'")).toString(),
        QStringLiteral("ERROR"));
    // A row from before seats were named is this seat's; another seat's message may be going
    // out through its own modem right now and is left alone.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT durum FROM bekleyen_sms WHERE mesaj = 'onceki'")).toString(),
        QStringLiteral("H"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT durum FROM bekleyen_sms WHERE mesaj = 'diger'")).toString(),
        QStringLiteral("B"));

    ASSERT_TRUE(waitFor([&] { return fake.messages() == 1; }));
    outbox.modem().abort();
    EXPECT_EQ(state(own), QStringLiteral("H"));
    waitFor([] { return false; }, 100);
    EXPECT_EQ(state(after), QStringLiteral("B"));
    EXPECT_EQ(fake.messages(), 1);
}
