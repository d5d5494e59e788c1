/*
 * Drives SmsReportWindow against a FakeSmsService and a KANAL/bayi account saved through
 * SmsSettings, checking the request bodies the window sends and the report text and labels it
 * shows. Each test calls open(), which saves the service settings, builds the window and points
 * its SmsWebClient at the fake for all three interfaces. The fake is primed with
 * service->answer(path, text) before a command is clicked. The test then waits on isBusy() and
 * reads the recorded requests. The first window can use the many-sender or the processing
 * interface; the second window uses the gateway and also fills four counter labels.
 */
#include "messaging/SmsReportWindow.h"
#include "FakeKeyring.h"
#include "FakeSmsService.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "messaging/SmsWebClient.h"
#include "shell/SmsSettings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using namespace zozir::test;

namespace {
// The gateway interface's path, under which the answers for the second window are primed.
const QString Gateway = QStringLiteral("/com.mobilus");

// A gateway report line: `skip` characters the report does not read, the 11-digit number,
// one blank and the state.
QString gatewayLine(const QString &skip, const QString &number, char state)
{
    // For skip "222;abc", number "05321112233" and state '2' this gives "222;abc05321112233 2\n".
    // The closing line feed matters: secondWindowReports shows that a last line without one is not
    // read.
    return skip + number + QLatin1Char(' ') + QLatin1Char(state) + QLatin1Char('\n');
}
} // namespace

class SmsReportWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths and the settings under this organization name away from a
        // real user's files.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // The database is opened before anything is logged into it, and the keyring is installed
        // before any window could look for a secret.
        QVERIFY(world.open());
        SecretStore::installKeyring(&keyring);
        service = std::make_unique<FakeSmsService>();
        // The fake must already be listening, since open() copies its address into the window's
        // client.
        QVERIFY(service->listening());
        // Two jobs and a single message of the desk (no id, no report for it).
        BulkSms::logJob(world.dm->db(), QStringLiteral("111"), QDate(2026, 12, 10));
        Sql::exec(world.dm->db(), QStringLiteral("INSERT INTO giden_sms (numara, mesaj, tarih) "
                                                 "VALUES ('05321112233', 'x', '11.12.2026')"));
        BulkSms::logJob(world.dm->db(), QStringLiteral("222"), QDate(2026, 12, 14));
    }
    void cleanup()
    {
        // The window is dropped before the service it talks to, and the keyring is uninstalled
        // before the world closes, so no test inherits either.
        window.reset();
        service.reset();
        SecretStore::installKeyring(nullptr);
        world.close();
    }

    // The job log newest first, reloaded on every activation; month and year set to today's.
    void firstWindowOpens()
    {
        open(BulkSms::Window::First, true);
        auto *grid = child<QTableView>(*window, "gonderimler");
        // Three records were written but only two rows appear: the desk message, having no id, is
        // not listed.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tarih"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("222"));
        QCOMPARE(child<QComboBox>(*window, "ay")->currentText(), QStringLiteral("Aralık"));
        QCOMPARE(child<QComboBox>(*window, "yil")->currentText(), QStringLiteral("2026"));
        QCOMPARE(child<QLabel>(*window, "not")->text(),
                 QStringLiteral("Raporu en az 1 gün sonra alınız."));

        BulkSms::logJob(world.dm->db(), QStringLiteral("333"), QDate(2026, 12, 15));
        // The month is moved to the first entry so that the check after reactivation proves the
        // month is reset, not merely left alone.
        child<QComboBox>(*window, "ay")->setCurrentIndex(0);
        window->hide();
        // Hiding and reactivating is what makes the window reload the job log. Job 333, logged
        // meanwhile, then appears at the top.
        showActive(window.get());
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("333"));
        QCOMPARE(child<QComboBox>(*window, "ay")->currentText(), QStringLiteral("Aralık"));
    }

    // The first window's job report goes to the many-sender interface with sms_tipi, to the
    // processing interface without; the answer's lines are read into text.
    void firstJobReport_data()
    {
        QTest::addColumn<bool>("smsType");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        // The many-sender answer is quoted number, semicolon and state, one per CRLF line. Here
        // state 2 reads as delivered and 1 as waiting.
        QTest::newRow("many-sender")
            << true << "/Report.aspx"
            << "\"905321112233\";2\r\n\"905334445566\";1"
            << "905321112233 İletilen Numara\n905334445566 Bekleyen Numara";
        // The processing answer is number, state and a field that is not shown. The same state
        // digits do not carry over from the other interface: here 3 reads as delivered and 5 as
        // cancelled or malformed.
        QTest::newRow("processing") << false << "/xml/process.aspx"
                                    << "905321112233 3 xx\n905334445566 5 xx\n"
                                    << "905321112233 Başarı ile iletilmiş.\n905334445566 İptal "
                                       "olan veya Gsm No formatına uygun olmayan numaralar";
        // A bare code as the whole answer is turned into a sentence instead of report lines.
        QTest::newRow("error") << true << "/Report.aspx"
                               << "02"
                               << "Kullanıcıya ait, verilen ID numarali bir işlem bulunamadı.";
    }
    void firstJobReport()
    {
        QFETCH(bool, smsType);
        QFETCH(QString, path);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        open(BulkSms::Window::First, smsType);
        service->answer(path, answer);
        // Row 1 is job 111, the older one, so the body check below also proves the selected row
        // decides the id.
        child<QTableView>(*window, "gonderimler")->selectRow(1);
        click(*window, "idRapor");
        // Still busy with its button off right after the click: the request is asynchronous and
        // the command cannot be started twice.
        QVERIFY(window->isBusy());
        QVERIFY(!child<QPushButton>(*window, "idRapor")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().first().path, path);
        // The id tag is spelled MsgId for the many-sender interface and MsgID for the processing
        // one.
        QVERIFY(service->requests().first().body.contains(smsType ? "<MsgId>111</MsgId>"
                                                                  : "<MsgID>111</MsgID>"));
        QCOMPARE(window->reportText(), text);
        QVERIFY(child<QPushButton>(*window, "idRapor")->isEnabled());
    }

    // The month list asks for the chosen month; an error answer is translated, lines are
    // laid out with their counts.
    void monthList()
    {
        open(BulkSms::Window::First, true);
        service->answer(QStringLiteral("/SmsList.aspx"), QStringLiteral("03:02"));
        click(*window, "donemListesi");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        // With month and year still at their defaults, December and 2026, the period is 202612.
        QVERIFY(service->requests().first().body.contains("<DateGuid>202612</DateGuid>"));
        QCOMPARE(window->reportText(), QStringLiteral("Verilen dönem için kayıt bulunamadı"));

        // Index 2 gives March, so with the year unchanged the next request carries 202603.
        child<QComboBox>(*window, "ay")->setCurrentIndex(2);
        service->answer(QStringLiteral("/SmsList.aspx"),
                        QStringLiteral("4711|202603050907|a|b|7|5|1|1|0"));
        click(*window, "donemListesi");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QVERIFY(service->requests().last().body.contains("<DateGuid>202603</DateGuid>"));
        // Worked example: "4711|202603050907|a|b|7|5|1|1|0" gives id 4711 and the stamp as
        // 05.03.2026 09:07. The a and b fields are not shown. 7, 5, 1, 1 and 0 fill Toplam,
        // Başarılı, Bekleyen, Hatalı and Zaman Aşımı, right-aligned in fixed widths.
        QCOMPARE(window->reportText(),
                 QStringLiteral("4711    05.03.2026 09:07  Toplam:        7  Başarılı:        5"
                                "  Bekleyen:        1  Hatalı:        1  Zaman Aşımı:        0"));
        screenshot(*window, QStringLiteral("sms_rapor"));
    }

    // A service that is not there: no report lines, a Turkish line saying so, the commands
    // usable again.
    void deadService()
    {
        open(BulkSms::Window::First, false);
        // Nothing listens on port 1 of the loopback address, so the connection fails quickly.
        window->client().setBaseAddress(SmsInterface::Processing,
                                        QStringLiteral("http://127.0.0.1:1"));
        click(*window, "idRapor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QCOMPARE(window->reportText(), QString());
        auto *state = child<QLabel>(*window, "durum");
        QVERIFY(state->isVisible());
        QVERIFY(state->text().startsWith(QStringLiteral("Servise ulaşılamadı")));
        QVERIFY(child<QPushButton>(*window, "idRapor")->isEnabled());
        // The failure is reported only in the durum label; no message box is raised.
        QVERIFY(world.messages.shown.isEmpty());
    }

    // The second window: counters at "0" with their hints until a report ran; the job and
    // the period reports through the gateway fill the lines and the counters.
    void secondWindowReports()
    {
        open(BulkSms::Window::Second, false);
        QCOMPARE(child<QLabel>(*window, "not")->text(),
                 QStringLiteral("Raporu gönderim tarihinden en az 1 gün sonra alınız."));
        for (const char *name : {"toplam", "basarili", "bekleyen", "hatali"})
            QCOMPARE(child<QLabel>(*window, name)->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(*window, "basarili")->toolTip(),
                 QStringLiteral("Başarı ile iletilmiş"));
        QCOMPARE(child<QDateEdit>(*window, "ilkTarih")->date(), QDate(2026, 12, 15));

        // Job 222: the first len("222") + 4 characters are not read.
        service->answer(
            Gateway,
            gatewayLine(QStringLiteral("222;abc"), QStringLiteral("05321112233"), '2') +
                gatewayLine(QStringLiteral("222;abc"), QStringLiteral("05334445566"), '1') +
                gatewayLine(QStringLiteral("222;abc"), QStringLiteral("05447778899"), '3') +
                QStringLiteral("222;abc05001112233 2"));
        click(*window, "idRapor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        // No row was selected, yet job 222, the grid's first row, is the one asked for, with
        // Action 3.
        QVERIFY(service->requests().last().body.contains("<Action>3</Action><MsgID>222</MsgID>"));
        // The last line has no line feed: it is not read.
        QCOMPARE(window->reportText(),
                 QStringLiteral("05321112233 Başarı ile iletilmiş.\n"
                                "05334445566 İşlemde olan ve gönderilmeye çalışılan numaralar\n"
                                "05447778899 İptal olan veya Gsm No formatına uygun olmayan "
                                "numaralar"));
        // Counters are total, delivered, waiting and failed. Three read lines give 3, one each of
        // states 2, 1 and 3, and the unterminated fourth line is not counted.
        QCOMPARE(counters(), (QStringList{"3", "1", "1", "1"}));

        child<QDateEdit>(*window, "ilkTarih")->setDate(QDate(2026, 12, 1));
        service->answer(Gateway,
                        gatewayLine(QStringLiteral("x yyy"), QStringLiteral("05321112233"), '2'));
        click(*window, "tarihRapor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        const QByteArray body = service->requests().last().body;
        // FDate comes from the changed start date; LDate stays at 2026-12-15, the same date the
        // start field opened with.
        QVERIFY2(body.contains("<FDate>2026-12-01</FDate><LDate>2026-12-15</LDate>"), body);
        QCOMPARE(window->reportText(), QStringLiteral("05321112233 Başarı ile iletilmiş."));
        QCOMPARE(counters(), (QStringList{"1", "1", "0", "0"}));

        // Unreachable: no lines, counters back at zero.
        service->stop();
        // Stopping the fake alone is not enough: the gateway address is also moved to a port where
        // nothing answers.
        window->client().setBaseAddress(SmsInterface::Gateway,
                                        QStringLiteral("http://127.0.0.1:1"));
        click(*window, "idRapor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QCOMPARE(window->reportText(), QString());
        // A failed report resets the counters rather than keeping the previous report's values.
        QCOMPARE(counters(), (QStringList{"0", "0", "0", "0"}));
    }

private:
    void open(BulkSms::Window kind, bool smsType)
    {
        SmsSettings::Service s;
        s.channel = QStringLiteral("KANAL");
        s.user = QStringLiteral("bayi");
        s.password = QStringLiteral("gizli");
        // olderWindow carries the data row's smsType. In firstJobReport this flag chooses between
        // the many-sender and processing interfaces.
        s.olderWindow = smsType;
        QVERIFY(SmsSettings(world.dm->db()).saveService(s));
        // The settings are saved before the window is built, so they are in the database by the
        // time the window exists.
        window = std::make_unique<SmsReportWindow>(*world.dm, kind);
        for (SmsInterface i :
             {SmsInterface::Processing, SmsInterface::ManySender, SmsInterface::Gateway})
            window->client().setBaseAddress(i, service->address());
        // Five seconds is half the ten-second waits used by the tests, so even the unreachable
        // cases finish within them.
        window->client().setTimeout(5000);
        showActive(window.get());
    }
    QStringList counters() const
    {
        QStringList out;
        // Always in the order total, delivered, waiting, failed, matching the expected lists.
        for (const char *name : {"toplam", "basarili", "bekleyen", "hatali"})
            out << child<QLabel>(*window, name)->text();
        return out;
    }

    BlankWorld world;
    FakeKeyring keyring;
    std::unique_ptr<FakeSmsService> service;
    // Declared last, so it is destroyed first, before the service and the world it depends on.
    std::unique_ptr<SmsReportWindow> window;
};

ZOZIR_TEST_MAIN(SmsReportWindowTest)
#include "SmsReportWindowTest.moc"
