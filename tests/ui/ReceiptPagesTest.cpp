/*
 * Tests the receipt entry page and the receipt search page, which share the dolum rows and product
 * stock. Lines are built in the urun_miktar pending table. Saving turns them into dolum rows and
 * changes the stock of both the full product and its empty product. The search page can send a
 * saved row back to the entry page for correction, or delete it, both under the stok_sil right.
 * init seeds two products at stock 0, a firm under abone 7 and user "ali", who is assumed into a
 * Session. saveLine stores a receipt directly through StockReceipts for the correction and delete
 * tests.
 */
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"
#include "stock/ReceiptEntryPage.h"
#include "stock/ReceiptSearchPage.h"
#include "subscribers/FirmPickerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;

namespace {
// The full product and its empty product, shared by the seed rows and the stock checks.
const QString Tube = QStringLiteral("Tüp 12 kg");
const QString EmptyTube = QStringLiteral("Boş Tüp 12 kg");
} // namespace

class ReceiptPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(world.open());
        // The full product costs 12.5 with 18% VAT and names the empty product. The empty product
        // has no empty product of its own.
        Sql::exec(world.dm->db(),
                  QStringLiteral("INSERT INTO urunler (urun_adi, bos_urun, alis_fiyati, kdv_orani, "
                                 "stok_durumu, birim) VALUES (?, ?, 12.5, 18, 0, 'Adet'), "
                                 "(?, '', 0, 18, 0, 'Adet')"),
                  {Tube, EmptyTube, EmptyTube});
        Sql::exec(world.dm->db(), QStringLiteral("INSERT INTO abone (abone_no, adi, firma_adi) "
                                                 "VALUES (7, 'X', 'İSTANBUL GAZ')"));
        // "ali" starts with the stok_sil right. deleteNeedsTheRight rewrites the column later.
        test::addUser(*world.dm, QStringLiteral("ali"), QStringLiteral("x"), {"stok_sil"});
        session = std::make_unique<Session>(*world.dm);
        session->assume(QStringLiteral("ali"));
    }
    void cleanup()
    {
        session.reset();
        world.close();
    }

    // Yeni → the three "Boş Alan" refusals in order → a line through the panel → Kaydet: the
    // stock of the full and the empty product, the saved line listed, the page idle again.
    void enterAndSaveAReceipt()
    {
        ReceiptEntryPage page(*world.dm, *session);
        test::showActive(&page);
        page.activated();
        QSignalSpy changed(&page, &ReceiptEntryPage::stockChanged);
        // Before "yeni" the page is idle: saving and the header group are disabled.
        QVERIFY(!child<QPushButton>(page, "kaydet")->isEnabled());
        QVERIFY(!child<QGroupBox>(page, "baslik")->isEnabled());

        test::click(page, "yeni");
        QVERIFY(child<QPushButton>(page, "kaydet")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "yeni")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "duzelt")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "sil")->isEnabled());
        QVERIFY(!child<QTableWidget>(page, "urunler")->isEnabled());
        auto *irsDate = child<QLineEdit>(page, "irsTarihi");
        QCOMPARE(irsDate->text(), QStringLiteral("15.12.2026"));
        QVERIFY(child<QLineEdit>(page, "fatTarihi")->text().isEmpty());
        // The date box takes digits and dots only; the picker writes its text.
        irsDate->clear();
        // Typing "1a4.12.2026" leaves "14.12.2026" because the letter is dropped.
        QTest::keyClicks(irsDate, QStringLiteral("1a4.12.2026"));
        QCOMPARE(irsDate->text(), QStringLiteral("14.12.2026"));
        // Picking a date writes it as dd.MM.yyyy into the invoice date box.
        child<QDateEdit>(page, "fatTarihiSecici")->setDate(QDate(2026, 12, 13));
        QCOMPARE(child<QLineEdit>(page, "fatTarihi")->text(), QStringLiteral("13.12.2026"));
        // Cleared again so that the date refusal shows up as the second of the three.
        irsDate->clear();

        // Each takeLast removes the checked message, so the next check sees only the next refusal.
        test::click(page, "kaydet");
        QCOMPARE(world.messages.shown.takeLast(),
                 QStringLiteral("Boş Alan|Lütfen Firmayı Giriniz."));
        // Clicking the firm box opens the modal picker. The zero-delay timer runs inside the
        // picker's event loop, types "is", which picks İSTANBUL GAZ, and confirms.
        QTimer::singleShot(0, this, [] {
            auto *picker = qobject_cast<FirmPickerDialog *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTest::keyClicks(child<QLineEdit>(*picker, "firm"), QStringLiteral("is"));
            test::click(*picker, "ok");
        });
        QTest::mouseClick(child<QLineEdit>(page, "firma"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(page, "firma")->text(), QStringLiteral("İSTANBUL GAZ"));
        test::click(page, "kaydet");
        QCOMPARE(world.messages.shown.takeLast(),
                 QStringLiteral("Boş Alan|Lütfen İrsaliye Tarihini Giriniz."));
        QTest::keyClicks(irsDate, QStringLiteral("14.12.2026"));
        test::click(page, "kaydet");
        QCOMPARE(world.messages.shown.takeLast(), QStringLiteral("Boş Alan|Ürün Giriniz."));

        // A line through the panel: leaving the product fills price and VAT.
        test::click(page, "yeniUrun");
        QVERIFY(child<QGroupBox>(page, "satirPaneli")->isVisible());
        // The picker left the page inactive, and the focus changes below need it active.
        page.activateWindow(); // back from the firm picker
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto *product = child<QComboBox>(page, "urunAdi");
        product->setFocus();
        product->setCurrentText(Tube);
        // Moving focus off the product box fills the price "12,5" and the VAT "18".
        child<QLineEdit>(page, "miktari")->setFocus();
        QCOMPARE(child<QLineEdit>(page, "kdvsizFiyati")->text(), QStringLiteral("12,5"));
        QCOMPARE(child<QLineEdit>(page, "kdv")->text(), QStringLiteral("18"));
        QTest::keyClicks(child<QLineEdit>(page, "miktari"), QStringLiteral("10"));
        QTest::keyClicks(child<QLineEdit>(page, "bos"), QStringLiteral("4"));
        test::click(page, "ekle");
        QVERIFY(!child<QGroupBox>(page, "satirPaneli")->isVisible());
        QCOMPARE(child<QTableWidget>(page, "bekleyenler")->rowCount(), 1);

        test::click(page, "kaydet");
        QVERIFY(world.messages.shown.isEmpty());
        // The full product rises by 10, and the empty product reaches 6, which matches 10 received
        // less 4 empties.
        QCOMPARE(stock(Tube), 10);
        QCOMPARE(stock(EmptyTube), 6);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(child<QTableWidget>(page, "bekleyenler")->rowCount(), 0);
        auto *saved = child<QTableWidget>(page, "dolumlar");
        QCOMPARE(saved->rowCount(), 1);
        QCOMPARE(saved->item(0, 0)->text(), QStringLiteral("14.12.2026"));
        QCOMPARE(saved->item(0, 3)->text(), QStringLiteral("13.12.2026"));
        // 10 × 12,5 = 125, plus 18% VAT of 22,5, gives 147,50.
        QCOMPARE(saved->item(0, 10)->text(), QStringLiteral("147,50"));
        QVERIFY(child<QPushButton>(page, "yeni")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "kaydet")->isEnabled());
        // After saving, the header is cleared and the page is back to its idle buttons.
        QVERIFY(child<QLineEdit>(page, "firma")->text().isEmpty());
        test::screenshot(page, QStringLiteral("fatura_giris"));
    }

    // The panel: a scanned barcode fills the line and moves on to the quantity; a line without
    // a whole quantity is refused with a message and nothing stored; "Listeden Sil" and
    // "İptal" leave no pending line behind.
    void linePanel()
    {
        // Turning the barcode setting on shows the barcode box on the line panel. The full product
        // gets barcode 869001.
        Sql::exec(world.dm->db(), QStringLiteral("UPDATE admin SET barkod = 'True'"));
        Sql::exec(world.dm->db(),
                  QStringLiteral("UPDATE urunler SET barkod = '869001' "
                                 "WHERE urun_adi = ?"),
                  {Tube});
        ReceiptEntryPage page(*world.dm, *session);
        test::showActive(&page);
        page.activated();
        test::click(page, "yeni");
        test::click(page, "yeniUrun");
        auto *barcode = child<QLineEdit>(page, "barkod");
        QVERIFY(barcode->isVisible());
        barcode->setFocus();
        QTest::keyClicks(barcode, QStringLiteral("869001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(child<QComboBox>(page, "urunAdi")->currentText(), Tube);
        QCOMPARE(child<QLineEdit>(page, "kdvsizFiyati")->text(), QStringLiteral("12,5"));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(page, "miktari"));

        // With no quantity, "ekle" refuses and names the unit "Adet". pendingRows() confirms that
        // nothing was written.
        test::click(page, "ekle");
        QCOMPARE(world.messages.shown.takeLast(),
                 QStringLiteral("Uyarı|Miktarı: Adet bir tam sayı olmalıdır."));
        QCOMPARE(pendingRows(), 0);
        QTest::keyClicks(child<QLineEdit>(page, "miktari"), QStringLiteral("3"));
        test::click(page, "ekle");
        QCOMPARE(pendingRows(), 1);
        // A row must be current for "listedenSil" to know which pending line to drop.
        child<QTableWidget>(page, "bekleyenler")->setCurrentCell(0, 0);
        test::click(page, "listedenSil");
        QCOMPARE(pendingRows(), 0);
        QCOMPARE(child<QTableWidget>(page, "bekleyenler")->rowCount(), 0);

        test::click(page, "yeniUrun");
        child<QComboBox>(page, "urunAdi")->setCurrentText(Tube);
        child<QLineEdit>(page, "kdvsizFiyati")->setText(QStringLiteral("10"));
        QTest::keyClicks(child<QLineEdit>(page, "miktari"), QStringLiteral("2"));
        test::click(page, "ekle");
        QCOMPARE(pendingRows(), 1);
        // "İptal" drops the pending line without touching stock and returns the page to idle.
        test::click(page, "iptal");
        QCOMPARE(pendingRows(), 0);
        QVERIFY(child<QPushButton>(page, "yeni")->isEnabled());
        QCOMPARE(stock(Tube), 0);
        QVERIFY(world.messages.shown.isEmpty());
    }

    // "Düzelt" on "Fatura Ara" reaches "Fatura Giriş" through correct(): the line back in the
    // pending list with its header, its stock reversed; "İptal" puts everything back. A second
    // correction while one is open is refused.
    void correctFromSearchThenCancel()
    {
        // Stock starts at 10 full and 6 empty from this saved receipt.
        saveLine(10, 4);
        ReceiptEntryPage entry(*world.dm, *session);
        ReceiptSearchPage search(*world.dm, *session);
        // The search page's "duzelt" reaches the entry page only through this connection.
        connect(&search, &ReceiptSearchPage::correctRequested, &entry, &ReceiptEntryPage::correct);
        entry.activated();
        search.activated();
        entry.show();
        test::showActive(&search);
        // Totals for the saved line: 10 × 12,5 = 125, with 22,5 VAT, gives 147,5.
        QCOMPARE(child<QLabel>(search, "tutar")->text(), QStringLiteral("125"));
        QCOMPARE(child<QLabel>(search, "kdvToplam")->text(), QStringLiteral("22,5"));
        QCOMPARE(child<QLabel>(search, "toplam")->text(), QStringLiteral("147,5"));
        // The delivery-date range starts at the first of the month and stays disabled until its
        // checkbox is ticked.
        QVERIFY(!child<QDateEdit>(search, "irsBaslangic")->isEnabled());
        QCOMPARE(child<QDateEdit>(search, "irsBaslangic")->date(), QDate(2026, 12, 1));
        child<QCheckBox>(search, "irsaliyeTarihineGore")->setChecked(true);
        QVERIFY(child<QDateEdit>(search, "irsBaslangic")->isEnabled());
        test::click(search, "ara");
        QCOMPARE(child<QTableView>(search, "sonuclar")->model()->rowCount(), 1);
        test::screenshot(search, QStringLiteral("fatura_ara"));

        const qint64 id =
            Sql::scalar(world.dm->db(), QStringLiteral("SELECT id FROM dolum")).toLongLong();
        test::click(search, "duzelt");
        // Opening the correction undoes the line's stock (both products back to 0) and reloads the
        // header and the line.
        QVERIFY(entry.correcting());
        QCOMPARE(stock(Tube), 0);
        QCOMPARE(stock(EmptyTube), 0);
        QCOMPARE(child<QLineEdit>(entry, "firma")->text(), QStringLiteral("İSTANBUL GAZ"));
        QCOMPARE(child<QLineEdit>(entry, "irsTarihi")->text(), QStringLiteral("14.12.2026"));
        QCOMPARE(child<QLineEdit>(entry, "irsNo")->text(), QStringLiteral("A-1"));
        QCOMPARE(child<QTableWidget>(entry, "bekleyenler")->rowCount(), 1);

        // A second correction while one is open is refused with a warning.
        entry.correct(int(id));
        QCOMPARE(world.messages.shown.takeLast(),
                 QStringLiteral("Uyarı|Açık olan fatura girişini önce kaydediniz veya iptal "
                                "ediniz."));
        // Cancelling restores the stock and every field of the dolum row, and leaves no pending
        // line.
        test::click(entry, "iptal");
        QVERIFY(!entry.correcting());
        QCOMPARE(stock(Tube), 10);
        QCOMPARE(stock(EmptyTube), 6);
        const QSqlRecord back = Sql::row(world.dm->db(), QStringLiteral("SELECT * FROM dolum"));
        QCOMPARE(back.value("sayi").toInt(), 10);
        QCOMPARE(back.value("bos").toInt(), 4);
        QCOMPARE(back.value("irsaliye_no").toString(), QStringLiteral("A-1"));
        QCOMPARE(back.value("abone_no").toInt(), 7);
        QCOMPARE(child<QTableWidget>(entry, "bekleyenler")->rowCount(), 0);
    }

    // "Sil" on either page: refused for stok_sil "0"; otherwise asked, and on "Evet" the line
    // and its stock go.
    void deleteNeedsTheRight()
    {
        saveLine(10, 4);
        ReceiptEntryPage entry(*world.dm, *session);
        ReceiptSearchPage search(*world.dm, *session);
        entry.activated();
        search.activated();
        entry.show();
        test::showActive(&search);
        // The session caches rights, so it is reloaded after the column changes.
        Sql::exec(world.dm->db(), QStringLiteral("UPDATE kullanicilar SET stok_sil = '0'"));
        session->reload();
        // Both pages are tried with "Yes" preset, so only the right check can stop the delete.
        for (QWidget *page : {static_cast<QWidget *>(&entry), static_cast<QWidget *>(&search)}) {
            world.messages.answers = {true};
            test::click(*page, "sil");
            QCOMPARE(world.messages.shown.takeLast(),
                     QStringLiteral("Dikkat|Bölüme girme yetkiniz yok."));
        }
        QCOMPARE(stock(Tube), 10);

        // An empty stok_sil value lets the delete through; only "0" refused it above.
        Sql::exec(world.dm->db(), QStringLiteral("UPDATE kullanicilar SET stok_sil = ''"));
        session->reload();
        world.messages.answers = {false};
        test::click(search, "sil");
        QCOMPARE(
            world.messages.shown.takeLast(),
            QStringLiteral("Dikkat|Kayıt  silinecektir.\rSilmek  istediğinize  emin misiniz ?"));
        QCOMPARE(stock(Tube), 10);
        // The spy starts after the refusals, so it counts only the real delete.
        QSignalSpy changed(&search, &ReceiptSearchPage::stockChanged);
        world.messages.answers = {true};
        test::click(search, "sil");
        // Deleting takes back the line's stock: 10 full to 0, and 6 empty to 0.
        QCOMPARE(stock(Tube), 0);
        QCOMPARE(stock(EmptyTube), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(child<QTableView>(search, "sonuclar")->model()->rowCount(), 0);
    }

private:
    int pendingRows()
    {
        // Counts the pending lines that have not been saved yet.
        return Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM urun_miktar"))
            .toInt();
    }
    qint64 stock(const QString &product)
    {
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"),
                           {product})
            .toLongLong();
    }
    // Adds one pending line and saves it with the firm header, failing the test if either step
    // fails. The pending line must exist before save().
    void saveLine(qint64 qty, qint64 empties)
    {
        StockReceipts r(world.dm->db());
        StockReceipts::PendingLine l;
        l.urunAdi = Tube;
        l.miktar = qty;
        l.bos = empties;
        // The price is parsed from comma-decimal text, as typed on the page.
        l.alisFiyati = Money::parse(QStringLiteral("12,5"));
        l.kdv = 18;
        QVERIFY(r.addPending(l));
        QVERIFY(r.save({7,
                        QStringLiteral("İSTANBUL GAZ"),
                        QStringLiteral("A-1"),
                        QStringLiteral("14.12.2026"),
                        {},
                        {}})
                    .saved);
    }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(ReceiptPagesTest)
#include "ReceiptPagesTest.moc"
