/*
 * Checks DealerDetailsDialog, which edits the dealer details kept in the admin table. Before each
 * test, init saves a known DealerDetails record with a program title, so every dialog opens onto
 * those values. Tests edit boxes found by object name and close through "save", "cancel" or Esc,
 * then read back through Sql or DealerDetails::load. A QSignalSpy counts the saved signal, so a
 * close that stores nothing can be told apart from one that does.
 */
#include "invoices/DealerDetailsDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Obscure.h"
#include "data/Sql.h"
#include "invoices/DealerDetails.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace zozir;
using test::child;

class DealerDetailsDialogTest : public QObject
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
        DealerDetails d;
        d.firma = QStringLiteral("ÖZKARDEŞLER TÜP");
        d.yetkili = QStringLiteral("Ali Veli");
        d.telefon = QStringLiteral("02165550000");
        d.il = QStringLiteral("İSTANBUL");
        d.ilce = QStringLiteral("KADIKÖY");
        // The second argument is stored as prg_adi; the last test finds it as the list's second
        // title.
        d.save(dm->db(), QStringLiteral("Vuvizuv Izazo"));
    }
    void cleanup() { world.close(); }

    // Showing fills the boxes readable; Enter moves on; "&Kaydet" stores them (three
    // obscured), says so and closes; no title chosen leaves `prg_adi` alone.
    void showsEditsAndStores()
    {
        DealerDetailsDialog d(*dm);
        QSignalSpy saved(&d, &DealerDetailsDialog::saved);
        test::showActive(&d);
        QCOMPARE(child<QLabel>(d, "heading")->text(), QStringLiteral("Firma Bilgileri Kayıt"));
        auto *firma = child<QLineEdit>(d, "firma");
        QCOMPARE(firma->text(), QStringLiteral("ÖZKARDEŞLER TÜP"));
        QCOMPARE(child<QLineEdit>(d, "telefon")->text(), QStringLiteral("02165550000"));
        QCOMPARE(child<QLineEdit>(d, "ilce")->text(), QStringLiteral("KADIKÖY"));
        // Focus starts in the firma box.
        QCOMPARE(QApplication::focusWidget(), firma);
        test::screenshot(d, QStringLiteral("firma_bilgileri"));
        // Return moves focus to yetkili without storing or closing.
        QTest::keyClick(firma, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "yetkili"));
        QVERIFY(d.isVisible()); // Enter never stores

        firma->setText(QStringLiteral("ÇAMLICA SU"));
        child<QLineEdit>(d, "il")->setText(QStringLiteral("ANKARA"));
        // Saving emits saved once and hides the dialog.
        test::click(d, "save");
        QCOMPARE(saved.count(), 1);
        QVERIFY(!d.isVisible());
        const QSqlRecord r =
            Sql::row(dm->db(), QStringLiteral("SELECT bayi_adi, bayi_il, prg_adi FROM admin"));
        // bayi_adi is stored through Obscure::dealerHide, while bayi_il is stored plain; yetkili
        // was not edited and still reads back through load.
        QCOMPARE(r.value(0).toString(), Obscure::dealerHide(QStringLiteral("ÇAMLICA SU")));
        QCOMPARE(r.value(1).toString(), QStringLiteral("ANKARA"));
        // No title was chosen, so prg_adi keeps the value init saved.
        QCOMPARE(r.value(2).toString(), QStringLiteral("Vuvizuv Izazo"));
        QCOMPARE(DealerDetails::load(dm->db()).yetkili, QStringLiteral("Ali Veli"));
    }

    // "İ&ptal" and Esc close without storing.
    void cancelStoresNothing()
    {
        // Runs the same check once for each way of closing, each time with a fresh dialog over the
        // same stored record.
        for (bool escape : {false, true}) {
            DealerDetailsDialog d(*dm);
            QSignalSpy saved(&d, &DealerDetailsDialog::saved);
            test::showActive(&d);
            child<QLineEdit>(d, "firma")->setText(QStringLiteral("BAŞKA"));
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                test::click(d, "cancel");
            QVERIFY(!d.isVisible());
            QCOMPARE(saved.count(), 0);
            // The typed "BAŞKA" never reaches the database.
            QCOMPARE(DealerDetails::load(dm->db()).firma, QStringLiteral("ÖZKARDEŞLER TÜP"));
        }
    }

    // The title list hides until the corner caption is clicked and again at every showing;
    // a chosen title is stored with the details. The program's own title is stored as the
    // empty text every reader shows as that title.
    void hiddenProgramTitles()
    {
        DealerDetailsDialog d(*dm);
        test::showActive(&d);
        auto *list = child<QListWidget>(d, "programTitles");
        QVERIFY(!list->isVisible());
        // The corner caption has no text, so the list opens by clicking an empty spot.
        QVERIFY(child<QLabel>(d, "titleCorner")->text().isEmpty());
        QTest::mouseClick(child<QLabel>(d, "titleCorner"), Qt::LeftButton);
        QVERIFY(list->isVisible());
        // Two titles: the program's own title first, then the one init stored.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Zozir - Tüp & Su Abone Takip Programı"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Vuvizuv Izazo"));

        // Hiding the dialog and showing it again hides the list once more.
        d.hide();
        test::showActive(&d);
        QVERIFY(!list->isVisible());
        QTest::mouseClick(child<QLabel>(d, "titleCorner"), Qt::LeftButton);
        // Clicks the centre of item 0, the program's own title.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        test::click(d, "save");
        // Choosing the program's own title stores an empty prg_adi.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT prg_adi FROM admin")).toString(),
                 QString());
    }

private:
    test::BlankWorld world;
    // A reference to world's pointer, so it follows the Database that each open creates.
    std::unique_ptr<Database> &dm = world.dm;
};

ZOZIR_TEST_MAIN(DealerDetailsDialogTest)
#include "DealerDetailsDialogTest.moc"
