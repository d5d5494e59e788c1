/*
 * Tests BulkSms sending through SmsWebClient to a FakeSmsService. The fixture points every
 * SmsInterface at the fake service, saves an SMS account row through SmsSettings and stores a
 * developer code and suffix in the settings. Each test queues an answer per path and then calls
 * send, credits or sendSingle. Answers arrive asynchronously, so the helpers wait for the outcome
 * callback. The tests cover the path each window and account type uses, the credit check that can
 * refuse a prepaid send, translated error answers, job logging in giden_sms, timeouts and dead
 * hosts, answers dropped for destroyed requesters, recipient search and HTTPS.
 */
#include "messaging/BulkSms.h"
#include "FakeKeyring.h"
#include "FakeSmsService.h"
#include "TestDb.h"
#include "TestText.h"
#include "data/Settings.h"
#include "data/SnapshotModel.h"
#include "messaging/SmsWebClient.h"
#include "shell/SmsSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <optional>

using namespace zozir;
using namespace zozir::test;

namespace {

// Paths the fake service tells requests apart by; the case tables below repeat the same strings
// literally.
const QString Processing = QStringLiteral("/xml/process.aspx");
const QString ManySender = QStringLiteral("/ManySender.aspx");
const QString Contour = QStringLiteral("/GetContour.aspx");
const QString Gateway = QStringLiteral("/com.mobilus");

class BulkSmsTest : public DbTest
{
protected:
    FakeKeyring keyring;
    // Declared after keyring, so it is constructed after it and destroyed before it.
    KeyringInstalled installed{&keyring};
    FakeSmsService service;
    SmsWebClient client;
    // Its address is passed as the requesting object of each send, which ties delivery of the
    // answer to this object's lifetime.
    QObject window; // stands for the window that asks

    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(service.listening());
        // All three interfaces share one fake service, which separates requests only by their
        // path.
        for (SmsInterface i :
             {SmsInterface::Processing, SmsInterface::ManySender, SmsInterface::Gateway})
            client.setBaseAddress(i, service.address());
        // 3000 ms gives the local fake room to answer; the timeout test lowers it.
        client.setTimeout(3000);
        Settings::SmsService::developerCode.setValue(s("DEV9"));
        Settings::SmsService::accountSuffix.setValue(s("-zz"));
        // Default account: smsType true and prepaid true, so a First-window send queries credits
        // on GetContour and may be refused.
        setAccount(true, true);
    }
    void TearDown() override
    {
        // Empties both settings so they do not leak into later tests sharing the store.
        Settings::SmsService::developerCode.setValue({});
        Settings::SmsService::accountSuffix.setValue({});
        DbTest::TearDown();
    }

    void setAccount(bool smsType, bool prepaid)
    {
        // The smsType argument is stored as olderWindow; BulkSms::smsType reads it back from the
        // row.
        SmsSettings::Service sv;
        sv.user = s("bayi");
        sv.password = s("gizli");
        sv.channel = s("K7");
        sv.organizer = s("GAZCI");
        sv.olderWindow = smsType;
        sv.prepaid = prepaid;
        // An ASSERT in a void helper returns only from the helper; the failure is still recorded
        // for the test.
        ASSERT_TRUE(SmsSettings(db()).saveService(sv));
    }

    // Runs a send to its end.
    std::optional<BulkSms::Outcome> send(BulkSms::Window w, const QString &text,
                                         const QStringList &numbers,
                                         const QDateTime &when = {QDate(2026, 3, 5), QTime(9, 7)})
    {
        // The BulkSms object lives only in this helper; the wait below keeps it alive until the
        // outcome arrives.
        BulkSms bulk(db(), client, w);
        std::optional<BulkSms::Outcome> out;
        // A false return means nothing was started and no callback will come, so the helper
        // returns nullopt rather than waiting.
        if (!bulk.send(text, numbers, when, &window,
                       [&out](const BulkSms::Outcome &o) { out = o; }))
            return std::nullopt;
        // If the wait gives up, the failure is recorded and out is returned empty.
        EXPECT_TRUE(waitFor([&out] { return out.has_value(); }));
        return out;
    }

