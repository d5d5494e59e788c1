/*
 * Drives the price-increase dialog and the stock-warning dialog against a database that is opened
 * fresh for each test and closed afterwards. The seeded data gives three products, three
 * subscribers and one '12 Kg Tüp' sale for each subscriber. Message boxes are scripted through
 * world.messages: answers supplies the replies to questions, and shown records every message as
 * "title|text". Each test either confirms or refuses the increase and then counts the 'Zam Farkı'
 * sale lines and reads balances back with SQL. The stock-warning test checks which products fall
 * under their alarm count.
 */
#include "sales/PriceIncreaseDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "sales/StockWarningDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace zozir;
using test::child;
using test::click;

class PriceIncreaseDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Standard paths point at test-only locations, so settings written during the run stay
        // apart from real ones.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QVERIFY(world.open());
        // Stock against son_adet decides the warning list. Only '12 Kg Tüp' (3 against 5) is
        // expected there, because '19 Lt Su' has 50 against 10 and the third product has no alarm
        // count.
        exec("INSERT INTO urunler (urun_adi, stok_durumu, son_adet) VALUES "
             "('12 Kg Tüp', 3, 5), ('19 Lt Su', 50, 10), ('Set Üstü Ocak', 1, NULL)");
        // Subscriber 3 gets a zero balance, so only subscribers 1 and 2 count as indebted. That
        // gives the ":2" in the label and two 'Zam Farkı' lines.
        for (int no : {1, 2, 3}) {
            test::addSubscriber(*world.dm, no, "AYŞE", "KAYA",
                                {{"sonbakiye", no == 3 ? "0" : "100"}});
            // Each subscriber gets one sale of 2 units. The expected balance of 105 is 100 plus 2
            // × 2,5.
            exec("INSERT INTO satislar (abone_no, durum, tarih, urun, miktar, kdv_tutar, verildi) "
                 "VALUES (?, '1', '2026-12-10', '12 Kg Tüp', 2, 40, 'E')",
                 {no});
        }
    }
    void cleanup() { world.close(); }

    void passesTheIncreaseOn()
    {
        PriceIncreaseDialog w(*world.dm);
        test::showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Zam Ekle"));
        QCOMPARE(child<QLabel>(w, "kayitSayisi")->text(),
                 QStringLiteral("Borcu olan Müşteri Sayısı :2"));
        auto *product = child<QComboBox>(w, "urun1");
        QCOMPARE(product->currentText(), QString());
        // A result above 0 means the product is listed after the blank first entry, which is the
        // starting choice.
        QVERIFY(product->findText(QStringLiteral("12 Kg Tüp")) > 0);
        QCOMPARE(child<QLineEdit>(w, "zam1")->text(), QStringLiteral("0"));

        // Only digits, the minus and the decimal comma get into the box.
        auto *amount = child<QLineEdit>(w, "zam1");
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("a2,5x"));
        QCOMPARE(amount->text(), QStringLiteral("2,5"));

        product->setCurrentIndex(product->findText(QStringLiteral("12 Kg Tüp")));
        // "Hayır" writes nothing.
        world.messages.answers = {false};
        click(w, "yansit");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Dikkat|Zam farkı yansıtılacak emin misiniz ?"));
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Zam Farkı'"), 0);

        // The spy starts after the refused attempt, so it counts only the confirmed run.
        QSignalSpy written(&w, &PriceIncreaseDialog::linesWritten);
        world.messages.answers = {true};
        click(w, "yansit");
        // The writing is not over when the click returns. The test polls running() for up to 30
        // seconds before checking results.
        QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 30000);
        QCOMPARE(written.count(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Zam Farkı'"), 2);
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 1"))
                     .toDouble(),
                 105.0);
        // The progress bar ends at 2, one step per indebted subscriber.
        QCOMPARE(child<QProgressBar>(w, "ilerleme")->value(), 2);
        QCOMPARE(world.messages.shown.last(), QStringLiteral("Bilgi|Zam farkı yansıtıldı: 2 "
                                                             "müşteri, 2 satır."));
        // Back to the start: the choices cleared, the amounts kept.
        QCOMPARE(product->currentText(), QString());
        QCOMPARE(amount->text(), QStringLiteral("2,5"));
    }

    // An amount that is no number is refused before anything is asked or written.
    void refusesUnreadableAmount()
    {
        PriceIncreaseDialog w(*world.dm);
        test::showActive(&w);
        auto *product = child<QComboBox>(w, "urun2");
        product->setCurrentIndex(product->findText(QStringLiteral("19 Lt Su")));
        // An empty string, a lone minus and a trailing minus all get past the key filter, but none
        // of them reads as a number.
        for (const char *typed : {"", "-", "5-"}) {
            child<QLineEdit>(w, "zam2")->setText(QString::fromUtf8(typed));
            // The log is cleared and "Yes" is preset each round. If the dialog asked its question
            // instead of refusing, the comparison would see two messages.
            world.messages.shown.clear();
            world.messages.answers = {true};
            click(w, "yansit");
            QCOMPARE(world.messages.shown,
                     QStringList{QStringLiteral(
                         "Uyarı|19 Lt Su için yapılan zam tutarı bir sayı olmalıdır.")});
            QVERIFY(!w.running());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Zam Farkı'"), 0);
    }

    void stockWarningListsLowProducts()
    {
        StockWarningDialog w(*world.dm);
        // fill() returns the number of rows listed: 1, the only product under its alarm count.
        QCOMPARE(w.fill(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Uyarı"));
        QCOMPARE(child<QLabel>(w, "baslik")->text(), QStringLiteral("Stoğunuz Azalıyor"));
        auto *list = child<QTableWidget>(w, "liste");
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Ürün"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Adet"));
        // Both cells carry a leading space in their text.
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral(" 12 Kg Tüp"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral(" 3"));
        QVERIFY(child<QPushButton>(w, "tamam")->isDefault());
        test::screenshot(w, QStringLiteral("stok_uyari"));

        // With every stock at 100 nothing is under its alarm count, so showIfLow() returns false.
        exec("UPDATE urunler SET stok_durumu = 100");
        QVERIFY(!w.showIfLow()); // nothing low: nothing shown
    }

    void screenshots()
    {
        PriceIncreaseDialog w(*world.dm);
        test::showActive(&w);
        test::screenshot(w, QStringLiteral("zam_ekle"));
    }

private:
    // Runs a statement with optional positional binds against the current world's database.
    void exec(const char *sql, const QVariantList &binds = {})
    {
        Sql::exec(world.dm->db(), QString::fromUtf8(sql), binds);
    }
    // Returns the first value of the query's result as an int, which suits COUNT(*) queries.
    int count(const char *sql)
    {
        return Sql::scalar(world.dm->db(), QString::fromUtf8(sql)).toInt();
    }

    // Opened in init and closed in cleanup, so every test starts from the same seeded rows.
    test::BlankWorld world;
};

ZOZIR_TEST_MAIN(PriceIncreaseDialogTest)
#include "PriceIncreaseDialogTest.moc"
