/*
 * Tests for the stock window over a blank database that init seeds with a full cylinder, its empty
 * counterpart and one receipt line, rebuilt for every test. They check the window's tabs, that
 * pages read stock again when turned to or when the window reappears, that a correction asked for
 * on the search page moves to the entry page and reverses the posting, and that command buttons
 * follow which windows the registry holds. The session is made per test from the opened world and
 * dropped before the world closes. The exec and count helpers run SQL directly, behind the
 * window's back.
 */
#include "stock/StockWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
#include "stock/ReceiptEntryPage.h"
#include "stock/ReceiptSearchPage.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace zozir;
using test::child;

class StockWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode sends standard paths to test locations, so runs leave the user's own files alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The world must be open before a Session is built on its database.
        QVERIFY(world.open());
        session = std::make_unique<Session>(*world.dm);
        // The full product names its empty counterpart in bos_urun; stock starts at 100 full and
        // 40 empty.
        exec("INSERT INTO urunler (urun_adi, birim, stok_durumu, bos_urun) VALUES "
             "('12 Kg Tüp', 'Adet', 100, '12 Kg Boş Tüp'), ('12 Kg Boş Tüp', 'Adet', 40, '')");
        // The one receipt line: 10 full cylinders, 4 in the bos column. The correction test
        // reverses it.
        exec("INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, tutar, irsaliye_no, "
             "irsaliye_tarihi, abone_no, firma_adi) VALUES "
             "('12 Kg Tüp', 10, 4, 690, 20, 8280, 'İR1', '2026-12-14', 7, 'ANADOLU GAZ')");
    }
    void cleanup()
    {
        // The session was built from world.dm, so it goes first while the database still exists.
        session.reset();
        world.close();
    }

    void hasTheFivePagesInOrder()
    {
        WindowRegistry windows;
        StockWindow w(*world.dm, *session, windows);
        // Caption order is also index order: the correction test compares currentIndex with
        // StockWindow::ReceiptEntry.
        QCOMPARE(w.windowTitle(), QStringLiteral("Stok & Ürün"));
        QStringList captions;
        for (int i = 0; i < w.tabs()->count(); ++i)
            captions << w.tabs()->tabText(i);
        QCOMPARE(captions,
                 (QStringList{"Fatura Giriş", "Fatura Ara", "Ürünler", "Depolar", "Aktarımlar"}));
    }

    // A page shows what changed while it was out of sight: another page's posting, another
    // window's delivery. It reads again when it is turned to and when the window comes back.
    void aPageReadsAgainWhenShown()
    {
        WindowRegistry windows;
        StockWindow w(*world.dm, *session, windows);
        test::showActive(&w);
        auto *products = child<QTableWidget>(w, "urunler");
        QCOMPARE(stockShown(products, "12 Kg Tüp"), QStringLiteral("100"));

        // The change is made in SQL, so only a re-read can bring 75 onto the grid; turning away
        // and back is the trigger.
        exec("UPDATE urunler SET stok_durumu = 75 WHERE urun_adi = '12 Kg Tüp'");
        w.showPage(StockWindow::Depots);
        w.showPage(StockWindow::ReceiptEntry);
        QCOMPARE(stockShown(products, "12 Kg Tüp"), QStringLiteral("75"));

        exec("UPDATE urunler SET stok_durumu = 60 WHERE urun_adi = '12 Kg Tüp'");
        // Hiding and showing again must re-read as well, giving 60.
        w.hide();
        test::showActive(&w);
        QCOMPARE(stockShown(products, "12 Kg Tüp"), QStringLiteral("60"));
    }

    // "Düzelt" on the search turns to the entry page, where the line is taken back into the
    // document: out of the receipts and its stock reversed.
    void correctionFromTheSearchContinuesOnTheEntryPage()
    {
        WindowRegistry windows;
        StockWindow w(*world.dm, *session, windows);
        // The spy is attached before anything happens, so it records every stockChanged from the
        // correction.
        QSignalSpy stock(&w, &StockWindow::stockChanged);
        test::showActive(&w);
        w.showPage(StockWindow::ReceiptSearch);
        // The seeded line is the only row in dolum, so its id needs no condition.
        const int id = Sql::scalar(world.dm->db(), QStringLiteral("SELECT id FROM dolum")).toInt();
        // The signal is emitted as the search page's button would; the window must switch tabs and
        // hand the id to the entry page.
        emit w.receiptSearchPage()->correctRequested(id);

        QCOMPARE(w.tabs()->currentIndex(), int(StockWindow::ReceiptEntry));
        QVERIFY(w.receiptEntryPage()->correcting());
        QCOMPARE(count("SELECT COUNT(*) FROM dolum"), 0);
        // The expected values match taking sayi from the product (100 − 10 = 90) and sayi minus
        // bos from its empty counterpart (40 − (10 − 4) = 34).
        QCOMPARE(count("SELECT stok_durumu FROM urunler WHERE urun_adi = '12 Kg Tüp'"), 90);
        QCOMPARE(count("SELECT stok_durumu FROM urunler WHERE urun_adi = '12 Kg Boş Tüp'"), 34);
        // Only "at least once" is required, not an exact number of emissions.
        QVERIFY(stock.count() >= 1);
    }

    // The commands open their windows through the registry; one whose window does not exist
    // yet stays off.
    void commandsWithoutTheirWindowStayOff()
    {
        WindowRegistry windows;
        // It is filled in by the factory lambda when createAll runs it.
        StockWindow *w = nullptr;
        windows.add(WindowId::Stock, WindowRegistry::Placement::Hidden,
                    [&] { return w = new StockWindow(*world.dm, *session, windows); });
        // A plain dialog stands in for the report window. No window is registered for the other
        // two commands, so their buttons must stay disabled.
        windows.add(WindowId::StockReport, WindowRegistry::Placement::Hidden,
                    [] { return new QDialog; });
        windows.createAll(nullptr);
        QVERIFY(child<QPushButton>(*w, "raporYazdir")->isEnabled());
        QVERIFY(!child<QPushButton>(*w, "zamYansit")->isEnabled());
        QVERIFY(!child<QPushButton>(*w, "faturalandir")->isEnabled());
        // The test deletes both windows the registry made.
        for (QWidget *made :
             {windows.window(WindowId::Stock), windows.window(WindowId::StockReport)})
            delete made;
    }

private:
    // Finds the row whose trimmed column 0 equals the product and returns its trimmed column 1. It
    // returns an empty string when no row matches.
    static QString stockShown(QTableWidget *grid, const char *product)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) &&
                grid->item(r, 0)->text().trimmed() == QString::fromUtf8(product))
                return grid->item(r, 1)->text().trimmed();
        return {};
    }
    void exec(const char *sql) { Sql::exec(world.dm->db(), QString::fromUtf8(sql)); }
    // Returns the first column of the first row as an int.
    int count(const char *sql)
    {
        return Sql::scalar(world.dm->db(), QString::fromUtf8(sql)).toInt();
    }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(StockWindowTest)
#include "StockWindowTest.moc"