    // Each job comes back as "id|tarih" in sira_no order, so id and date are compared together.
    QStringList jobs()
    {
        QStringList out;
        for (const QSqlRecord &r : rows(s("SELECT id, tarih FROM giden_sms ORDER BY sira_no")))
            out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
        return out;
    }
};

const QStringList TwoNumbers = {QStringLiteral("05321112233"), QStringLiteral("05334445566")};

} // namespace

TEST_F(BulkSmsTest, AccountComesFromTheServiceRowAndTheSettings)
{
    const SmsAccount a = BulkSms::account(db());
    EXPECT_EQ(s(a.user), "bayi");
    EXPECT_EQ(s(a.password), "gizli");
    EXPECT_EQ(s(a.channel), "K7");
    EXPECT_EQ(s(a.organizer), "GAZCI");
    EXPECT_EQ(s(a.developerCode), "DEV9");
    EXPECT_EQ(s(a.accountSuffix), "-zz");
    EXPECT_TRUE(BulkSms::smsType(db()));
    EXPECT_TRUE(BulkSms::prepaid(db()));
    setAccount(false, false);
    EXPECT_FALSE(BulkSms::smsType(db()));
    EXPECT_FALSE(BulkSms::prepaid(db()));
}

// Which interface each window speaks to, the numbers with or without "9", the stamp, the
// folded text, and the job logged from an "ID" answer.
TEST_F(BulkSmsTest, SendGoesToTheWindowsInterfaceAndLogsTheJob)
{
    struct Case
    {
        const char *name;
        BulkSms::Window window;
        bool smsType;
        const char *creditPath; // null: no credit check
        const char *sendPath;
        const char *answer;
        const char *numbers;
        const char *stamp;
        const char *loggedId;
    };
    // The stamps follow from 2026-03-05 09:07. First window, type true: credits from GetContour,
    // then process.aspx, numbers prefixed with "9", stamp 05032026090700. Type false: no credit
    // query, ManySender, the same numbers and stamp. Second window: gateway for both requests,
    // numbers as typed, stamp 050320260907 without seconds. The answers show the id is read after
    // "ID:", with spaces and CR/LF around it trimmed.
    const Case cases[] = {
        {"first, type true", BulkSms::Window::First, true, "/GetContour.aspx", "/xml/process.aspx",
         "ID:123", "<Numbers>905321112233,905334445566</Numbers>", "<SDate>05032026090700</SDate>",
         "123"},
        {"first, type false", BulkSms::Window::First, false, nullptr, "/ManySender.aspx",
         "ID:77\r\n", "<Numbers>905321112233,905334445566</Numbers>",
         "<SDate>05032026090700</SDate>", "77"},
        {"second", BulkSms::Window::Second, true, "/com.mobilus", "/com.mobilus", "ID: 5544  \n",
         "<Numbers>05321112233,05334445566</Numbers>", "<SDate>050320260907</SDate>", "5544"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty log and request list, so the counts below refer to this
        // case alone.
        exec(s("DELETE FROM giden_sms"));
        service.clearRequests();
        setAccount(c.smsType, true);
        if (c.creditPath)
            service.answer(s(c.creditPath), s("100"));
        service.answer(s(c.sendPath), s(c.answer));

        const auto out = send(c.window, s("Şişe geldi"), TwoNumbers);
        ASSERT_TRUE(out.has_value());
        EXPECT_TRUE(out->reached);
        EXPECT_TRUE(out->refusal.isEmpty()) << s(out->refusal);
        EXPECT_TRUE(out->error.isEmpty()) << s(out->error);
        // Bulk text is upper-cased and folded to plain letters: "Şişe geldi" goes out as "SISE
        // GELDI".
        EXPECT_EQ(s(out->message), "SISE GELDI");
        EXPECT_EQ(s(out->jobId), c.loggedId);
        // For a send dated 2026-03-05, every case logs exactly one row, whose tarih is 15.12.2026.
        EXPECT_EQ(jobs(), QStringList{s(c.loggedId) + s("|15.12.2026")});

        // Two requests when a credit query comes first, one otherwise; the send is always the
        // last.
        ASSERT_EQ(service.requests().size(), c.creditPath ? 2 : 1);
        const auto &sent = service.requests().last();
        EXPECT_EQ(s(sent.path), c.sendPath);
        EXPECT_NE(sent.body.indexOf(c.numbers), -1) << sent.body.toStdString();
        EXPECT_NE(sent.body.indexOf(c.stamp), -1) << sent.body.toStdString();
        EXPECT_NE(sent.body.indexOf("SISE GELDI"), -1);
        if (c.creditPath)
            EXPECT_EQ(s(service.requests().first().path), c.creditPath);
        // The diagnostic view shows the send with its password hidden.
        EXPECT_NE(client.lastRequest().indexOf(s("<PassWord>*****</PassWord>")), -1);
        EXPECT_EQ(client.lastRequest().indexOf(s("gizli")), -1);
    }
    // Content types follow the body's encoding.
    EXPECT_EQ(service.requests().last().contentType.toStdString(), "text/xml; charset=utf-8");
}

// The ManySender interface (type false) is the one declared and encoded as ISO-8859-9 rather than
// UTF-8.
TEST_F(BulkSmsTest, ManySenderSendIsDeclaredAndEncodedAsIso8859_9)
{
    setAccount(false, false);
    service.answer(ManySender, s("ID:1"));
    ASSERT_TRUE(send(BulkSms::Window::First, s("x"), TwoNumbers).has_value());
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].contentType.toStdString(), "text/xml; charset=ISO-8859-9");
}

