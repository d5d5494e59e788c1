/*
 * Tests the general settings page inside the program's settings dialog, opened in a full program
 * world so that "Tamam" can be checked against the database, the machine's settings and other open
 * windows. init fetches the dialog and its General page, replaces the page's folder chooser with a
 * counter, and resets the backup and USB machine values. Each test opens the dialog through
 * open(), changes named widgets, presses "Tamam" through tamam(), and reads back with setting()
 * for settings columns, gridFlag() for abone_grid and the Settings objects for machine values.
 * Some controls store at once and are checked without "Tamam".
 */
#include "shell/GeneralSettingsPage.h"
#include "FakeModem.h"
#include "ProgramWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "callerid/SerialModemDevice.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "sales/CallSaleWindow.h"
#include "shell/Rights.h"
#include "shell/SettingsDialog.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;

// "Ayarlar" with its "Genel Ayarlar" page inside the program's windows: what "Tamam" stores,
// refuses and makes the other windows do.
class GeneralSettingsPageTest : public QObject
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
        // The world opens the whole program, so the settings dialog and the other windows already
        // exist and are looked up by window id.
        QVERIFY(world.open(6, QStringLiteral("zozir-general-settings-test")));
        dialog = world.window<SettingsDialog>(WindowId::Settings);
        QVERIFY(dialog);
        page = qobject_cast<GeneralSettingsPage *>(dialog->page(SettingsDialog::Page::General));
        QVERIFY(page);
        // The chooser is swapped for one that only counts its calls and returns an empty path, so
        // no real folder dialog opens and a refused save can be seen to have asked for a folder.
        page->chooseFolder = [this](const QString &) {
            ++folderChooserOpened;
            return QString();
        };
        folderChooserOpened = 0;
        // Machine values outlive a test, since this init does not clear QSettings; they are set
        // back here to known values.
        Settings::backupName.setValue(QStringLiteral("bayi"));
        Settings::backupFolder.setValue(QStringLiteral("/yedek"));
        Settings::Devices::usbSource.setValue(QString());
    }
    void cleanup()
    {
        // The dialog belongs to the world; it is hidden before the world closes, and the pointers
        // are dropped so no test sees a stale one.
        if (dialog)
            dialog->hide();
        world.close();
        dialog = nullptr;
        page = nullptr;
    }

    // Each page is shown exactly when the logged-in user holds its right.
    void pagesFollowTheRights_data()
    {
        // Each row lists the rights columns to grant; every other page's right is switched off.
        QTest::addColumn<QStringList>("granted");
        QTest::newRow("hepsi") << QStringList{"genel_ayar", "yetki"};
        QTest::newRow("genel ayar yok") << QStringList{"yetki"};
        QTest::newRow("yalnız genel ayar") << QStringList{"genel_ayar"};
        QTest::newRow("hiçbiri") << QStringList{};
    }
    void pagesFollowTheRights()
    {
        QFETCH(QStringList, granted);
        QStringList cleared;
        // One UPDATE sets every page's right column from pageTable to '0'; the granted names are
        // then used directly as column names.
        for (const auto &p : SettingsDialog::pageTable())
            cleared << Rights::column(p.right) + QStringLiteral(" = '0'");
        Sql::exec(world.dm->db(), QStringLiteral("UPDATE kullanicilar SET ") + cleared.join(u", "));
        for (const QString &r : granted)
            Sql::exec(world.dm->db(), QStringLiteral("UPDATE kullanicilar SET %1 = '1'").arg(r));
        // reload makes the session read the changed rights before the dialog is opened.
        world.session->reload();
        open();
        QTabWidget *tabs = dialog->pages();
        for (int i = 0; i < tabs->count(); ++i) {
            // Tabs are matched to page entries by caption, so a tab with no entry fails the test.
            const auto it = std::find_if(
                SettingsDialog::pageTable().begin(), SettingsDialog::pageTable().end(),
                [&](const auto &p) { return tabs->tabText(i) == QString::fromUtf8(p.caption); });
            QVERIFY(it != SettingsDialog::pageTable().end());
            QCOMPARE(tabs->isTabVisible(i), granted.contains(Rights::column(it->right)));
        }
        // With no right granted every tab is hidden, so the current tab is only checked when
        // something was granted.
        if (!granted.isEmpty())
            QVERIFY(tabs->isTabVisible(tabs->currentIndex()));
    }

    void backupBoxDecidesTheMachineValues()
    {
        open();
        // Not ticked: the backup program is given nothing.
        box("yedekAl")->setChecked(false);
        // Unticked, saving clears both machine values, leaving the backup program nothing.
        tamam();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(Settings::backupName.value(), QString());
        QCOMPARE(Settings::backupFolder.value(), QString());

        // Ticked without a folder: refused, the chooser opened, the window stays, nothing stored.
        open();
        box("yedekAl")->setChecked(true);
        edit("yedekAdi")->setText(QStringLiteral("bayi"));
        box("goster_kat")->setChecked(false);
        tamam();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen yedek alınacak klasörü seçiniz.")});
        QCOMPARE(folderChooserOpened, 1);
        QVERIFY(dialog->isVisible());
        // "yedek" keeps the 'False' from the previous save and kat stays 'True' though its box was
        // cleared: a refused save writes neither the settings row nor the grid flags.
        QCOMPARE(setting("yedek"), QStringLiteral("False"));
        QCOMPARE(gridFlag("kat"), QStringLiteral("True"));
        QCOMPARE(Settings::backupFolder.value(), QString());

        // The chooser now returns a folder, which "gozat" copies into the folder box.
        page->chooseFolder = [](const QString &) { return QStringLiteral("/mnt/yedek"); };
        test::click(*page, "gozat");
        QCOMPARE(edit("yedekKlasoru")->text(), QStringLiteral("/mnt/yedek"));
        tamam();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(setting("yedek"), QStringLiteral("True"));
        QCOMPARE(Settings::backupName.value(), QStringLiteral("bayi"));
        QCOMPARE(Settings::backupFolder.value(), QStringLiteral("/mnt/yedek"));
        // Read again at the next opening.
        Settings::backupName.setValue(QStringLiteral("yeni"));
        open();
        QCOMPARE(edit("yedekAdi")->text(), QStringLiteral("yeni"));
    }

    void numbersAreCheckedBeforeAnythingIsStored()
    {
        open();
        // The font size box takes digits only; an empty one becomes 10.
        edit("yaziBoyutu")->clear();
        // The typed "1a4" is expected to keep only "14".
        QTest::keyClicks(edit("yaziBoyutu"), QStringLiteral("1a4"));
        QCOMPARE(edit("yaziBoyutu")->text(), QStringLiteral("14"));
        // An empty font size is accepted, while the quantity must be a whole number from 1 to
        // 100.000; the refusal leaves "alinan" at 'True' although its box was cleared.
        edit("yaziBoyutu")->clear();
        edit("miktar")->setText(QStringLiteral("iki"));
        box("alinanaAt")->setChecked(false);
        tamam();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Hızlı satış miktarı 1 ile 100.000 arasında "
                                            "bir tam sayı olmalıdır.")});
        QVERIFY(dialog->isVisible());
        // Focus is sent to the rejected field.
        QCOMPARE(page->focusWidget(), edit("miktar"));
        QCOMPARE(setting("alinan"), QStringLiteral("True"));

        edit("miktar")->setText(QStringLiteral("3"));
        tamam();
        QVERIFY(!dialog->isVisible());
        // The empty font box was saved as 10 and written back into the box.
        QCOMPARE(setting("font"), QStringLiteral("10"));
        QCOMPARE(setting("miktar"), QStringLiteral("3"));
        QCOMPARE(setting("alinan"), QStringLiteral("False"));
        QCOMPARE(edit("yaziBoyutu")->text(), QStringLiteral("10"));
    }

    // The information window flag has its writer: "1" ticked, "0" not, and reads back.
    void infoWindowFlagRoundTrip()
    {
        // Both values are written in turn, so each round proves a change whatever the starting
        // value: "1" for ticked, "0" for not.
        for (bool ticked : {false, true}) {
            open();
            box("bilgiEkrani")->setChecked(ticked);
            tamam();
            QCOMPARE(setting("adi"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
            open();
            QCOMPARE(box("bilgiEkrani")->isChecked(), ticked);
            dialog->hide();
        }
    }

    // The card for other seats' calls is this machine's choice: off until chosen on a file
    // database, stored in this machine's settings, read back at the next opening.
    void otherSeatCardsIsThisMachinesChoice()
    {
        // The key is removed before and after because it lives in this machine's QSettings, which
        // init does not clear.
        QSettings().remove(Settings::Calls::otherSeatCards.key());
        open();
        QVERIFY(!box("digerKoltukKarti")->isChecked());
        QCOMPARE(box("digerKoltukKarti")->text(),
                 QStringLiteral("Diğer bilgisayarlara gelen aramalarda arayan kartını aç"));
        for (bool ticked : {true, false}) {
            open();
            box("digerKoltukKarti")->setChecked(ticked);
            tamam();
            QCOMPARE(Settings::Calls::otherSeatCards.value(), ticked);
            open();
            QCOMPARE(box("digerKoltukKarti")->isChecked(), ticked);
            dialog->hide();
        }
        QSettings().remove(Settings::Calls::otherSeatCards.key());
    }

    // The columns chosen are stored and both subscriber lists show exactly those after "Tamam".
    void gridColumnsFollowAfterTamam()
    {
        open();
        box("goster_kat")->setChecked(false);
        box("goster_telefon")->setChecked(false);
        tamam();
        QCOMPARE(gridFlag("kat"), QStringLiteral("False"));
        QCOMPARE(gridFlag("telefon"), QStringLiteral("False"));
        QCOMPARE(gridFlag("mahalle"), QStringLiteral("True"));

        auto *record = world.window<SubscriberRecordWindow>(WindowId::SubscriberRecord);
        auto *desk = world.window<CallSaleWindow>(WindowId::CallSale);
        QVERIFY(record && desk);
        for (QTableView *list :
             {child<QTableView>(*record, "list"), child<QTableView>(*desk, "aboneListesi")}) {
            // col gives the position in Schema::gridColumns, which the check takes as the view's
            // column order in both windows.
            QVERIFY(list->isColumnHidden(col("kat")));
            QVERIFY(list->isColumnHidden(col("telefon")));
            QVERIFY(!list->isColumnHidden(col("mahalle")));
        }

        // Turning a column back on is followed by both lists as well.
        open();
        box("goster_kat")->setChecked(true);
        tamam();
        QVERIFY(!child<QTableView>(*record, "list")->isColumnHidden(col("kat")));
        QVERIFY(!child<QTableView>(*desk, "aboneListesi")->isColumnHidden(col("kat")));
    }

    // "Tamam" starts the devices again: with the modem's "Durum" off the modem stays closed;
    // on, it is opened on the port typed.
    void tamamRestartsTheDevices()
    {
        test::FakeModem modem;
        // The fake modem offers a port path the page can open.
        QVERIFY(!modem.slavePath().isEmpty());
        open();
        QVERIFY(box("modemDurum")->isChecked() == false);
        edit("modemPort")->clear();
        QTest::keyClicks(edit("modemPort"), modem.slavePath());
        // The port is typed while "Durum" is off, shown as "Kapalı".
        QCOMPARE(box("modemDurum")->text(), QStringLiteral("Kapalı"));
        tamam();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(world.dm->modemRow().value(QStringLiteral("port")).toString(), modem.slavePath());
        QCOMPARE(world.host->modem(), nullptr);
        // A short wait gives a wrongly opened modem time to send something; nothing must arrive.
        QTest::qWait(200);
        QVERIFY(modem.received().isEmpty());

        open();
        // Clicking "Durum" writes durum '1' straight away, before any "Tamam".
        QTest::mouseClick(box("modemDurum"), Qt::LeftButton);
        QCOMPARE(box("modemDurum")->text(), QStringLiteral("Açık"));
        QCOMPARE(world.dm->modemRow().value(QStringLiteral("durum")).toString(),
                 QStringLiteral("1")); // at once
        // Typing a port again clears the box; leaving the window keeps the port, switched off.
        QTest::keyClicks(edit("modemPort"), QStringLiteral("x"));
        // Editing the port unticks the box; rejecting the dialog keeps the edited port but stores
        // durum '0'.
        QVERIFY(!box("modemDurum")->isChecked());
        dialog->reject();
        QCOMPARE(world.dm->modemRow().value(QStringLiteral("durum")).toString(),
                 QStringLiteral("0"));
        QCOMPARE(world.dm->modemRow().value(QStringLiteral("port")).toString(),
                 modem.slavePath() + QStringLiteral("x"));

        // With the right port and "Durum" on, "Tamam" opens the modem, and the fake must see
        // caller id switched on within five seconds.
        open();
        edit("modemPort")->setText(modem.slavePath());
        QTest::mouseClick(box("modemDurum"), Qt::LeftButton);
        tamam();
        QVERIFY(world.host->modem());
        QVERIFY(QTest::qWaitFor([&] { return modem.callerIdOn(); }, 5000));
        QVERIFY(world.messages.shown.isEmpty());
    }

    void printerNoLongerInstalledShowsNone()
    {
        // A printer name that is not installed is neither selected nor added; the box shows its
        // placeholder.
        Sql::exec(world.dm->db(),
                  QStringLiteral("UPDATE admin SET sf_yazici = 'Kaldırılan Yazıcı'"));
        open();
        auto *printers = child<QComboBox>(*page, "yazici");
        QCOMPARE(printers->currentIndex(), -1);
        QCOMPARE(printers->placeholderText(), QStringLiteral("Yazıcı Seçin"));
        QCOMPARE(printers->findText(QStringLiteral("Kaldırılan Yazıcı")), -1);
    }

    void microphoneAsksAndLevelStoresAtOnce()
    {
        open();
        box("mikrofon")->setChecked(false);
        // answers queues the replies the fake message box gives; false declines the warning, so
        // the tick is undone.
        world.messages.answers = {false};
        QTest::mouseClick(box("mikrofon"), Qt::LeftButton);
        QVERIFY(!box("mikrofon")->isChecked());
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral(
                     "Dikkat|Eğer Usb cihaz kullanıyorsanız bu seçeneği işaretlemeyiniz.\n"
                     " Bu seçenek eski tip cihazlar içindir. Emin misiniz ?")});
        world.messages.answers = {true};
        QTest::mouseClick(box("mikrofon"), Qt::LeftButton);
        QVERIFY(box("mikrofon")->isChecked());

        // The slider signals and stores cid_seviye without "Tamam".
        QSignalSpy level(page, &GeneralSettingsPage::microphoneLevelChanged);
        child<QSlider>(*page, "seviye")->setValue(73);
        QCOMPARE(level.size(), 1);
        QCOMPARE(level.at(0).at(0).toInt(), 73);
        QCOMPARE(setting("cid_seviye"), QStringLiteral("73"));
    }

    void usbStateLabel()
    {
        auto *label = child<QLabel>(*page, "usbDurumu");
        open();
        // With usbSource empty the label stays hidden.
        QVERIFY(label->isHidden()); // nothing configured, nothing said
        dialog->hide();
        Settings::Devices::usbSource.setValue(QStringLiteral("/dev/ttyACM9"));
        for (bool running : {true, false}) {
            // usbRunning is replaced each round so both states are shown: black text when running,
            // red when not.
            page->usbRunning = [running] { return running; };
            open();
            QVERIFY(!label->isHidden());
            QCOMPARE(label->text(), running ? QStringLiteral("USB Servis Çalışıyor.")
                                            : QStringLiteral("USB Servis Çalışmıyor."));
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     running ? QColor(Qt::black) : QColor(Qt::red));
            dialog->hide();
        }
    }

    void enterMovesToTheNextField()
    {
        open();
        edit("miktar")->setFocus();
        // Return in "miktar" must not reach the dialog's default button; the dialog stays open and
        // focus moves on.
        QTest::keyClick(edit("miktar"), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QComboBox>(*page, "odemeYeri"));
    }

    void numberingStoresAtOnce()
    {
        open();
        // The radio buttons write abone_no on click: "1" for elIleVer, "0" for otomatikAl.
        QTest::mouseClick(child<QRadioButton>(*page, "elIleVer"), Qt::LeftButton);
        QCOMPARE(setting("abone_no"), QStringLiteral("1"));
        QTest::mouseClick(child<QRadioButton>(*page, "otomatikAl"), Qt::LeftButton);
        QCOMPARE(setting("abone_no"), QStringLiteral("0"));
    }

    // " Göster": the latest caller's card over the settings window, one at a time.
    void showInfoOpensTheLatestCallersCard()
    {
        // With "adi" at '0' an incoming call opens no card by itself, so any card found later came
        // from "bilgiGoster".
        world.dm->setSetting(QStringLiteral("adi"), QStringLiteral("0")); // no card by itself
        // receive is expected to hand back an empty list for this call.
        QVERIFY(world.host
                    ->receive({DeviceCall::Kind::MultiLine, QStringLiteral("05321112233"),
                               QStringLiteral("1"), QStringLiteral("12/15 10:30")})
                    .isEmpty());
        auto *cards =
            child<CallerCards>(*world.window<CallSaleWindow>(WindowId::CallSale), "callerCards");
        QCOMPARE(cards->newest(), nullptr);
        open();
        test::click(*page, "bilgiGoster");
        CallerCardWindow *card = cards->newest();
        QVERIFY(card);
        QVERIFY(card->isVisible());
        QCOMPARE(card->windowModality(), Qt::ApplicationModal);
        // A second click does not stack a second card.
        test::click(*page, "bilgiGoster");
        QCOMPARE(cards->openCards().size(), 1);
        // Closed so the modal card does not outlive the test.
        card->close();
    }

    // The order texts of the open windows take the new size.
    void orderFontIsApplied()
    {
        open();
        edit("yaziBoyutu")->setText(QStringLiteral("15"));
        tamam();
        auto *desk = world.window<CallSaleWindow>(WindowId::CallSale);
        // marked proves the loop met at least one order label; otherwise the test would pass with
        // none.
        int marked = 0;
        for (QLabel *l : desk->findChildren<QLabel *>())
            if (l->property("siparisYazisi").toBool()) {
                ++marked;
                QCOMPARE(l->font().pointSize(), 15);
            }
        QVERIFY(marked > 0);
    }

