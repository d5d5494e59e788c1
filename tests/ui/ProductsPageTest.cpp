/*
 * Exercises the products page: adding, editing with a rename, the duplicate-barcode and price
 * checks, deleting under the urun_sil right, the barcode setting, name length, the searches and
 * the stock report. init gives each test a fresh database with two users, a Session as "ali", the
 * barcode setting on and two products. One sale and the admin row also carry the name 'Tüp 12', so
 * a rename can be checked in every table that holds it. Page state is read through the
 * enabled-button string, the current list row and direct SQL. Signals are counted with QSignalSpy.
 */
#include "stock/ProductsPage.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "reports/ReportHandover.h"
#include "shell/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;
using test::click;

class ProductsPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        // "ali" may delete products ('1') and "veli" may not ('0'). The delete test switches
        // between the two.
        exec("INSERT INTO kullanicilar (kullanici_adi, urun_sil) VALUES ('ali', '1'), "
             "('veli', '0')");
        // The page holds the session by reference, so the session is built before any page and
        // reset before the database closes.
        session = std::make_unique<Session>(*dm);
        session->assume(QStringLiteral("ali"));
        // 'True' shows the barcode box. The admin row's urun_adi is set to 'Tüp 12' so the rename
        // test can see it follow the new name.
        exec("UPDATE admin SET barkod = 'True', urun_adi = 'Tüp 12'");
        exec("INSERT INTO birim (birim) VALUES ('Adet'), ('Koli')");
        exec("INSERT INTO urunler (urun_adi, barkod, fiyati, kdv_orani, birim, stok_durumu) "
             "VALUES ('Tüp 12', '8690001', 850, 20, 'Adet', 140), "
             "('Boş Tüp 12', '8690002', 0, 20, 'Adet', 60)");
        // A sale refers to the product by name. The rename test expects it renamed, and the delete
        // test expects it kept.
        exec("INSERT INTO satislar (abone_no, urun, miktar) VALUES (1, 'Tüp 12', 2)");
        // Clears anything shown during setup so each test compares only its own messages.
        world.messages.shown.clear();
    }
    void cleanup()
    {
        // Drops the viewer set by searchesAndReport, whose lambda captures a local list by
        // reference.
        ReportHandover::setViewer({});
        session.reset();
        world.close();
    }

    // Add, then edit with a rename; the messages of the duplicate barcode, the product as its
    // own empty container and a bad price on the way.
    void addThenEditAndRename()
    {
        ProductsPage page(*dm, *session);
        test::showActive(&page);
        page.activated();
        QSignalSpy changed(&page, &ProductsPage::productsChanged);
        QSignalSpy renamed(&page, &ProductsPage::productRenamed);
        QCOMPARE(page.products()->rowCount(), 2);
        // Idle state: everything except "kaydet", "iptal" and "sil" is enabled. While adding, only
        // "kaydet", "iptal" and "raporAl" are enabled, and the list and its search box are locked.
        QCOMPARE(enabled(page), QStringLiteral("yeniEkle duzenle sil raporAl"));

        click(page, "yeniEkle");
        QCOMPARE(enabled(page), QStringLiteral("kaydet iptal raporAl"));
        QVERIFY(!page.list()->isEnabled());
        QVERIFY(!child<QLineEdit>(page, "urunAra")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(page, "barkod"));
        // Another product's barcode: told, then on to the name.
        QTest::keyClicks(box(page, "barkod"), QStringLiteral("8690001\"'"));
        QCOMPARE(box(page, "barkod")->text(), QStringLiteral("8690001"));
        // Enter runs the duplicate check. 8690001 already belongs to 'Tüp 12', so a warning is
        // shown and focus still moves on to the name.
        QTest::keyClick(box(page, "barkod"), Qt::Key_Return);
        QCOMPARE(world.messages.shown, QStringList{"Uyarı|Ürün daha önce Kaydedilmiş."});
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(page, "urunAdi"));
        box(page, "barkod")->setText(QStringLiteral("8690003"));
        QTest::keyClicks(box(page, "urunAdi"), QStringLiteral("Su 19 Lt"));
        QTest::keyClick(box(page, "urunAdi"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(page, "fiyati"));
        // Typing "1a2,5.0" leaves "12,50": the letter and the dot are dropped, and the value is
        // stored as 12.5.
        QTest::keyClicks(box(page, "fiyati"), QStringLiteral("1a2,5.0"));
        QCOMPARE(box(page, "fiyati")->text(), QStringLiteral("12,50"));
        box(page, "kdvOrani")->setText(QStringLiteral("1"));
        child<QComboBox>(page, "birim")->setCurrentText(QStringLiteral("Koli"));
        child<QComboBox>(page, "bosUrun")->setCurrentText(QStringLiteral("Boş Tüp 12"));
        world.messages.shown.clear();
        click(page, "kaydet");
        QCOMPARE(world.messages.shown, QStringList());
        // A new product fires productsChanged once and never productRenamed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(renamed.size(), 0);
        QCOMPARE(enabled(page), QStringLiteral("yeniEkle duzenle sil raporAl"));
        QCOMPARE(value("SELECT fiyati FROM urunler WHERE urun_adi = 'Su 19 Lt'").toDouble(), 12.5);
        QCOMPARE(value("SELECT birim || '/' || bos_urun || '/' || barkod FROM urunler WHERE "
                       "urun_adi = 'Su 19 Lt'")
                     .toString(),
                 QStringLiteral("Koli/Boş Tüp 12/8690003"));
        QCOMPARE(currentName(page), QStringLiteral("Su 19 Lt"));

        // Editing "Tüp 12": its own barcode is no duplicate; itself as its empty product is
        // refused and the choice cleared; a bad price keeps the edit open.
        selectProduct(page, "Tüp 12");
        QCOMPARE(box(page, "fiyati")->text(), QStringLiteral("850"));
        click(page, "duzenle");
        world.messages.shown.clear();
        // Enter on the product's own barcode shows nothing, because a barcode only counts as a
        // duplicate when it belongs to another product.
        QTest::keyClick(box(page, "barkod"), Qt::Key_Return);
        QCOMPARE(world.messages.shown, QStringList());
        // Choosing the product as its own empty product warns at once and clears the choice.
        child<QComboBox>(page, "bosUrun")->setCurrentText(QStringLiteral("Tüp 12"));
        QCOMPARE(world.messages.shown,
                 QStringList{"Uyarı|Ürün Adı ile Boş Ürün aynı olamaz. Lütfen farklı bir boş "
                             "ürün seçiniz."});
        QCOMPARE(child<QComboBox>(page, "bosUrun")->currentText(), QString());
        box(page, "urunAdi")->setText(QStringLiteral("Tüp 12 Kg"));
        // "8,5,0" has two commas and is refused on save. editing() stays true, so the form keeps
        // the typed values.
        box(page, "fiyati")->setText(QStringLiteral("8,5,0"));
        world.messages.shown.clear();
        click(page, "kaydet");
        QCOMPARE(world.messages.shown,
                 QStringList{"Uyarı|Kdv'li S. Fiyatı: Geçerli bir tutar giriniz."});
        QVERIFY(page.editing());
        box(page, "fiyati")->setText(QStringLiteral("875,25"));
        world.messages.shown.clear();
        click(page, "kaydet");
        QCOMPARE(world.messages.shown, QStringList());
        // productRenamed carries the old name first and the new name second.
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), QStringLiteral("Tüp 12"));
        QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Tüp 12 Kg"));
        QCOMPARE(changed.size(), 2);
        // The rename reaches the sale and the admin row as well as urunler.
        QCOMPARE(value("SELECT urun FROM satislar").toString(), QStringLiteral("Tüp 12 Kg"));
        QCOMPARE(value("SELECT urun_adi FROM admin").toString(), QStringLiteral("Tüp 12 Kg"));
        QCOMPARE(value("SELECT fiyati FROM urunler WHERE urun_adi = 'Tüp 12 Kg'").toDouble(),
                 875.25);
        QCOMPARE(currentName(page), QStringLiteral("Tüp 12 Kg"));

        // "İptal" leaves the product as it was.
        click(page, "duzenle");
        // "İptal" after a typed change restores the stored name and fires no rename.
        box(page, "urunAdi")->setText(QStringLiteral("Başka"));
        click(page, "iptal");
        QVERIFY(!page.editing());
        QCOMPARE(box(page, "urunAdi")->text(), QStringLiteral("Tüp 12 Kg"));
        QCOMPARE(renamed.size(), 1);
        test::screenshot(page, QStringLiteral("urunler"));
    }

    // "Sil": refused for a right of "0" without a question; else asked, and on Yes the product
    // goes while its sales stay.
    void deleteAsksAndFollowsTheRight()
    {
        ProductsPage page(*dm, *session);
        test::showActive(&page);
        QSignalSpy changed(&page, &ProductsPage::productsChanged);
        selectProduct(page, "Tüp 12");
        // The right is read when "sil" is clicked, not when the page is built, so switching users
        // here takes effect.
        session->assume(QStringLiteral("veli"));
        click(page, "sil");
        // The refusal is the only message: no question is asked before it.
        QCOMPARE(world.messages.shown, QStringList{"Dikkat|Bölüme girme yetkiniz yok."});
        QCOMPARE(value("SELECT COUNT(*) FROM urunler").toInt(), 2);

        session->assume(QStringLiteral("ali"));
        world.messages.shown.clear();
        click(page, "sil"); // answered No
        // The question text, including its \r and double spaces, is compared exactly.
        QCOMPARE(world.messages.shown,
                 QStringList{"Dikkat|Ürün silinecektir.\rSilmek  istediğinize  emin misiniz ?"});
        QCOMPARE(value("SELECT COUNT(*) FROM urunler").toInt(), 2);
        QCOMPARE(changed.size(), 0);
        world.messages.answers = {true};
        click(page, "sil");
        QCOMPARE(value("SELECT COUNT(*) FROM urunler WHERE urun_adi = 'Tüp 12'").toInt(), 0);
        // The sale of the deleted product stays, and the list drops to one row.
        QCOMPARE(value("SELECT COUNT(*) FROM satislar WHERE urun = 'Tüp 12'").toInt(), 1);
        QCOMPARE(page.products()->rowCount(), 1);
        QCOMPARE(changed.size(), 1);
    }

    // The barcode setting, applied at every activation: the barcode box, its search box and
    // the list's column.
    void barcodeFollowsTheSetting()
    {
        ProductsPage page(*dm, *session);
        test::showActive(&page);
        // Running off, on, off checks both transitions and leaves the setting off for the focus
        // check below.
        for (const bool on : {false, true, false}) {
            dm->setSetting(QStringLiteral("barkod"), on ? "True" : "False");
            page.activated();
            // Column 1 holds the barcode. Hiding it tracks the setting, as do the barcode box and
            // the barcode search box.
            QCOMPARE(page.list()->isColumnHidden(1), !on);
            QCOMPARE(child<QLineEdit>(page, "barkod")->isVisible(), on);
            QCOMPARE(child<QLineEdit>(page, "barkodAra")->isVisible(), on);
        }
        // Collects the headers of the visible columns with the barcode off.
        QStringList shown;
        for (int c = 0; c < page.products()->columnCount(); ++c)
            if (!page.list()->isColumnHidden(c))
                shown << page.list()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown,
                 (QStringList{"Ürün Adı", "S.Fiyatı", "Kdv %", "Alarm", "Stok Durumu", "Birim"}));
        // Without the barcode box, a new product starts at its name.
        click(page, "yeniEkle");
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(page, "urunAdi"));
    }

    // A name stored longer than a new name may be is kept whole when the product is edited;
    // a new name is cut at the width every table that carries it takes.
    void longStoredNameKeptWhenEdited()
    {
        const QString longName = QStringLiteral("Eski Uzun Adlı 19 Litre Damacana Su");
        // Written with SQL so the 35-character name is stored whole, past the 20 characters the
        // name box takes.
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO urunler (urun_adi) VALUES (?)"),
                  {longName});
        ProductsPage page(*dm, *session);
        test::showActive(&page);
        selectProduct(page, "Eski Uzun Adlı 19 Litre Damacana Su");
        click(page, "duzenle");
        // The alarm box writes son_adet. The query binds the full long name, which shows the row
        // was saved without cutting the name.
        box(page, "alarm")->setText(QStringLiteral("5"));
        click(page, "kaydet");
        QCOMPARE(world.messages.shown, QStringList());
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT son_adet FROM urunler WHERE "
                                            "urun_adi = ?"),
                             {longName})
                     .toInt(),
                 5);
        click(page, "yeniEkle");
        QTest::keyClicks(box(page, "urunAdi"), QStringLiteral("Yeni Uzun Adli 19 Litre Damacana"));
        // The box stops at 20 characters: "Yeni Uzun Adli 19 Li".
        QCOMPARE(box(page, "urunAdi")->text(), QStringLiteral("Yeni Uzun Adli 19 Li"));
    }

    void searchesAndReport()
    {
        ProductsPage page(*dm, *session);
        test::showActive(&page);
        // A lower-case "b" matches only "Boş Tüp 12", and that single row becomes current.
        QTest::keyClicks(child<QLineEdit>(page, "urunAra"), QStringLiteral("b"));
        QCOMPARE(page.products()->rowCount(), 1);
        QCOMPARE(currentName(page), QStringLiteral("Boş Tüp 12"));
        click(page, "temizle");
        QCOMPARE(page.products()->rowCount(), 2);
        QTest::keyClicks(child<QLineEdit>(page, "barkodAra"), QStringLiteral("8690001"));
        // Typing alone leaves both rows; the barcode search runs only on Enter.
        QCOMPARE(page.products()->rowCount(), 2); // only Enter searches by barcode
        QTest::keyClick(child<QLineEdit>(page, "barkodAra"), Qt::Key_Return);
        QCOMPARE(page.products()->rowCount(), 1);
        QCOMPARE(currentName(page), QStringLiteral("Tüp 12"));
        // "yenile" brings back the full list after a search.
        click(page, "yenile");
        QCOMPARE(page.products()->rowCount(), 2);

        QStringList seen;
        // The viewer receives the title, the SQL and the report file name. The test records the
        // title and file name and checks that the SQL reads urunler.
        ReportHandover::setViewer([&](const QString &t, const QString &sql, const QString &f) {
            seen << t << f;
            QVERIFY(sql.contains(QStringLiteral("FROM urunler")));
        });
        click(page, "raporAl");
        QCOMPARE(seen, (QStringList{"Stok Raporu", "merkezstok.rpt"}));
    }

