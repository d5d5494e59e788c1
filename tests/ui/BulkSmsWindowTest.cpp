/*
 * Drives the bulk SMS window against a local fake SMS service, a fake keyring and a blank world
 * seeded with four subscribers, one group and one ready message. Every test goes through open(),
 * which saves the service settings, builds the window of the chosen kind and points all three
 * interfaces of its client at the fake service. The tests then click widgets found by object name
 * and read back the window's lists, its status text, the requests the service recorded and the
 * rows logged in giden_sms. Sending is asynchronous, so each test waits for isBusy() to clear
 * before checking results. Message boxes and input prompts go through world.messages, which
 * records what was shown and hands out queued answers.
 */
#include "messaging/BulkSmsWindow.h"
#include "FakeKeyring.h"
#include "FakeSmsService.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/DateText.h"
#include "messaging/SmsWebClient.h"
#include "shell/SmsSettings.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace zozir;
using namespace zozir::test;

namespace {
// Paths the tests queue answers for and look up recorded requests by; which interface a window
// uses for the credit query and for the send depends on its kind and on sms_tipi.
const QString Contour = QStringLiteral("/GetContour.aspx");
const QString Process = QStringLiteral("/xml/process.aspx");
const QString ManySender = QStringLiteral("/ManySender.aspx");
const QString Gateway = QStringLiteral("/com.mobilus");
} // namespace

class BulkSmsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QVERIFY(world.open());
        // The service password saved by open() goes through SecretStore, so a fake keyring is
        // installed before any window is built and removed again in cleanup.
        SecretStore::installKeyring(&keyring);
        service = std::make_unique<FakeSmsService>();
        // A service that failed to bind would turn every send test into a connection failure.
        QVERIFY(service->listening());
        Database &dm = *world.dm;
        // Three with a mobile number (one deleted, one of group "İş"), one without.
        addSubscriber(dm, 1, "AYŞE", "YILMAZ", {{"cep_tel", "05321112233"}});
        addSubscriber(dm, 2, "MEHMET", "ÖZTÜRK",
                      {{"cep_tel", "05334445566"}, {"grup", "İş"}, {"aktif", "0"}});
        addSubscriber(dm, 3, "ALİ", "KAYA", {});
        addSubscriber(dm, 4, "AHMET", "DEMİR", {{"cep_tel", "05447778899"}});
        Sql::exec(dm.db(), QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('İş')"));
        Sql::exec(dm.db(), QStringLiteral("INSERT INTO hazir_mesaj (hazir_mesaj_adi, "
                                          "mesaj_icerik) VALUES ('Bayram', 'İyi bayramlar')"));
    }
    void cleanup()
    {
        // The window goes before the service and keyring it may still use, and the world closes
        // last.
        window.reset();
        service.reset();
        SecretStore::installKeyring(nullptr);
        world.close();
    }

    // The search lists only subscribers with a mobile number, deleted ones too; the commands
    // move them into the list and out of it, names and numbers side by side.
    void searchAndListCommands()
    {
        open(BulkSms::Window::First, true, false);
        auto *grid = child<QTableView>(*window, "aboneler");
        // Four subscribers minus ALİ, who has no mobile number; MEHMET is inactive yet still
        // listed.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(child<QLabel>(*window, "toplam")->text(), QStringLiteral("3"));

        QTest::keyClicks(child<QLineEdit>(*window, "adi"), QStringLiteral("meh"));
        click(*window, "ara");
        // Only MEHMET matches "meh".
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(child<QLabel>(*window, "toplam")->text(), QStringLiteral("1"));

        // The group list writes its name into the box; the search takes it.
        click(*window, "temizle");
        QCOMPARE(child<QLineEdit>(*window, "adi")->text(), QString());
        QCOMPARE(grid->model()->rowCount(), 3);
        auto *groups = child<QComboBox>(*window, "gruplar");
        const int is = groups->findText(QStringLiteral("İş"));
        QVERIFY(is >= 0);
        // Emitting activated imitates picking the entry without opening the popup.
        emit groups->activated(is);
        QCOMPARE(child<QLineEdit>(*window, "grup")->text(), QStringLiteral("İş"));
        click(*window, "ara");
        // Only MEHMET is in group İş.
        QCOMPARE(grid->model()->rowCount(), 1);
        click(*window, "temizle");
        QCOMPARE(child<QLineEdit>(*window, "grup")->text(), QString());

        // "Ekle" and a double click add the current row; "Tümünü Ekle" the whole result.
        grid->selectRow(0);
        click(*window, "ekle");
        emit grid->doubleClicked(grid->model()->index(1, 0));
        click(*window, "tumunuEkle");
        QCOMPARE(window->names().size(), 5);
        QCOMPARE(window->numbers().size(), 5);
        // The first two entries come from rows 0 and 1 in that order, so the grid's row 0 is AHMET
        // and row 1 is AYŞE.
        QCOMPARE(window->names().value(0), QStringLiteral("AHMET DEMİR"));
        QCOMPARE(window->numbers().value(0), QStringLiteral("05447778899"));
        QCOMPARE(window->names().value(1), QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(child<QLabel>(*window, "kisiSayisi")->text(), QStringLiteral("5"));

        // "Özel Ekle": the typed number; a cancelled or empty answer adds nothing.
        world.messages.inputs << QStringLiteral("05001234567");
        click(*window, "ozelEkle");
        QVERIFY(world.messages.shown.contains(QStringLiteral("Özel Ekle|Numarayı giriniz")));
        click(*window, "ozelEkle");
        world.messages.inputs << QString();
        click(*window, "ozelEkle");
        QCOMPARE(window->names().size(), 6);
        QCOMPARE(window->names().last(), QStringLiteral("Özel Numara"));
        QCOMPARE(window->numbers().last(), QStringLiteral("05001234567"));

        // "Sil" takes the selected entry from both lists, nothing without a selection.
        auto *list = child<QListWidget>(*window, "liste");
        // Without a selection, Sil must not fall back to some other row.
        list->clearSelection();
        click(*window, "sil");
        QCOMPARE(window->names().size(), 6);
        list->setCurrentRow(1);
        // Removing index 1, the first AYŞE, shifts the rest up, so index 1 now holds AHMET's
        // number from the "Tümünü Ekle" rows.
        click(*window, "sil");
        QCOMPARE(window->names().size(), 5);
        QCOMPARE(window->numbers().value(1), QStringLiteral("05447778899"));
        QCOMPARE(list->count(), 5);
        // After the shift, the special number that was at index 5 sits at index 4, and a double
        // click removes it.
        list->setCurrentRow(4);
        emit list->itemDoubleClicked(list->item(4));
        QCOMPARE(window->names().size(), 4);
        QVERIFY(!window->names().contains(QStringLiteral("Özel Numara")));
        click(*window, "tumunuSil");
        QVERIFY(window->names().isEmpty());
        QVERIFY(window->numbers().isEmpty());
        QCOMPARE(list->count(), 0);
        QCOMPARE(child<QLabel>(*window, "kisiSayisi")->text(), QStringLiteral("0"));
    }

    // One SMS: Enter is ignored, at most 160 characters, the counter shows what is left; a
    // ready message replaces the text.
    void messageBox()
    {
        open(BulkSms::Window::First, true, false);
        auto *message = child<QPlainTextEdit>(*window, "mesaj");
        auto *left = child<QLabel>(*window, "kalanKarakter");
        QCOMPARE(left->text(), QStringLiteral("160"));
        message->setFocus();
        QTest::keyClicks(message, QStringLiteral("Merhaba"));
        // Both Return and the keypad Enter are swallowed, so "Merhaba" keeps its 7 characters and
        // 160 - 7 = 153 are left.
        QTest::keyClick(message, Qt::Key_Return);
        QTest::keyClick(message, Qt::Key_Enter);
        QCOMPARE(message->toPlainText(), QStringLiteral("Merhaba"));
        QCOMPARE(left->text(), QStringLiteral("153"));
        // Typing 200 more stops at 160 in total, and the counter reaches zero.
        QTest::keyClicks(message, QString(200, QLatin1Char('x')));
        QCOMPARE(message->toPlainText().size(), 160);
        QCOMPARE(left->text(), QStringLiteral("0"));
        // Text inserted from code is capped as well, not only typed text.
        message->insertPlainText(QStringLiteral("fazla"));
        QCOMPARE(message->toPlainText().size(), 160);

        auto *ready = child<QComboBox>(*window, "hazirMesajlar");
        QCOMPARE(ready->count(), 1);
        // The only ready message is Bayram. Its 13-character text replaces what was typed, leaving
        // 160 - 13 = 147.
        emit ready->activated(0);
        QCOMPARE(message->toPlainText(), QStringLiteral("İyi bayramlar"));
        QCOMPARE(left->text(), QString::number(160 - 13));
    }

    // The first window with sms_tipi: the credit query to the many-sender interface, then the
    // send to the processing interface with the upper-case plain text, "9" before each number
    // and the chosen time; the job is logged and the dealer told.
    void firstWindowSendsAndLogs()
    {
        open(BulkSms::Window::First, true, true);
        // Answers are queued per path: a credit count for the contour query and an id for the
        // send.
        service->answer(Contour, QStringLiteral("10"));
        service->answer(Process, QStringLiteral("ID:4711"));
        addNumbers({"05321112233", "05334445566"});
        child<QDateEdit>(*window, "tarih")->setDate(QDate(2027, 3, 5));
        child<QTimeEdit>(*window, "saat")->setTime(QTime(9, 7));
        auto *message = child<QPlainTextEdit>(*window, "mesaj");
        message->setPlainText(QStringLiteral("Şişe geldi, iyi günler"));

        click(*window, "gonder");
        QCOMPARE(message->toPlainText(), QStringLiteral("SISE GELDI, IYI GUNLER"));
        // While the service works: no second send or credit query, a busy bar, the rest usable.
        QVERIFY(window->isBusy());
        QVERIFY(!child<QPushButton>(*window, "gonder")->isEnabled());
        QVERIFY(!child<QPushButton>(*window, "kalanKontor")->isEnabled());
        QVERIFY(child<QProgressBar>(*window, "mesgul")->isVisible());
        QVERIFY(child<QPushButton>(*window, "ekle")->isEnabled());
        // The client times out after 5000 ms, as set in open(), so 10000 ms leaves room for a
        // failure to surface.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);

        QCOMPARE(service->requestsTo(Contour).size(), 1);
        QCOMPARE(service->requestsTo(Process).size(), 1);
        const QByteArray body = service->requestsTo(Process).first().body;
        QVERIFY2(body.contains("<Mesgbody>SISE GELDI, IYI GUNLER</Mesgbody>"), body);
        // Each number gains a leading 9, so 05321112233 becomes 905321112233.
        QVERIFY2(body.contains("<Numbers>905321112233,905334445566</Numbers>"), body);
        // SDate is two-digit day, two-digit month, four-digit year, then hours, minutes and
        // seconds, taken from the date and time edits set above.
        QVERIFY2(body.contains("<SDate>05032027090700</SDate>"), body);
        QVERIFY(world.messages.shown.contains(QStringLiteral("Bilgi|Mesajınız Gönderildi")));
        // The logged id is the part after "ID:" in the process answer. The date column is compared
        // with DateText::shortDate of a fixed date, not with the chosen send time.
        QCOMPARE(jobs(),
                 QStringList{QStringLiteral("4711|") + DateText::shortDate(QDate(2026, 12, 15))});
        // The status box shows the raw answer, and the message box is emptied after a successful
        // send.
        QCOMPARE(window->status(), QStringLiteral("ID:4711"));
        QCOMPARE(message->toPlainText(), QString());
        QVERIFY(child<QPushButton>(*window, "gonder")->isEnabled());
        QVERIFY(!child<QProgressBar>(*window, "mesgul")->isVisible());
        screenshot(*window, QStringLiteral("toplu_sms_1"));
    }

    // Credits short of the list on a prepaid account refuse the send with the three counts;
    // on an account that is not prepaid it goes out.
    void prepaidCreditsRefuse()
    {
        // Both account types get the same five numbers and a credit of 3; only the prepaid one
        // must refuse.
        for (const bool prepaid : {true, false}) {
            // Each pass reopens the window with new settings, so the messages and requests of the
            // previous pass are cleared.
            open(BulkSms::Window::First, true, prepaid);
            world.messages.shown.clear();
            service->clearRequests();
            service->answer(Contour, QStringLiteral("3"));
            service->answer(Process, QStringLiteral("ID:12"));
            addNumbers({"05320000001", "05320000002", "05320000003", "05320000004", "05320000005"});
            child<QPlainTextEdit>(*window, "mesaj")->setPlainText(QStringLiteral("Kampanya"));
            click(*window, "gonder");
            QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
            if (prepaid) {
                // Credits 3 against a list of 5 means 5 - 3 = 2 must be taken off; the lines are
                // separated by carriage returns.
                QCOMPARE(world.messages.shown,
                         QStringList{QStringLiteral("Dikkat|Kontör Miktarınız=3\rListedeki Kişi "
                                                    "Sayısı=5\rListeden Çıkması Gereken Kişi "
                                                    "Sayısı=2")});
                QVERIFY(service->requestsTo(Process).isEmpty());
                QVERIFY(jobs().isEmpty());
                // The text is already upper-cased when the refusal comes, so folding happens
                // before the credit check.
                QCOMPARE(child<QPlainTextEdit>(*window, "mesaj")->toPlainText(),
                         QStringLiteral("KAMPANYA"));
            } else {
                QCOMPARE(service->requestsTo(Process).size(), 1);
                QCOMPARE(jobs().size(), 1);
            }
            window.reset();
            // Removes any job the pass logged, so the next pass and the next test start with an
            // empty log.
            Sql::exec(world.dm->db(), QStringLiteral("DELETE FROM giden_sms"));
        }
    }

    // An empty message is refused at once, nothing posted; an empty list does nothing.
    void emptyMessageOrList()
    {
        open(BulkSms::Window::First, false, false);
        addNumbers({"05321112233"});
        click(*window, "gonder");
        // The empty message is caught before any request, so the window never becomes busy.
        QCOMPARE(world.messages.shown, QStringList{QStringLiteral("Dikkat|Mesaj boş")});
        QVERIFY(!window->isBusy());
        click(*window, "tumunuSil");
        world.messages.shown.clear();
        child<QPlainTextEdit>(*window, "mesaj")->setPlainText(QStringLiteral("x"));
        click(*window, "gonder");
        // An empty list is a silent no-op, even when the message has text.
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(!window->isBusy());
        // A short wait gives any stray request time to reach the service before checking that none
        // did.
        QTest::qWait(50);
        QVERIFY(service->requests().isEmpty());
    }

    // A service error code: nothing logged, the translated text in the status box, the box
    // emptied (the service was reached).
    void serviceErrorIsShownNotLogged()
    {
        open(BulkSms::Window::First, false, false);
        // With sms_tipi off, the first window sends through the many-sender interface without a
        // credit query; WP:00 is an error code, not an id.
        service->answer(ManySender, QStringLiteral("WP:00"));
        addNumbers({"05321112233"});
        child<QPlainTextEdit>(*window, "mesaj")->setPlainText(QStringLiteral("Deneme"));
        click(*window, "gonder");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QVERIFY(service->requestsTo(Contour).isEmpty());
        QCOMPARE(service->requestsTo(ManySender).size(), 1);
        // Error codes are translated into text for the status box, and no message box is shown.
        QCOMPARE(window->status(), QStringLiteral("Hatalı Kullanıcı Adı yada Şifresi"));
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(jobs().isEmpty());
        // The box is emptied because the service did answer, unlike the unreachable case below.
        QCOMPARE(child<QPlainTextEdit>(*window, "mesaj")->toPlainText(), QString());
    }

    // A service that is not there: a warning, the text and the list kept, nothing logged, the
    // window usable again.
    void deadServiceWarns()
    {
        open(BulkSms::Window::First, true, true);
        // ManySender and Processing now point at a closed port, while Gateway still reaches the
        // fake service.
        window->client().setBaseAddress(SmsInterface::ManySender, deadAddress());
        window->client().setBaseAddress(SmsInterface::Processing, deadAddress());
        addNumbers({"05321112233"});
        child<QLabel>(*window, "durum")->setText(QStringLiteral("önceki"));
        child<QPlainTextEdit>(*window, "mesaj")->setPlainText(QStringLiteral("Deneme"));
        click(*window, "gonder");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QCOMPARE(world.messages.shown.size(), 1);
        QVERIFY2(world.messages.shown.first().startsWith(
                     QStringLiteral("Dikkat|Mesaj gönderilemedi.\n")),
                 qPrintable(world.messages.shown.first()));
        QVERIFY(jobs().isEmpty());
        // The text stays, upper-cased, and the list and the earlier status are untouched.
        QCOMPARE(child<QPlainTextEdit>(*window, "mesaj")->toPlainText(), QStringLiteral("DENEME"));
        QCOMPARE(window->numbers(), QStringList{QStringLiteral("05321112233")});
        QCOMPARE(window->status(), QStringLiteral("önceki"));
        QVERIFY(child<QPushButton>(*window, "gonder")->isEnabled());
        QVERIFY(child<QPushButton>(*window, "kalanKontor")->isEnabled());

        // The credit query fails on its own with its own warning, again with a fixed first line
        // before the error details.
        world.messages.shown.clear();
        click(*window, "kalanKontor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        QCOMPARE(world.messages.shown.size(), 1);
        QVERIFY(world.messages.shown.first().startsWith(
            QStringLiteral("Dikkat|Kontör sorgulanamadı.\n")));
    }

    // "Kalan Kontör" asks the interface the window and sms_tipi choose and shows the
    // translated answer.
    void creditQuery_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("smsType");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        // A credit count is shown as it is, while error codes are translated.
        QTest::newRow("first, sms_tipi") << false << true << Contour << "1500"
                                         << "1500";
        QTest::newRow("first, not sms_tipi") << false << false << Process << "WP:00"
                                             << "Hatalı Kullanıcı Adı yada Şifresi";
        QTest::newRow("second") << true << false << Gateway << "NKO"
                                << "Müşteri Tipi Kontörlü Değil";
    }
    void creditQuery()
    {
        QFETCH(bool, second);
        QFETCH(bool, smsType);
        QFETCH(QString, path);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        open(second ? BulkSms::Window::Second : BulkSms::Window::First, smsType, false);
        service->answer(path, answer);
        click(*window, "kalanKontor");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        // Exactly one request goes out, to the interface the row expects.
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().first().path, path);
        QCOMPARE(window->status(), shown);
    }

    // The second window: numbers as they are through the gateway; a click on "Karakter"
    // shows the last request with the password hidden, closing the window hides it.
    void secondWindowAndDiagnosticView()
    {
        open(BulkSms::Window::Second, false, false);
        // Two gateway answers are queued in order: the credit count first, then the send's id.
        service->answer(Gateway, QStringLiteral("100"));
        service->answer(Gateway, QStringLiteral("ID: 5150 "));
        addNumbers({"05321112233", "05334445566"});
        child<QPlainTextEdit>(*window, "mesaj")->setPlainText(QStringLiteral("Su geldi"));
        click(*window, "gonder");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 10000);
        // Both the credit query and the send go to the gateway.
        QCOMPARE(service->requestsTo(Gateway).size(), 2);
        const QByteArray body = service->requestsTo(Gateway).last().body;
        // Unlike in the first window, numbers keep their leading zero and get no 9.
        QVERIFY2(body.contains("<Numbers>05321112233,05334445566</Numbers>"), body);
        QVERIFY(world.messages.shown.contains(QStringLiteral("Bilgi|Mesajınız Gönderildi")));
        // The id is taken from "ID: 5150 " with the spaces dropped.
        QCOMPARE(jobs().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("5150"));

        auto *view = child<QPlainTextEdit>(*window, "sonIstek");
        QVERIFY(!view->isVisible());
        QTest::mouseClick(child<QLabel>(*window, "karakter"), Qt::LeftButton);
        QVERIFY(view->isVisible());
        QVERIFY(view->isReadOnly());
        QVERIFY(view->toPlainText().contains(QStringLiteral("<Action>0</Action>")));
        // The password from open() is masked with asterisks and never appears in the view.
        QVERIFY(view->toPlainText().contains(QStringLiteral("<PassWord>*")));
        QVERIFY(!view->toPlainText().contains(QStringLiteral("gizli")));
        screenshot(*window, QStringLiteral("toplu_sms_2"));
        // Closing hides the view again, so the reopened window starts with it hidden.
        window->close();
        window->show();
        QVERIFY(!view->isVisible());
    }

    // The toolbar opens the settings, the report window of the same interface and the about
    // box by their ids.
    void toolbarOpensItsWindows()
    {
        // A default service record is saved so the windows built in the loop find stored settings.
        SmsSettings::Service s;
        QVERIFY(SmsSettings(world.dm->db()).saveService(s));
        for (const auto &[kind, report] :
             {std::pair{BulkSms::Window::First, WindowId::SmsReport},
              std::pair{BulkSms::Window::Second, WindowId::SmsReportNew}}) {
            // A fresh registry per pass holds only the report window for this kind, which
            // createAll builds hidden.
            WindowRegistry registry;
            QWidget *opened = nullptr;
            registry.add(report, WindowRegistry::Placement::Hidden,
                         [&] { return opened = new QDialog; });
            registry.createAll(nullptr);
            // Owns the dialog the registry created, so each pass deletes its own.
            const std::unique_ptr<QWidget> owned(opened);
            BulkSmsWindow w(*world.dm, registry, kind);
            showActive(&w);
            // Each toolbar button carries the id of the window it opens.
            QCOMPARE(Openers::of(child<QToolButton>(w, "rapor")), int(report));
            QCOMPARE(Openers::of(child<QToolButton>(w, "ayarlar")), int(WindowId::Settings));
            QCOMPARE(Openers::of(child<QToolButton>(w, "hakkinda")), int(WindowId::About));
            QTest::mouseClick(child<QToolButton>(w, "rapor"), Qt::LeftButton);
            QVERIFY(opened->isVisible());
            QTest::mouseClick(child<QToolButton>(w, "kapat"), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
    }

    // The first window has no diagnostic view: its "Karakter" is only a caption.
    void firstWindowHasNoDiagnosticView()
    {
        open(BulkSms::Window::First, false, false);
        QTest::mouseClick(child<QLabel>(*window, "karakter"), Qt::LeftButton);
        QVERIFY(!child<QPlainTextEdit>(*window, "sonIstek")->isVisible());
    }

private:
    // Saves the settings before building the window, with sms_tipi stored as olderWindow. It then
    // routes all three interfaces to the fake service and sets a 5000 ms timeout that the 10000 ms
    // waits can outlast.
    void open(BulkSms::Window kind, bool smsType, bool prepaid)
    {
        SmsSettings::Service s;
        s.organizer = QStringLiteral("ZOZIR");
        s.channel = QStringLiteral("KANAL");
        s.user = QStringLiteral("bayi");
        s.password = QStringLiteral("gizli");
        s.olderWindow = smsType;
        s.prepaid = prepaid;
        QVERIFY(SmsSettings(world.dm->db()).saveService(s));
        window = std::make_unique<BulkSmsWindow>(*world.dm, windows, kind);
        for (SmsInterface i :
             {SmsInterface::Processing, SmsInterface::ManySender, SmsInterface::Gateway})
            window->client().setBaseAddress(i, service->address());
        window->client().setTimeout(5000);
        showActive(window.get());
    }
    void addNumbers(const QStringList &numbers)
    {
        for (const QString &n : numbers)
            window->addSpecial(n);
    }
    // A loopback port where nothing listens.
    QString deadAddress()
    {
        // Port 0 lets the system pick a free loopback port; closing the probe leaves it with
        // nothing listening, so connections to it are refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
    // Logged jobs as "id|date" strings, in sira_no order.
    QStringList jobs()
    {
        QStringList out;
        QSqlQuery q = Sql::exec(world.dm->db(),
                                QStringLiteral("SELECT id, tarih FROM giden_sms ORDER BY sira_no"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return out;
    }

    BlankWorld world;
    FakeKeyring keyring;
    WindowRegistry windows;
    std::unique_ptr<FakeSmsService> service;
    std::unique_ptr<BulkSmsWindow> window;
};

ZOZIR_TEST_MAIN(BulkSmsWindowTest)
#include "BulkSmsWindowTest.moc"
