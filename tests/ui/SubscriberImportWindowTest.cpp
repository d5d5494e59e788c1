/*
 * Tests the subscriber import window in two ways: opened from the record window's menu, and built
 * directly. init opens a demo world, registers a factory for the import window and lets the
 * registry create it hidden. It then builds and shows the record window with that registry and a
 * listing, so the menu item can reach the existing window. The first test writes a CSV, queues its
 * checks on a zero timer, then fires the menu item. It then checks the register's count label, the
 * stored rows, the neighbourhood question and the rejected-rows file. The second test loads a file
 * with a bad amount in all-or-none mode. cleanup tears down in reverse order of creation.
 */
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Sql.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberImportWindow.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberListing.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QtTest>

using namespace zozir;
using test::child;

// "Abone Aktar" from the record window's menu: a file loaded, its columns mapped, the
// subscribers in the register's list.
class SubscriberImportWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // With an organization name set, settings go to their own area and not to the program's.
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QVERIFY(world.open(30));
        windows = std::make_unique<WindowRegistry>();
        // The lambda only reads the world when createAll calls it, which is after the world is
        // open.
        windows->add(WindowId::SubscriberImport, WindowRegistry::Placement::Hidden, [this] {
            return new SubscriberImportWindow(*world.dm, *world.session);
        });
        // The import window exists before the record window is built, so the menu command finds it
        // through the registry.
        windows->createAll(nullptr);
        record = std::make_unique<SubscriberRecordWindow>(*world.dm, *world.session, *windows,
                                                          listing);
        record->show();
        // Waiting until the window is exposed makes its menu and count label live before the test
        // uses them.
        QVERIFY(QTest::qWaitForWindowExposed(record.get()));
    }
    void cleanup()
    {
        // The record window goes first, before the registry and world it was built with.
        record.reset();
        windows.reset();
        world.close();
    }

    void importFromTheRegister()
    {
        // The file is placed in the world's directory, and the rejected rows are later written
        // beside it as yeni.hatalar.csv.
        const QString csv = world.dir->filePath(QStringLiteral("yeni.csv"));
        {
            // The inner scope closes the file before the import reads it.
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Windows-1254, as an older spreadsheet saves it; one phone already in the file.
            f.write("Ad\xfd;Soyad\xfd;Cep;Not;Mahalle\r\n"
                    "\xdei\xfe" "li;Do\xf0" "an;0532 900 00 01;x;Yal\xfd Mahallesi\r\n"
                    "Ece;Kaya;0532 900 00 02;y;yeni mahalle\r\n"
                    "Can;Er;0532 900 00 01;z;\r\n");
        }
        auto *count = child<QLabel>(*record, "aboneSayisi");
        // Takes the number after the colon, for example "Abone Sayısı : 12" gives 12.
        const int before = count->text().section(QLatin1Char(':'), 1).trimmed().toInt();
        QVERIFY(before > 0);
        world.messages.answers = {true}; // the new neighbourhood goes into its list
        // The cast proves the registry holds a SubscriberImportWindow; null would fail the next
        // check.
        auto *import = qobject_cast<SubscriberImportWindow *>(
            windows->window(WindowId::SubscriberImport));
        QVERIFY(import);
        bool driven = false;
        // The checks are queued on a zero timer before the menu item fires. driven, checked once
        // trigger returns, shows they ran inside that call.
        QTimer::singleShot(0, import, [&] {
            driven = true;
            QVERIFY(import->isVisible());
            QCOMPARE(import->windowTitle(), QStringLiteral("Abone Aktar"));
            QVERIFY(import->loadFile(csv));
            auto *preview = child<QTableWidget>(*import, "onizleme");
            QCOMPARE(preview->horizontalHeaderItem(0)->text(), QStringLiteral("Adı"));
            QCOMPARE(preview->item(1, 0)->text(), QStringLiteral("Şişli"));
            // The line count is 3: the heading row is not counted.
            QCOMPARE(child<QLabel>(*import, "bilgi")->text(),
                     QStringLiteral("Kodlama: Windows-1254   Ayırıcı: \";\"   Satır: 3"));
            // Guessed from the headings but for "Not": chosen in its box.
            QCOMPARE(import->mapping(), (QStringList{"adi", "soyadi", "cep_tel", "", "mahalle"}));
            // The boxes are numbered from 1: alan4 is the fourth column's ("Not") box, which the
            // test maps to aciklama. The stored note "x" proves it.
            auto *note = child<QComboBox>(*import, "alan4");
            note->setCurrentIndex(note->findData(QStringLiteral("aciklama")));
            test::click(*import, "aktar");
            // The import finishes asynchronously, so QTRY polls until running() is false.
            QTRY_VERIFY(!import->running());
            QCOMPARE(child<QProgressBar>(*import, "ilerleme")->value(),
                     child<QProgressBar>(*import, "ilerleme")->maximum());
            QVERIFY(child<QPlainTextEdit>(*import, "sonuc")
                        ->toPlainText()
                        .contains(QStringLiteral("4. satır: 05329000001 telefonu dosyanın 2. "
                                                 "satırında da var.")));
            import->close();
        });
        // The action is found by its visible text in the record window's menu, named "menu".
        QAction *menuItem = nullptr;
        for (QAction *a : record->findChild<QMenu *>(QStringLiteral("menu"))->actions())
            if (a->text() == QStringLiteral("Abone Aktar..."))
                menuItem = a;
        QVERIFY(menuItem);
        menuItem->trigger();
        QVERIFY(driven);

        // Three rows were read and one was rejected for its repeated phone, so the count grows by
        // 2.
        QCOMPARE(count->text(), QStringLiteral("Abone Sayısı : %1").arg(before + 2));
        // The row is stored upper-cased, with its phone in digits only and the "Not" column in
        // aciklama.
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT COUNT(*) FROM abone WHERE adi = 'ŞİŞLİ' AND "
                                            "soyadi = 'DOĞAN' AND cep_tel = '05329000001' AND "
                                            "aciklama = 'x'"))
                     .toInt(),
                 1);
        // The fake keeps each message as "title|text". Only those titled "Yeni Kayıtlar" are kept,
        // and the failure text lists every message.
        const QString asked = world.messages.shown.filter(QStringLiteral("Yeni Kayıtlar|")).join(
            QString());
        QVERIFY2(asked.contains(QStringLiteral("Mahalle listesinde olmayanlar: Yalı Mahallesi")),
                 qPrintable(world.messages.shown.join(QLatin1Char('\n'))));
        // After the yes answer, the unknown neighbourhood is added to the mahalle table exactly
        // once.
        QCOMPARE(Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM mahalle "
                                                            "WHERE mahalle_adi = 'Yalı Mahallesi'"))
                     .toInt(),
                 1);
        // A known neighbourhood in other letters is written as its list has it.
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT mahalle FROM abone WHERE adi = 'ECE'"))
                     .toString(),
                 QStringLiteral("YENİ MAHALLE"));
        // The closing summary is the last message shown: 2 imported, 1 rejected for a known phone.
        QVERIFY(world.messages.shown.last().startsWith(
            QStringLiteral("Abone Aktar|2 abone aktarıldı.\n1 satır, telefonu kayıtlı")));
        // The row left out, with its reason, beside the file.
        QFile rejected(world.dir->filePath(QStringLiteral("yeni.hatalar.csv")));
        QVERIFY(rejected.open(QIODevice::ReadOnly));
        // Each rejected line holds its file line number, its original fields (the empty Mahalle
        // included), then the reason. It is read back as UTF-8.
        QVERIFY(QString::fromUtf8(rejected.readAll())
                    .contains(QStringLiteral("4;Can;Er;0532 900 00 01;z;;05329000001 telefonu")));
    }

    // A bad row and the dealer's choice of all or none: nothing is stored, the row is told.
    void allOrNoneStoresNothing()
    {
        const QString csv = world.dir->filePath(QStringLiteral("bozuk.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is comma-separated, and "on lira" in Bakiye cannot be read as an amount.
            f.write("Adı,Bakiye\nAli,10\nVeli,on lira\n");
        }
        const int count = Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM abone"))
                              .toInt();
        // Built directly, not through the registry, with no record window involved.
        SubscriberImportWindow w(*world.dm, *world.session);
        w.show();
        QVERIFY(w.loadFile(csv));
        // Unchecked means all or none: one bad row must stop every row.
        child<QCheckBox>(w, "iyileriAktar")->setChecked(false);
        // Both headings are guessed: "Bakiye" maps to sonbakiye.
        QCOMPARE(w.mapping(), (QStringList{"adi", "sonbakiye"}));
        test::click(w, "aktar");
        QTRY_VERIFY(!w.running());
        // Ali's valid row is not stored either; the count is unchanged.
        QCOMPARE(Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM abone")).toInt(),
                 count);
        QCOMPARE(child<QPlainTextEdit>(w, "sonuc")->toPlainText(),
                 QStringLiteral("3. satır: Açılış bakiyesi okunamadı: on lira. Geçerli bir tutar "
                                "giriniz."));
        QVERIFY(world.messages.shown.last().startsWith(
            QStringLiteral("Uyarı|1 satır hatalı olduğu için hiçbir abone aktarılmadı.")));
    }

private:
    test::DemoWorld world;
    std::unique_ptr<WindowRegistry> windows;
    SubscriberListing listing;
    std::unique_ptr<SubscriberRecordWindow> record;
};

ZOZIR_TEST_MAIN(SubscriberImportWindowTest)
#include "SubscriberImportWindowTest.moc"
