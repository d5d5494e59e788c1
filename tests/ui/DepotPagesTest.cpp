#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"
#include "stock/DepotsPage.h"
#include "stock/TransferLogPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;

namespace {
// The product names are bound as parameters in init and reused in the checks, so the seeded rows
// and the expected texts cannot drift apart.
const QString Tube = QStringLiteral("12 Kg Tüp");
const QString Water = QStringLiteral("19 Lt Su");
} // namespace

class DepotPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, and the organization name decides where
    // QSettings keeps its values, so clearing QSettings below only touches this test's store.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        QVERIFY(world.open());
        // The session is built on the database opened just before, so it has to come after
        // world.open.
        session = std::make_unique<Session>(*world.dm);
        // Seed: the tube starts at 100 in stock and the water at 50; the stock checks below
        // subtract from these numbers.
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, barkod, birim, stok_durumu) VALUES "
                            "(?, '8690001', 'Adet', 100), (?, '8690002', 'Damacana', 50)"),
             {Tube, Water});
        // Only rows with odeme_yeri 'True' are expected in the account box; 'Kasa' is 'False' and
        // is the row that must stay out of it.
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, odeme_yeri) VALUES "
                            "('Dükkan', 'True'), ('Araç 2', 'True'), ('Araç 1', 'True'), "
                            "('Kasa', 'False')"));
        // Araç 1 starts with 20 tubes and no water, so its list has one row until water is loaded.
        exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, birim, "
                            "stok_durumu) VALUES ('Araç 1', ?, '8690001', 'Adet', 20)"),
             {Tube});
        // The stand-in report program: it notes the report names it is started with.
        QVERIFY(reportProgram.install());
    }
    void cleanup()
    {
        // The session is released before the database it was built on is closed.
        session.reset();
        world.close();
        reportProgram.remove();
        QSettings().clear();
    }

    // A load from the central depot and an unload into a vehicle through the buttons; each
    // panel names the product of its list's current row, and the lists follow the move.
    void loadAndUnloadThroughTheButtons()
    {
        DepotsPage page(*world.dm, *session);
        QSignalSpy changed(&page, &DepotsPage::stockChanged);
        test::showActive(&page);
        auto *account = child<QComboBox>(page, "account");
        // Accounts are expected in name order, so 'Araç 1' comes before 'Araç 2' and 'Dükkan'.
        QCOMPARE(account->currentText(), QStringLiteral("Araç 1")); // the first, preselected
        auto *central = child<QTableView>(page, "centralList");
        // One row per product in urunler.
        QCOMPARE(central->model()->rowCount(), 2);
        QCOMPARE(central->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Stok"));
        QCOMPARE(child<QLabel>(page, "loadProduct")->text(), Tube);
        // Moving the current row is enough to retarget the load panel; no click is needed.
        central->setCurrentIndex(central->model()->index(1, 0));
        QCOMPARE(child<QLabel>(page, "loadProduct")->text(), Water);

        auto *quantity = child<QLineEdit>(page, "loadQuantity");
        // The quantity box is expected to drop the letter, comma and minus and keep only the
        // digit.
        QTest::keyClicks(quantity, QStringLiteral("a5,-"));
        QCOMPARE(quantity->text(), QStringLiteral("5")); // digits only
        test::click(page, "load");
        QVERIFY2(world.messages.shown.isEmpty(), qPrintable(world.messages.shown.join('\n')));
        // Loading 5 of the 50 leaves 45 centrally and puts 5 on Araç 1.
        QCOMPARE(stock(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"), Water),
                 45.0);
        QCOMPARE(accountStock(QStringLiteral("Araç 1"), Water), 5.0);
        QCOMPARE(quantity->text(), QString());
        // The spy counts one stockChanged per successful move; the refused move further down must
        // not raise it.
        QCOMPARE(changed.count(), 1);
        auto *right = child<QTableView>(page, "accountList");
        // Araç 1 now holds tubes and water, two rows, with the water in row 1.
        QCOMPARE(right->model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(page, "loadProduct")->text(), Water); // still on its row

        // Back from the account into "Araç 2", shown on "Araçlar".
        right->setCurrentIndex(right->model()->index(1, 0));
        QCOMPARE(child<QLabel>(page, "unloadProduct")->text(), Water);
        // The unload goes from the chosen account's row into the vehicle picked on tab 1 of
        // "sources".
        child<QTabWidget>(page, "sources")->setCurrentIndex(1);
        child<QComboBox>(page, "vehicle")->setCurrentText(QStringLiteral("Araç 2"));
        QTest::keyClicks(child<QLineEdit>(page, "unloadQuantity"), QStringLiteral("2"));
        test::click(page, "unload");
        QVERIFY2(world.messages.shown.isEmpty(), qPrintable(world.messages.shown.join('\n')));
        // Unloading 2 of the 5 leaves 3 on Araç 1 and 2 on Araç 2, whose vehicle list then holds
        // just the water row.
        QCOMPARE(accountStock(QStringLiteral("Araç 1"), Water), 3.0);
        QCOMPARE(accountStock(QStringLiteral("Araç 2"), Water), 2.0);
        QCOMPARE(child<QTableView>(page, "vehicleList")->model()->rowCount(), 1);
        QCOMPARE(child<QLineEdit>(page, "unloadQuantity")->text(), QString());
        QCOMPARE(changed.count(), 2);
        // Each successful move writes one depo_aktarim row.
        QCOMPARE(count("SELECT COUNT(*) FROM depo_aktarim"), 2);

        // The vehicle as its own destination is refused; the typed quantity stays.
        child<QComboBox>(page, "vehicle")->setCurrentText(QStringLiteral("Araç 1"));
        // After the vehicle change the test expects the load panel back on the first product.
        QCOMPARE(child<QLabel>(page, "loadProduct")->text(), Tube);
        QTest::keyClicks(quantity, QStringLiteral("1"));
        test::click(page, "load");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Araç ve depo yeri aynı lütfen kontrol ediniz")});
        QCOMPARE(accountStock(QStringLiteral("Araç 1"), Tube), 20.0);
        QCOMPARE(count("SELECT COUNT(*) FROM depo_aktarim"), 2);
        QCOMPARE(quantity->text(), QStringLiteral("1"));
        QCOMPARE(changed.count(), 2);
        test::screenshot(page, QStringLiteral("depolar"));
    }

    // The barcode boxes narrow their list on Enter and show every row again when emptied; the
    // account lists are read again whenever the page is shown.
    void barcodesAndListsOnShow()
    {
        DepotsPage page(*world.dm, *session);
        test::showActive(&page);
        auto *central = child<QTableView>(page, "centralList");
        auto *barcode = child<QLineEdit>(page, "centralBarcode");
        QTest::keyClicks(barcode, QStringLiteral("8690002"));
        // Filtering waits for Enter; typing alone leaves both rows.
        QCOMPARE(central->model()->rowCount(), 2); // not before Enter
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(central->model()->rowCount(), 1);
        QCOMPARE(child<QLabel>(page, "loadProduct")->text(), Water);
        // Emptying the box restores the full list without Enter.
        barcode->clear();
        QCOMPARE(central->model()->rowCount(), 2);

        auto *accountBarcode = child<QLineEdit>(page, "accountBarcode");
        QTest::keyClicks(accountBarcode, QStringLiteral("8690002"));
        QTest::keyClick(accountBarcode, Qt::Key_Return);
        // Araç 1 has no water at this point, so filtering its list by the water barcode leaves no
        // row and the unload panel names nothing.
        QCOMPARE(child<QTableView>(page, "accountList")->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(page, "unloadProduct")->text(), QString());
        accountBarcode->clear();
        QCOMPARE(child<QTableView>(page, "accountList")->model()->rowCount(), 1);

        // These accounts are added after the page was first shown; hiding and showing it again
        // must read them.
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, odeme_yeri) VALUES "
                            "('Araç 0', 'True'), ('Depo', 'False')"));
        page.hide();
        page.show();
        auto *account = child<QComboBox>(page, "account");
        // Name order puts 'Araç 0' first, yet the earlier choice is kept rather than jumping to
        // the first item.
        QCOMPARE(account->itemText(0), QStringLiteral("Araç 0"));
        QCOMPARE(account->currentText(), QStringLiteral("Araç 1")); // the choice stays
        // 'Depo' has odeme_yeri 'False': it is left out of the account box but offered as a
        // vehicle.
        QVERIFY(account->findText(QStringLiteral("Depo")) < 0);
        QVERIFY(child<QComboBox>(page, "vehicle")->findText(QStringLiteral("Depo")) >= 0);

        // An activation empties the central barcode box.
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(central->model()->rowCount(), 1);
        // activated() is called directly, as the shell would when switching to this page.
        page.activated();
        QCOMPARE(barcode->text(), QString());
        QCOMPARE(central->model()->rowCount(), 2);

        test::click(page, "report");
        // The report program starts asynchronously, so the check is retried until its recorded
        // names appear.
        QTRY_COMPARE(started(), QStringList{QStringLiteral("depo_urunler")});
        // The report button leaves the chosen account in the rapor table for the report to read.
        QCOMPARE(
            Sql::scalar(world.dm->db(), QStringLiteral("SELECT hesap_adi FROM rapor")).toString(),
            QStringLiteral("Araç 1"));
    }

    // "Aktarımlar" lists the day's moves; another day, then the activation back to today.
    void logPageListsTodaysMove()
    {
        {
            // The depot page lives in its own scope and is destroyed before the log page is built,
            // so only the database carries the move across.
            DepotsPage page(*world.dm, *session);
            test::showActive(&page);
            // No row has been chosen, so the first product, the tube, is loaded: 3 into Araç 1.
            QTest::keyClicks(child<QLineEdit>(page, "loadQuantity"), QStringLiteral("3"));
            test::click(page, "load");
        }
        TransferLogPage log(*world.dm, *session);
        test::showActive(&log);
        auto *list = child<QTableView>(log, "list");
        // The log opens on the world's current day, which holds exactly that one move.
        QCOMPARE(list->model()->rowCount(), 1);
        QStringList titles, cells;
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            titles << list->model()->headerData(c, Qt::Horizontal).toString();
            cells << list->model()->index(0, c).data().toString();
        }
        QCOMPARE(titles,
                 (QStringList{"Tarih", "Saat", "Aktaran", "Ürün", "Miktar", "Birim", "Aktarılan"}));
        // The date and time cells rely on the fixed clock the test world runs on.
        QCOMPARE(cells,
                 (QStringList{"15.12.2026", "11:00", "Merkez Depo", Tube, "3", "Adet", "Araç 1"}));
        auto *day = child<QDateEdit>(log, "day");
        // Moving the day away empties the list; activated() must bring the day back to today and
        // refill it.
        day->setDate(QDate(2026, 12, 14));
        QCOMPARE(list->model()->rowCount(), 0);
        log.activated();
        QCOMPARE(day->date(), QDate(2026, 12, 15));
        QCOMPARE(list->model()->rowCount(), 1);

        // The daily sales report takes the chosen vehicle and the picked day, written to rapor as
        // hesap_adi and basla_tarih in dd.MM.yyyy form.
        day->setDate(QDate(2026, 12, 14));
        child<QComboBox>(log, "vehicle")->setCurrentText(QStringLiteral("Araç 2"));
        test::click(log, "dailySales");
        QTRY_COMPARE(started(), QStringList{QStringLiteral("gunluk_arac_satis")});
        const QSqlRecord r =
            Sql::row(world.dm->db(), QStringLiteral("SELECT hesap_adi, basla_tarih FROM rapor"));
        QCOMPARE(r.value(0).toString(), QStringLiteral("Araç 2"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("14.12.2026"));
        // Today is set back before the screenshot so it shows the listed move.
        day->setDate(QDate(2026, 12, 15));
        test::screenshot(log, QStringLiteral("aktarimlar"));
    }