TEST_F(BulkSmsTest, CreditCheckRefusesAPrepaidAccountThatCannotCoverTheList)
{
    // Five numbers against credit answers of 3, 5 and 4 below.
    const QStringList five = {s("05321112231"), s("05321112232"), s("05321112233"),
                              s("05321112234"), s("05321112235")};
    // Prepaid: refused with the counts, nothing posted after the credit query.
    service.answer(Contour, s("3"));
    auto out = send(BulkSms::Window::First, s("Merhaba"), five);
    ASSERT_TRUE(out.has_value());
    // The refusal gives the credits (3), the list size (5) and the difference to remove (5 − 3 =
    // 2), separated by CR.
    EXPECT_EQ(s(out->refusal), "Kontör Miktarınız=3\rListedeki Kişi Sayısı=5\r"
                               "Listeden Çıkması Gereken Kişi Sayısı=2");
    EXPECT_FALSE(out->reached);
    // No request went to the send path, so the refusal came before anything was posted.
    EXPECT_TRUE(service.requestsTo(Processing).isEmpty());
    EXPECT_TRUE(jobs().isEmpty());

    // Exactly enough credits: sent.
    service.answer(Contour, s("5\r\n"));
    // "5\r\n" is trimmed to 5, which exactly covers five numbers, so the send goes ahead.
    service.answer(Processing, s("ID:9"));
    out = send(BulkSms::Window::First, s("Merhaba"), five);
    EXPECT_TRUE(out->refusal.isEmpty());
    EXPECT_EQ(s(out->jobId), "9");

    // Not prepaid: the same shortage sends.
    setAccount(true, false);
    // Type true still queries credits, but a non-prepaid account is not refused for a shortage.
    service.answer(Contour, s("3"));
    service.answer(Processing, s("ID:10"));
    out = send(BulkSms::Window::First, s("Merhaba"), five);
    EXPECT_TRUE(out->refusal.isEmpty());
    EXPECT_EQ(s(out->jobId), "10");

    // The second window checks through the gateway.
    setAccount(true, true);
    service.clearRequests();
    service.answer(Gateway, s("4"));
    // Second window: the gateway answers 4 credits, so 5 − 4 = 1 must be removed.
    out = send(BulkSms::Window::Second, s("Merhaba"), five);
    EXPECT_EQ(s(out->refusal), "Kontör Miktarınız=4\rListedeki Kişi Sayısı=5\r"
                               "Listeden Çıkması Gereken Kişi Sayısı=1");
    // Only the gateway credit query went out; the refused send posted nothing.
    EXPECT_EQ(service.requests().size(), 1);
    // The jobs logged as 9 and 10 above remain; the refusal added none.
    EXPECT_EQ(jobs().size(), 2);
}

