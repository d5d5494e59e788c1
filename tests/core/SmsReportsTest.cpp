/*
 * Checks how SmsReports turns raw answers from the SMS interfaces into display lines and counters,
 * first as pure parsers and then through service calls. The calls send a request through
 * SmsWebClient to a FakeSmsService and hand a Result to a callback, and the fixture records each
 * request for inspection. The stored account's olderWindow flag picks which interface the
 * first-window job report uses. The s, texts and join helpers build the expected QStrings.
 */
#include "messaging/SmsReports.h"
#include "FakeKeyring.h"
#include "FakeSmsService.h"
#include "TestDb.h"
#include "TestText.h"
#include "data/SnapshotModel.h"
#include "shell/SmsSettings.h"

#include <optional>

using namespace zozir;
using namespace zozir::test;

namespace {

// The state texts appended after a number. Each begins with a blank, so number and text join into
// one line.
const char *const Delivered = " Başarı ile iletilmiş.";
const char *const Cancelled = " İptal olan veya Gsm No formatına uygun olmayan numaralar";
const char *const Trying = " İşlemde olan ve gönderilmeye çalışılan numaralar";
const char *const Expired = " Geçerlilik Süresi bitene kadar gönderilmeye çalışılmış fakat, "
                            "başarılı olamamış numaralar";

// Joins each pair into one line, number then state text, the form the parsers give.
QStringList join(std::initializer_list<std::pair<const char *, const char *>> parts)
{
    QStringList out;
    for (const auto &[a, b] : parts)
        out << s(a) + s(b);
    return out;
}

} // namespace

TEST(SmsReports, ProcessingJobReport)
{
    // Number in characters 1 to 12, the state in 14; the line after the last line feed is no
    // line.
    EXPECT_EQ(SmsReports::processingJobLines(s("905321112233;3;x\n905334445566;5\r\n"
                                               "905350001122;6\n905350001123;9\n"
                                               "905350001124;7\n905350001125;3")),
              join({{"905321112233", Delivered},
                    {"905334445566", Cancelled},
                    {"905350001122", Trying},
                    {"905350001123", Expired},
                    {"7", ""}}));
    // Not beginning with "9": one line, translated on its first five characters.
    EXPECT_EQ(SmsReports::processingJobLines(s("01")), texts({"Kullanıcı Adı veya Şifre Hatalı"}));
    EXPECT_EQ(SmsReports::processingJobLines(s("WP:100")),
              texts({"Sunucular şuanda meşgül lütfen daha sonra deneyiniz."}));
    // An empty answer gives one empty line.
    EXPECT_EQ(SmsReports::processingJobLines(s("")), QStringList{QString()});
}

// Each line is a quoted number, a semicolon and a state. State 1 is waiting, 2 delivered, 3 a
// system error and 4 expired.
TEST(SmsReports, ManySenderJobReport)
{
    // The last line counts without its own line feed.
    EXPECT_EQ(SmsReports::manySenderJobLines(s("\"905321112233\";1\r\n\"905334445566\";2\n"
                                               "\"90535\";3\n\"905350001123\";4")),
              texts({"905321112233 Bekleyen Numara", "905334445566 İletilen Numara",
                     "90535 Sistem Hatası (bu numara kullanımda değil yada servis dışı)",
                     "905350001123 Geçerlilik Süresi bitene kadar gönderilmeye çalışılmış "
                     "fakat, başarılı olamamış numaralar"}));
    // A final line feed adds no line.
    EXPECT_EQ(SmsReports::manySenderJobLines(s("\"905321112233\";2\n")),
              texts({"905321112233 İletilen Numara"}));
    // An error answer is translated into one line.
    EXPECT_EQ(SmsReports::manySenderJobLines(s("04:01")),
              texts({"Verilen ID için kayıt bulunamadı"}));
    EXPECT_EQ(SmsReports::manySenderJobLines(s("")), QStringList{QString()});
}