private:
    void exec(const char *sql) { Sql::exec(dm->db(), QString::fromUtf8(sql)); }
    QVariant value(const char *sql) { return Sql::scalar(dm->db(), QString::fromUtf8(sql)); }
    static QLineEdit *box(ProductsPage &page, const char *name)
    {
        return child<QLineEdit>(page, name);
    }
    // Joins the names of the enabled buttons in a fixed order, so a whole button state compares as
    // one string.
    static QString enabled(ProductsPage &page)
    {
        QStringList on;
        for (const char *b : {"yeniEkle", "duzenle", "kaydet", "iptal", "sil", "raporAl"})
            if (child<QPushButton>(page, b)->isEnabled())
                on << QLatin1String(b);
        return on.join(QLatin1Char(' '));
    }
    // Reads urun_adi from the model at the current row, or returns an empty string when no row is
    // current.
    static QString currentName(ProductsPage &page)
    {
        const QModelIndex i = page.list()->currentIndex();
        return i.isValid() ? page.products()->value(i.row(), QStringLiteral("urun_adi")).toString()
                           : QString();
    }
    // Makes current every row whose name matches, and then checks that the current name is the one
    // asked for.
    static void selectProduct(ProductsPage &page, const char *name)
    {
        for (int r = 0; r < page.products()->rowCount(); ++r)
            if (page.products()->value(r, QStringLiteral("urun_adi")).toString() ==
                QString::fromUtf8(name))
                page.list()->setCurrentIndex(page.list()->model()->index(r, 2));
        QCOMPARE(currentName(page), QString::fromUtf8(name));
    }

    test::BlankWorld world;
    // A reference to world.dm for shorter calls. It is bound after world because it is declared
    // after it.
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(ProductsPageTest)
#include "ProductsPageTest.moc"
