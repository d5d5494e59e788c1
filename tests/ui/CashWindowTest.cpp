/*
 * Tests the cash window on a BlankWorld database. init opens it, builds a Session over it and
 * seeds three accounts, one category under a main category, one payment kind and two gelir_gider
 * rows: a 75 TL daily sales income on "Araç 1" and a 100 EUR expense. The tests walk the entry
 * cycle, a user without the delete right, the opener tags with a transfer dialog, and the account
 * search, checking the list and the per-currency totals after each step. The exec and scalar
 * helpers run SQL on the world's database, and rowOf finds a row by its account name.
 */
#include "cash/CashWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;

class CashWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode keeps QStandardPaths lookups away from the user's real locations for the whole
    // run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(world.open());
        session = std::make_unique<Session>(*world.dm);
        exec("INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri) VALUES ('Kasa', 'TL', 'False'), "
             "('Euro Hesap', 'EUR', 'False'), ('Araç 1', 'TL', 'False')");
        exec("INSERT INTO kategori_ana (sira_no, kategori_adi) VALUES (1, 'Giderler')");
        exec("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES ('Kira', 1)");
        exec("INSERT INTO odeme_sekli (odeme_sekli) VALUES ('Nakit')");
        // The description is bound to DataRoutines::DailySalesText, which marks this as the daily
        // sales row that the window later refuses to edit or delete.
        exec("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, aciklama, gelir, cins) VALUES "
             "('2026-12-15', 'Araç 1', 'Satış', ?, 75, 'TL')",
             {DataRoutines::DailySalesText});
        exec("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, gider, cins) VALUES "
             "('2026-12-15', 'Euro Hesap', 'Kira', 100, 'EUR')");
    }
    void cleanup()
    {
        // The session was built over world.dm, so it is released before the world closes.
        session.reset();
        world.close();
    }

    // Yeni, a refused save and its correction, an edit, a delete; the totals per currency
    // follow every step.
    void entryWalk()
    {
        WindowRegistry windows;
        CashWindow w(*world.dm, *session, windows);
        test::showActive(&w);
        auto *list = child<QTableView>(w, "liste");
        QCOMPARE(list->model()->rowCount(), 2);
        // Each currency gets its own amount, with a comma decimal, joined by "  |  ": 75 TL income
        // and 0 EUR income.
        QCOMPARE(child<QLineEdit>(w, "gelirToplam")->text(),
                 QStringLiteral("75,00 TL  |  0,00 EUR"));
        QCOMPARE(child<QLineEdit>(w, "giderToplam")->text(),
                 QStringLiteral("0,00 TL  |  100,00 EUR"));
        // In browse mode nothing can be saved.
        QVERIFY(!child<QPushButton>(w, "kaydet")->isEnabled());

        test::click(w, "yeni");
        QVERIFY(w.editing());
        QVERIFY(child<QPushButton>(w, "kaydet")->isEnabled());
        // While editing, the list is locked and "sil" is unusable.
        QVERIFY(!list->isEnabled());
        QVERIFY(!child<QPushButton>(w, "sil")->isEnabled());
        // Enter moves on field by field.
        child<QDateEdit>(w, "tarihi")->setFocus();
        // Return in the date box moves focus to the account box instead of saving.
        QTest::keyClick(child<QDateEdit>(w, "tarihi"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w, "hesapAdi"));
        child<QComboBox>(w, "hesapAdi")->setCurrentText(QStringLiteral("Kasa"));
        child<QComboBox>(w, "altKategori")->setCurrentText(QStringLiteral("Kira"));
        child<QComboBox>(w, "odemeSekli")->setCurrentText(QStringLiteral("Nakit"));
        // "on iki" is not a number, so saving is refused with a warning and the window stays in
        // edit mode.
        QTest::keyClicks(child<QLineEdit>(w, "tutar"), QStringLiteral("on iki"));
        test::click(w, "kaydet");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Uyarı|Tutar geçerli bir sayı değil. Örnek: 1.234,50"));
        QVERIFY(w.editing());
        // "1.250,5" uses a dot for thousands and a comma for decimals; it is stored as 1250.5, and
        // the TL expense total becomes "1.250,50".
        child<QLineEdit>(w, "tutar")->setText(QStringLiteral("1.250,5"));
        test::click(w, "kaydet");
        QVERIFY(!w.editing());
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(child<QLineEdit>(w, "giderToplam")->text(),
                 QStringLiteral("1.250,50 TL  |  100,00 EUR"));
        // The currency is taken from the chosen Kasa account.
        QCOMPARE(scalar("SELECT cins FROM gelir_gider WHERE gider = 1250.5").toString(),
                 QStringLiteral("TL"));

        // The newest is first: edited into an income.
        list->setCurrentIndex(list->model()->index(0, 0));
        test::click(w, "duzenle");
        QVERIFY(w.editing());
        QVERIFY(child<QPushButton>(w, "iptal")->isVisible());
        QVERIFY(!child<QPushButton>(w, "duzenle")->isVisible());
        // Switching to "gelir" turns the row into an income: TL income 75 + 300 = 375, and the TL
        // expense goes back to 0.
        child<QRadioButton>(w, "gelir")->setChecked(true);
        child<QLineEdit>(w, "tutar")->setText(QStringLiteral("300"));
        test::click(w, "kaydet");
        QVERIFY(!w.editing());
        QCOMPARE(child<QLineEdit>(w, "gelirToplam")->text(),
                 QStringLiteral("375,00 TL  |  0,00 EUR"));

        // The daily sales row is neither edited nor deleted, silently.
        const int shown = int(world.messages.shown.size());
        const int daily = rowOf(list, QStringLiteral("Araç 1"));
        list->setCurrentIndex(list->model()->index(daily, 0));
        test::click(w, "duzenle");
        // "duzenle" on the daily sales row does not enter edit mode.
        QVERIFY(!w.editing());
        test::click(w, "sil");
        QCOMPARE(world.messages.shown.size(), shown);

        // Sil asks; No keeps the row, Yes deletes it.
        list->setCurrentIndex(list->model()->index(rowOf(list, QStringLiteral("Kasa")), 0));
        // No answer is queued for this question, and the row stays.
        test::click(w, "sil");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Dikkat|Kayıdı silmek istediğinize emin misiniz"));
        QCOMPARE(list->model()->rowCount(), 3);
        world.messages.answers = {true};
        // The row is selected again before the second "sil", this time with "Yes" queued.
        list->setCurrentIndex(list->model()->index(rowOf(list, QStringLiteral("Kasa")), 0));
        test::click(w, "sil");
        QCOMPARE(list->model()->rowCount(), 2);
        test::screenshot(w, QStringLiteral("kasa"));
    }

    // "Sil" with gelir_gider_sil "0" is refused before anything is asked; the row stays.
    void deleteNeedsTheRight()
    {
        // ali's right is set to '0' by an UPDATE without a WHERE, which covers every user row.
        test::addUser(*world.dm, QStringLiteral("ali"), QStringLiteral("x"));
        exec("UPDATE kullanicilar SET gelir_gider_sil = '0'");
        session->assume(QStringLiteral("ali"));
        WindowRegistry windows;
        CashWindow w(*world.dm, *session, windows);
        test::showActive(&w);
        auto *list = child<QTableView>(w, "liste");
        list->setCurrentIndex(list->model()->index(rowOf(list, QStringLiteral("Euro Hesap")), 0));
        // "Yes" is queued, but no question comes; takeLast removes the only message, the rights
        // warning.
        world.messages.answers = {true};
        test::click(w, "sil");
        QCOMPARE(world.messages.shown.takeLast(),
                 QStringLiteral("Uyarı|Bölüme girme yetkiniz yok."));
        QCOMPARE(list->model()->rowCount(), 2);
        // The database still has both seeded rows.
        QCOMPARE(
            Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(),
            2);
    }

    // The openers are tagged for the program's windows; a transfer is listed when its dialog
    // closes.
    void openersAndTransfer()
    {
        WindowRegistry windows;
        QDialog transfer;
        // A plain QDialog is registered as the CashTransfer window; createAll builds it so that
        // the cash window can open it through the registry.
        windows.add(WindowId::CashTransfer, WindowRegistry::Placement::Hidden,
                    [&transfer] { return &transfer; });
        windows.createAll(nullptr);
        CashWindow w(*world.dm, *session, windows);
        test::showActive(&w);
        // Each button carries the WindowId of the window it opens, read back with Openers::of.
        QCOMPARE(Openers::of(child<QPushButton>(w, "hesabaAktar")), int(WindowId::CashTransfer));
        QCOMPARE(Openers::of(child<QPushButton>(w, "hesapBakiyeleri")),
                 int(WindowId::AccountBalances));
        QCOMPARE(Openers::of(child<QPushButton>(w, "cekSenet")), int(WindowId::Cheques));
        QCOMPARE(Openers::of(child<QPushButton>(w, "raporlar")), int(WindowId::CashReports));
        // The zero timer is queued on the event loop, so it fires once the click has opened the
        // dialog. It writes a transfer row and accepts, after which the window lists 3 rows.
        QTimer::singleShot(0, &transfer, [this, &transfer] {
            exec("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, gider, virmanno) "
                 "VALUES ('2026-12-15', 'Kasa', 'Virman', 10, '1')");
            transfer.accept();
        });
        test::click(w, "hesabaAktar");
        QCOMPARE(child<QTableView>(w, "liste")->model()->rowCount(), 3);
    }

    // A search by a chosen account; "Temizle" returns to the calendar's day.
    void searchAndClear()
    {
        // A Kasa expense dated a month earlier: not on the calendar's day, so only a search finds
        // it.
        exec("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, gider, cins) VALUES "
             "('2026-11-02', 'Kasa', 'Kira', 5, 'TL')");
        WindowRegistry windows;
        CashWindow w(*world.dm, *session, windows);
        test::showActive(&w);
        auto *list = child<QTableView>(w, "liste");
        // "Ka" matches only Kasa among the account names, so the search finds that one row, and
        // the totals show only TL.
        child<QComboBox>(w, "araHesapAdi")->setEditText(QStringLiteral("Ka"));
        QTest::keyClick(child<QComboBox>(w, "araHesapAdi")->lineEdit(), Qt::Key_Return);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(child<QLineEdit>(w, "giderToplam")->text(), QStringLiteral("5,00 TL"));
        // "temizle" empties the search box and lists the calendar's two rows again.
        test::click(w, "temizle");
        QCOMPARE(child<QComboBox>(w, "araHesapAdi")->currentText(), QString());
        QCOMPARE(list->model()->rowCount(), 2);
    }

private:
    // The SQL is read as UTF-8 because the literals contain Turkish letters; binds are optional.
    void exec(const char *sql, const QVariantList &binds = {})
    {
        Sql::exec(world.dm->db(), QString::fromUtf8(sql), binds);
    }
    QVariant scalar(const char *sql) { return Sql::scalar(world.dm->db(), QString::fromUtf8(sql)); }
    // Column 1 holds the account name; returns -1 when no row has it.
    static int rowOf(QTableView *list, const QString &account)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString() == account)
                return r;
        return -1;
    }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(CashWindowTest)
#include "CashWindowTest.moc"