// Fields are separated by bars: id, a yyyyMMddhhmm time shown as dd.MM.yyyy hh:mm, two fields not
// shown, then total, delivered, waiting, failed and expired.
TEST(SmsReports, MonthList)
{
    const QStringList expected =
        texts({"4711    05.03.2026 09:07  Toplam:        7  Başarılı:        5  Bekleyen:        1"
               "  Hatalı:        1  Zaman Aşımı:        0",
               "98765432    10.03.2026 15:30  Toplam:12345  Başarılı:12000  Bekleyen:    300"
               "  Hatalı:      45  Zaman Aşımı:123456"});
    const char *const lines = "4711|202603050907|a|b|7|5|1|1|0\r\n"
                              "98765432|202603101530|ab|cd|12345|12000|300|45|123456";
    // The appended terminator reads the last line with or without its own line feed.
    EXPECT_EQ(SmsReports::monthListLines(s(lines)), expected);
    EXPECT_EQ(SmsReports::monthListLines(s(lines) + s("\r\n")), expected);

    EXPECT_EQ(SmsReports::monthListLines(s("03:02")),
              texts({"Verilen dönem için kayıt bulunamadı"}));
    // Nothing came: the appended "#" alone.
    EXPECT_EQ(SmsReports::monthListLines(s("")), texts({"#"}));
    // "xyz" has no line feed, so it comes back with the "#" still attached.
    EXPECT_EQ(SmsReports::monthListLines(s("xyz")), texts({"xyz#"}));
}

TEST(SmsReports, GatewayReportsAndCounters)
{
    // Job report: 13 characters after the first (id length + 4).
    const QString job = s("4711|ab|05321112233|2\n4711|ab|05334445566|3\n"
                          "4711|ab|05350001122|1\r\n4711|ab|05350001123|2\n"
                          "4711|ab|05350001124|8\n4711|ab|05350001125|2");
    // State 2 is delivered, 3 cancelled and counted as failed, 1 trying and counted as waiting.
    // The last line has no line feed and is dropped, so total is 5: the line in state 8 counts in
    // total only.
    const auto j = SmsReports::gatewayJobLines(job, s("4711"));
    EXPECT_EQ(j.lines, join({{"05321112233", Delivered},
                             {"05334445566", Cancelled},
                             {"05350001122", Trying},
                             {"05350001123", Delivered},
                             {"8", ""}}));
    EXPECT_EQ(j.total, 5);
    EXPECT_EQ(j.delivered, 2);
    EXPECT_EQ(j.failed, 1);
    EXPECT_EQ(j.waiting, 1);

    // A longer id moves the place.
    EXPECT_EQ(SmsReports::gatewayJobLines(s("123456789|ab|05321112233|2\n"), s("123456789")).lines,
              join({{"05321112233", Delivered}}));

    // Period report: three characters after the first blank are skipped.
    const auto p = SmsReports::gatewayPeriodLines(
        s("2026-03-05 ab|05321112233 2\n2026-03-06 xyz05334445566 1\n2026-03-07 ab|0535"));
    // After the first blank three characters are skipped, then the number and its state. The cut
    // last line adds nothing, so total is 2.
    EXPECT_EQ(p.lines, join({{"05321112233", Delivered}, {"05334445566", Trying}}));
    EXPECT_EQ(p.total, 2);
    EXPECT_EQ(p.delivered, 1);
    EXPECT_EQ(p.waiting, 1);
    EXPECT_EQ(p.failed, 0);

    // Error answers are not translated and give no lines.
    const auto e = SmsReports::gatewayJobLines(s("WP:00"), s("4711"));
    // "WP:00" gives no lines and zero counters.
    EXPECT_TRUE(e.lines.isEmpty());
    EXPECT_EQ(e.total, 0);
}

TEST(SmsReports, MonthsAndYears)
{
    // Months in Turkish, January first. The year list begins at 2008.
    EXPECT_EQ(SmsReports::monthNames(),
              texts({"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos",
                     "Eylül", "Ekim", "Kasım", "Aralık"}));
    EXPECT_EQ(SmsReports::years().first(), s("2008"));
}

namespace {

// The keyring is declared before KeyringInstalled, so it is built first and destroyed last. window
// is the context object passed with each callback.
class SmsReportsService : public DbTest
{
protected:
    FakeKeyring keyring;
    KeyringInstalled installed{&keyring};
    FakeSmsService service;
    SmsWebClient client;
    QObject window;

    // Points all three interfaces at the fake service. The 3000 ms timeout lets a dead service end
    // a wait.
    void SetUp() override
    {
        DbTest::SetUp();
        for (SmsInterface i :
             {SmsInterface::Processing, SmsInterface::ManySender, SmsInterface::Gateway})
            client.setBaseAddress(i, service.address());
        client.setTimeout(3000);
    }
    // Saves a complete account with the given olderWindow flag. The ASSERT stops only this helper
    // if saving fails.
    void setType(bool smsType)
    {
        SmsSettings::Service sv;
        sv.user = s("bayi");
        sv.password = s("gizli");
        sv.olderWindow = smsType;
        ASSERT_TRUE(SmsSettings(db()).saveService(sv));
    }
    // Polls until the callback has filled r. If time runs out the EXPECT fails and an empty Result
    // is returned.
    SmsReports::Result wait(std::optional<SmsReports::Result> &r)
    {
        EXPECT_TRUE(waitFor([&r] { return r.has_value(); }));
        return r.value_or(SmsReports::Result{});
    }
};

} // namespace