private:
    // Runs a statement on the world's database, binding the values in order to its '?' marks.
    void exec(const QString &sql, const QVariantList &binds = {})
    {
        Sql::exec(world.dm->db(), sql, binds);
    }
    // Returns the first column of the first row as an int; used for row counts.
    int count(const char *sql)
    {
        return Sql::scalar(world.dm->db(), QString::fromUtf8(sql)).toInt();
    }
    // Takes a query with a single '?' for the product name.
    double stock(const QString &sql, const QString &product)
    {
        return Sql::scalar(world.dm->db(), sql, {product}).toDouble();
    }
    // Stock of one product on one account, read from depo_urunler.
    double accountStock(const QString &account, const QString &product)
    {
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT stok_durumu FROM depo_urunler WHERE "
                                          "hesap_adi = ? AND urun_adi = ?"),
                           {account, product})
            .toDouble();
    }
    QStringList started() const { return reportProgram.started(); }

    // Opens a blank database for each test and collects the messages the pages would have shown.
    test::BlankWorld world;
    std::unique_ptr<Session> session;
    // Installed in init and removed in cleanup.
    test::StandInReportProgram reportProgram;
};

// Expands to the test program's main for this class.
ZOZIR_TEST_MAIN(DepotPagesTest)
#include "DepotPagesTest.moc"