private:
    void open()
    {
        // Messages are cleared at each opening so comparisons see only what followed it.
        world.messages.shown.clear();
        test::showActive(dialog);
        QTabWidget *tabs = dialog->pages();
        // The general tab may be hidden when its right is withheld, so it is only made current
        // when visible.
        if (tabs->isTabVisible(tabs->indexOf(page)))
            tabs->setCurrentWidget(page);
    }
    void tamam() { test::click(*page, "tamam"); }
    QCheckBox *box(const char *name) { return child<QCheckBox>(*page, name); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(*page, name); }
    QString setting(const char *column)
    {
        // Reads one settings column through Database::setting, as text.
        return world.dm->setting(QLatin1String(column)).toString();
    }
    QString gridFlag(const char *column)
    {
        // abone_grid is read with a plain SELECT, and scalar takes its first row.
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT %1 FROM abone_grid").arg(QLatin1String(column)))
            .toString();
    }
    static int col(const char *column)
    {
        // -1 when the column is not in the grid list.
        return int(Schema::gridColumns().indexOf(QLatin1String(column)));
    }

    // The full program on a database of its own for this test: windows, session, devices and fake
    // messages.
    test::ProgramWorld world;
    SettingsDialog *dialog = nullptr;
    GeneralSettingsPage *page = nullptr;
    int folderChooserOpened = 0;
};

// Expands to the test program's main for this class.
ZOZIR_TEST_MAIN(GeneralSettingsPageTest)
#include "GeneralSettingsPageTest.moc"