// Only rows with an id are listed, newest first, in the columns Tarih and ID.
TEST_F(SmsReportsService, JobLogNewestFirstWithIdsOnly)
{
    exec(s("INSERT INTO giden_sms (id, tarih) VALUES ('11', '01.03.2026')"));
    exec(s("INSERT INTO giden_sms (numara, mesaj, tarih) VALUES ('0532', 'x', '02.03.2026')"));
    exec(s("INSERT INTO giden_sms (id, tarih) VALUES ('12', '03.03.2026')"));
    SnapshotModel m;
    SmsReports::loadJobs(db(), m);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), s("Tarih"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), s("ID"));
    EXPECT_EQ(m.index(0, 1).data().toString(), s("12"));
    EXPECT_EQ(m.index(1, 0).data().toString(), s("01.03.2026"));
}

// With olderWindow set the request goes to /Report.aspx with a MsgId tag. Without it the request
// goes to /xml/process.aspx with MsgID.
TEST_F(SmsReportsService, FirstWindowJobReportFollowsTheSmsType)
{
    setType(true);
    service.answer(s("/Report.aspx"), s("\"905321112233\";2"));
    std::optional<SmsReports::Result> r;
    SmsReports::firstJobReport(db(), client, s("4711"), &window,
                               [&r](const SmsReports::Result &x) { r = x; });
    EXPECT_EQ(wait(r).lines, texts({"905321112233 İletilen Numara"}));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_NE(service.requests()[0].body.indexOf("<MsgId>4711</MsgId>"), -1);

    setType(false);
    service.clearRequests();
    service.answer(s("/xml/process.aspx"), s("905321112233 3\n"));
    r.reset();
    SmsReports::firstJobReport(db(), client, s("4711"), &window,
                               [&r](const SmsReports::Result &x) { r = x; });
    EXPECT_EQ(wait(r).lines, join({{"905321112233", Delivered}}));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(s(service.requests()[0].path), "/xml/process.aspx");
    EXPECT_NE(service.requests()[0].body.indexOf("<MsgID>4711</MsgID>"), -1);
}

// The month list sends year and month as yyyyMM. The period report sends its dates as yyyy-MM-dd,
// and state 3 there counts as failed.
TEST_F(SmsReportsService, MonthListAndGatewayReportsThroughTheService)
{
    setType(false);
    service.answer(s("/SmsList.aspx"), s("03:02"));
    std::optional<SmsReports::Result> r;
    SmsReports::firstMonthList(db(), client, 2026, 3, &window,
                               [&r](const SmsReports::Result &x) { r = x; });
    EXPECT_EQ(wait(r).lines, texts({"Verilen dönem için kayıt bulunamadı"}));
    EXPECT_NE(service.requests()[0].body.indexOf("<DateGuid>202603</DateGuid>"), -1);

    service.answer(s("/com.mobilus"), s("2026-03-05 ab|05321112233 3\n"));
    r.reset();
    SmsReports::secondPeriodReport(db(), client, s("77"), QDate(2026, 3, 1), QDate(2026, 3, 31),
                                   &window, [&r](const SmsReports::Result &x) { r = x; });
    const SmsReports::Result period = wait(r);
    EXPECT_EQ(period.lines, join({{"05321112233", Cancelled}}));
    EXPECT_EQ(period.failed, 1);
    EXPECT_EQ(period.total, 1);
    EXPECT_NE(service.requests().last().body.indexOf(
                  "<FDate>2026-03-01</FDate><LDate>2026-03-31</LDate>"),
              -1);

    // A dead service: its error, no lines, counters at zero.
    service.stop();
    r.reset();
    SmsReports::secondJobReport(db(), client, s("77"), &window,
                                [&r](const SmsReports::Result &x) { r = x; });
    const SmsReports::Result dead = wait(r);
    EXPECT_FALSE(dead.error.isEmpty());
    EXPECT_TRUE(dead.lines.isEmpty());
    EXPECT_EQ(dead.total, 0);
}