TEST_F(BulkSmsTest, CreditAnswerThatIsNoNumberStopsAPrepaidSend)
{
    // Each answer is not a whole count. "WP:00" is a service code, so its translation is appended
    // after a newline. An empty answer adds nothing. "12.5" and "-" are appended as received.
    const std::pair<const char *, const char *> cases[] = {
        {"WP:00", "Kalan kontör öğrenilemedi, mesaj gönderilmedi.\n"
                  "Hatalı Kullanıcı Adı yada Şifresi"},
        {"", "Kalan kontör öğrenilemedi, mesaj gönderilmedi."},
        {"12.5", "Kalan kontör öğrenilemedi, mesaj gönderilmedi.\n12.5"},
        {"-", "Kalan kontör öğrenilemedi, mesaj gönderilmedi.\n-"},
    };
    for (const auto &[answer, refusal] : cases) {
        SCOPED_TRACE(answer);
        service.clearRequests();
        service.answer(Contour, s(answer));
        const auto out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(s(out->refusal), refusal);
        EXPECT_FALSE(out->reached);
        // One request each time: the credit query, and no send after it.
        EXPECT_EQ(service.requests().size(), 1);
    }
    EXPECT_TRUE(jobs().isEmpty());

    // An account billed afterwards is not held back by an answer that counts no credits.
    setAccount(true, false);
    service.clearRequests();
    // For a non-prepaid account an unusable credit answer such as "NKO" does not stop the send, so
    // two requests go out.
    service.answer(Contour, s("NKO"));
    service.answer(Processing, s("ID:77"));
    const auto out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->refusal.isEmpty());
    EXPECT_EQ(s(out->jobId), "77");
    EXPECT_EQ(service.requests().size(), 2);
}

TEST_F(BulkSmsTest, EmptyMessageAndEmptyList)
{
    int calls = 0;
    BulkSms bulk(db(), client, BulkSms::Window::First);
    BulkSms::Outcome got;
    // An empty message still returns true, and the callback reports the refusal before any event
    // processing, so calls is already 1.
    EXPECT_TRUE(bulk.send(s(""), TwoNumbers, Clock::now(), &window,
                          [&](const BulkSms::Outcome &o) { ++calls, got = o; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s(got.refusal), "Mesaj boş");
    // An empty list: silently nothing.
    EXPECT_FALSE(bulk.send(s("Merhaba"), {}, Clock::now(), &window,
                           [&](const BulkSms::Outcome &) { ++calls; }));
    // processEvents runs anything queued; calls staying at 1 shows an empty list gives no callback
    // at all.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // Neither call reached the service.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(BulkSmsTest, ServiceErrorIsTranslatedAndLogsNothing)
{
    service.answer(Contour, s("100"));
    service.answer(Processing, s("WP:00"));
    const auto out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    // reached is true because the service answered. Its "WP:00" is translated into status, and
    // without an id nothing is logged.
    EXPECT_TRUE(out->reached);
    EXPECT_EQ(s(out->status), "Hatalı Kullanıcı Adı yada Şifresi");
    EXPECT_TRUE(out->jobId.isEmpty());
    EXPECT_TRUE(jobs().isEmpty());
}

// A service that is gone or never answers: an error, nothing logged, the box not emptied.
TEST_F(BulkSmsTest, UnreachableServiceGivesAnErrorAndLogsNothing)
{
    setAccount(false, false);
    // With the ManySender path closed, the error starts with a fixed prefix followed by the
    // client's detail.
    service.close(ManySender);
    auto out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    EXPECT_FALSE(out->reached);
    EXPECT_TRUE(out->error.startsWith(s("SMS servisine ulaşılamadı: "))) << s(out->error);

    // A short timeout keeps the test fast while the silent path never answers.
    client.setTimeout(300);
    service.silent(ManySender);
    // busyChanged must fire once true and once false for the one request, and pending returns to
    // 0, so a timed-out request leaves nothing behind.
    QSignalSpy busy(&client, &SmsWebClient::busyChanged);
    out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    EXPECT_FALSE(out->reached);
    EXPECT_EQ(s(out->error), "SMS servisi zamanında cevap vermedi.");
    ASSERT_EQ(busy.size(), 2);
    EXPECT_TRUE(busy[0][0].toBool());
    EXPECT_FALSE(busy[1][0].toBool());
    EXPECT_EQ(client.pending(), 0);

    // With the whole service stopped, only a non-empty error is required.
    service.stop();
    out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    EXPECT_FALSE(out->reached);
    EXPECT_FALSE(out->error.isEmpty());

    // The credit query of a dead service stops the send the same way.
    setAccount(true, true);
    // With this account the credit query goes first; its failure ends the send and nothing is
    // logged.
    out = send(BulkSms::Window::First, s("Merhaba"), TwoNumbers);
    EXPECT_FALSE(out->reached);
    EXPECT_FALSE(out->error.isEmpty());
    EXPECT_TRUE(jobs().isEmpty());

    // No address at all.
    SmsWebClient unset;
    // A client without base addresses still answers through the callback, with a fixed message.
    std::optional<SmsWebClient::Reply> reply;
    unset.post(SmsRequests::creditsGateway({}), nullptr,
               [&reply](const SmsWebClient::Reply &r) { reply = r; });
    ASSERT_TRUE(waitFor([&reply] { return reply.has_value(); }));
    EXPECT_EQ(s(reply->error), "SMS servisinin adresi ayarlanmamış.");
}

TEST_F(BulkSmsTest, AnswerForAClosedWindowIsDropped)
{
    service.answer(Gateway, s("250"));
    // The requesting object is destroyed before the answer can arrive.
    auto gone = std::make_unique<QObject>();
    BulkSms bulk(db(), client, BulkSms::Window::Second);
    int calls = 0;
    bulk.credits(gone.get(), [&calls](const BulkSms::Outcome &) { ++calls; });
    gone.reset();
    // The wait lets the request finish, and processEvents flushes any queued delivery; no callback
    // may follow for the destroyed object.
    ASSERT_TRUE(waitFor([this] { return client.pending() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(BulkSmsTest, CreditsShowTheTranslatedAnswer)
{
    struct Case
    {
        BulkSms::Window window;
        bool smsType;
        const char *path;
        const char *answer, *status;
    };
    // First window, type true: the number from GetContour is shown as is. Type false:
    // process.aspx, where "NKO" is translated. Second window: the gateway's "WP:05\r\n" is
    // trimmed, then translated.
    const Case cases[] = {
        {BulkSms::Window::First, true, "/GetContour.aspx", "1500", "1500"},
        {BulkSms::Window::First, false, "/xml/process.aspx", "NKO", "Müşteri Tipi Kontörlü Değil"},
        {BulkSms::Window::Second, false, "/com.mobilus", "WP:05\r\n",
         "Kullanıcı hesabı aktif değil"},
    };
    for (const Case &c : cases) {
        setAccount(c.smsType, false);
        service.clearRequests();
        service.answer(s(c.path), s(c.answer));
        BulkSms bulk(db(), client, c.window);
        std::optional<BulkSms::Outcome> out;
        bulk.credits(&window, [&out](const BulkSms::Outcome &o) { out = o; });
        ASSERT_TRUE(waitFor([&out] { return out.has_value(); }));
        EXPECT_EQ(s(out->status), c.status);
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(s(service.requests()[0].path), c.path);
    }
}

TEST_F(BulkSmsTest, SingleMessagesGoOutAndAreLoggedWithTheirNumber)
{
    // A fixed clock gives known results: the stamp in the body and the logged date 05.03.2026.
    Clock::setFixed({QDate(2026, 3, 5), QTime(9, 7)});
    struct Case
    {
        SmsInterface via;
        const char *path, *answer, *numbers, *stamp, *id;
    };
    // Processing prefixes the number with "9" and stamps to the second; Gateway sends the number
    // as typed and stamps to the minute.
    const Case cases[] = {
        {SmsInterface::Processing, "/xml/process.aspx", "ID:321", "<Numbers>905321112233</Numbers>",
         "<SDate>05032026090700</SDate>", "321"},
        {SmsInterface::Gateway, "/com.mobilus", "ID: 654 ", "<Numbers>05321112233</Numbers>",
         "<SDate>050320260907</SDate>", "654"},
    };
    for (const Case &c : cases) {
        exec(s("DELETE FROM giden_sms"));
        service.clearRequests();
        service.answer(s(c.path), s(c.answer));
        std::optional<BulkSms::Outcome> out;
        BulkSms::sendSingle(db(), client, c.via, s("05321112233"), s("Sipariş: 2 tüp"), &window,
                            [&out](const BulkSms::Outcome &o) { out = o; });
        ASSERT_TRUE(waitFor([&out] { return out.has_value(); }));
        EXPECT_EQ(s(out->jobId), c.id);
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(s(service.requests()[0].path), c.path);
        const QByteArray &body = service.requests()[0].body;
        EXPECT_NE(body.indexOf(c.numbers), -1) << body.toStdString();
        EXPECT_NE(body.indexOf(c.stamp), -1) << body.toStdString();
        // A single message keeps its Turkish letters and case, compared as UTF-8 bytes, unlike the
        // folded bulk text.
        EXPECT_NE(body.indexOf(s("<Mesgbody>Sipariş: 2 tüp</Mesgbody>").toUtf8()), -1);
        // The row keeps the number as typed, the unfolded text, the date and the answered id.
        const auto logged = rows(s("SELECT numara, mesaj, tarih, id FROM giden_sms"));
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(s(logged[0].value(0).toString()), "05321112233");
        EXPECT_EQ(s(logged[0].value(1).toString()), "Sipariş: 2 tüp");
        EXPECT_EQ(s(logged[0].value(2).toString()), "05.03.2026");
        EXPECT_EQ(s(logged[0].value(3).toString()), c.id);
    }
    // An error answer logs nothing.
    exec(s("DELETE FROM giden_sms"));
    service.answer(Gateway, s("WP:00"));
    std::optional<BulkSms::Outcome> out;
    BulkSms::sendSingle(db(), client, SmsInterface::Gateway, s("05321112233"), s("x"), &window,
                        [&out](const BulkSms::Outcome &o) { out = o; });
    ASSERT_TRUE(waitFor([&out] { return out.has_value(); }));
    EXPECT_EQ(s(out->status), "Hatalı Kullanıcı Adı yada Şifresi");
    // An error answer logs no row.
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM giden_sms")).toInt(), 0);
}

TEST_F(BulkSmsTest, RecipientSearchGroupsAndReadyMessages)
{
    // Subscriber 3 has no mobile number. Subscriber 2 is inactive and in group İş. Subscriber 5's
    // name contains a literal %.
    addSubscriber(
        1, {{s("adi"), s("İsmail")}, {s("soyadi"), s("Işık")}, {s("cep_tel"), s("05321112233")}});
    addSubscriber(2, {{s("adi"), s("ismet")},
                      {s("soyadi"), s("Öz")},
                      {s("cep_tel"), s("05334445566")},
                      {s("aktif"), s("0")},
                      {s("grup"), s("İş")}});
    addSubscriber(3, {{s("adi"), s("İsmail")}, {s("soyadi"), s("Kaya")}, {s("cep_tel"), s("")}});
    addSubscriber(
        4, {{s("adi"), s("Ali")}, {s("soyadi"), s("Işıl")}, {s("cep_tel"), s("05350001122")}});
    addSubscriber(5,
                  {{s("adi"), s("a%b")}, {s("soyadi"), s("X")}, {s("cep_tel"), s("05350001123")}});

    const auto names = [](const SnapshotModel &m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, 0).data().toString() + QLatin1Char(' ') +
                       m.index(r, 1).data().toString() + QLatin1Char(' ') +
                       m.index(r, 2).data().toString();
        return out;
    };
    SnapshotModel m;
    // Deleted subscribers too; only those with a mobile number.
    EXPECT_EQ(BulkSms::searchRecipients(db(), s("is"), {}, {}, m), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), s("Adı"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), s("Soyadı"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), s("Cep Tel"));
    EXPECT_EQ(names(m), texts({"İsmail Işık 05321112233", "ismet Öz 05334445566"}));
    // The surname term "ışı" matches both Işık and Işıl.
    EXPECT_EQ(BulkSms::searchRecipients(db(), {}, s("ışı"), {}, m), 2);
    // A name plus a group narrows the result to ismet alone.
    EXPECT_EQ(BulkSms::searchRecipients(db(), s("İS"), {}, s("İş"), m), 1);
    EXPECT_EQ(names(m), texts({"ismet Öz 05334445566"}));
    // No terms: every subscriber with a mobile number, 1, 2, 4 and 5.
    EXPECT_EQ(BulkSms::searchRecipients(db(), {}, {}, {}, m), 4);
    // The typed % is a letter, not a wildcard.
    EXPECT_EQ(BulkSms::searchRecipients(db(), s("a%"), {}, {}, m), 1);
    // Quoted SQL is just a search term here and matches no one.
    EXPECT_EQ(BulkSms::searchRecipients(db(), s("'; DROP TABLE abone; --"), {}, {}, m), 0);

    exec(s("INSERT INTO gruplar (grup_adi) VALUES ('Apartman')"));
    // Groups come back sorted by name; "Ev" is already in the test database.
    EXPECT_EQ(BulkSms::groups(db()), texts({"Apartman", "Ev"}));

    exec(s("INSERT INTO hazir_mesaj (hazir_mesaj_adi, mesaj_icerik) VALUES ('Zam', 'Fiyatlar'), "
           "('Bayram', 'İyi bayramlar')"));
    // Ready messages are ordered by name, so Bayram comes before Zam.
    const auto ready = BulkSms::readyMessages(db());
    ASSERT_EQ(ready.size(), 2);
    EXPECT_EQ(s(ready[0].first), "Bayram");
    EXPECT_EQ(s(ready[0].second), "İyi bayramlar");
}

// A service behind HTTPS: the send goes through TLS to the same paths with the same bodies. The
// test's certificate (tests/common/tls, for 127.0.0.1) is trusted for this process only.
TEST_F(BulkSmsTest, HttpsServiceTakesTheSend)
{
    // The certificate and key are read from the test's TLS folder; the server side presents them.
    const QString tlsDir = QString::fromUtf8(ZOZIR_TEST_TLS_DIR);
    QFile certFile(tlsDir + s("/localhost.crt")), keyFile(tlsDir + s("/localhost.key"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    ASSERT_FALSE(cert.isNull());
    ASSERT_FALSE(key.isNull());
    QSslConfiguration serverSide = QSslConfiguration::defaultConfiguration();
    serverSide.setLocalCertificate(cert);
    serverSide.setPrivateKey(key);
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(cert);
    // The process-wide default configuration is what the client's requests trust, so adding the
    // certificate there lets the handshake succeed.
    QSslConfiguration::setDefaultConfiguration(trusting);

    FakeSmsService secure(&serverSide);
    ASSERT_TRUE(secure.listening());
    ASSERT_TRUE(secure.address().startsWith(s("https://")));
    for (SmsInterface i :
         {SmsInterface::Processing, SmsInterface::ManySender, SmsInterface::Gateway})
        client.setBaseAddress(i, secure.address());
    secure.answer(Contour, s("100"));
    secure.answer(Processing, s("ID:4242"));
    const auto out = send(BulkSms::Window::First, s("Şişe geldi"), TwoNumbers);
    // The default is restored right after the send, before any assertion below can end the test.
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->error.isEmpty()) << out->error.toStdString();
    EXPECT_EQ(s(out->jobId), "4242");
    ASSERT_EQ(secure.requestsTo(Processing).size(), 1);
    EXPECT_TRUE(
        secure.requestsTo(Processing).first().body.contains("<Mesgbody>SISE GELDI</Mesgbody>"));
    // The plain-HTTP fake got nothing, so the send went only through TLS.
    EXPECT_TRUE(service.requests().isEmpty()); // nothing went out in the clear
}
