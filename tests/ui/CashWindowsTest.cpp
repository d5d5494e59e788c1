/*
 * Tests the cash transfer dialog, the account balances window and the cash report window on a
 * BlankWorld database. init clears the application's QSettings, replaces the accounts with Kasa,
 * Banka and Döviz, seeds four incomes, installs the report program and empties `viewed`.
 * installViewer sends ReportHandover's reports into `viewed` as [title, selection, report file],
 * and cleanup removes the viewer before the world closes. When no viewer is set, reports go to the
 * report program, whose recorded starts are read through started().
 */
#include "TestMain.h"
#include "WindowTestKit.h"
#include "cash/AccountBalancesWindow.h"
#include "cash/AccountTransferDialog.h"
#include "cash/CashReportWindow.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "reports/ReportHandover.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace zozir;
using test::child;

class CashWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // With test mode on and a test-only organization name, QSettings() uses a store that init
        // and cleanup can clear.
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        QVERIFY(world.open());
        session = std::make_unique<Session>(*world.dm);
        // Accounts already in the world are removed, so the combo boxes list exactly these three.
        exec(QStringLiteral("DELETE FROM hesaplar"));
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins) VALUES ('Kasa', 'TL'), "
                            "('Banka', 'TL'), ('Döviz', 'EUR')"));
        // Kasa gets 1000 and 7000, but the 7000 row is dated after the clock's day, and the
        // balances checked below show Kasa at 1000.
        exec(QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, gelir, gider, kategori) "
                            "VALUES ('2026-12-01', 'Kasa', 1000, 0, 'Satış'), "
                            "('2026-12-02', 'Banka', 500, 0, 'Satış'), "
                            "('2026-12-03', 'Döviz', 200, 0, 'Satış'), "
                            "('2026-12-20', 'Kasa', 7000, 0, 'Satış')"));
        // The stand-in report program: it notes the report names it is started with.
        QVERIFY(reportProgram.install());
        viewed.clear();
    }
    void cleanup()
    {
        ReportHandover::setViewer({});
        session.reset();
        world.close();
        reportProgram.remove();
        QSettings().clear();
    }

    // Showing fills both lists with their balances; a refused amount keeps the window open
    // with nothing written; a good one writes both legs, says so and closes.
    void transferThroughTheDialog()
    {
        AccountTransferDialog dialog(*world.dm, *session);
        QSignalSpy transferred(&dialog, &AccountTransferDialog::transferred);
        test::showActive(&dialog);
        auto *from = child<QComboBox>(dialog, "ilkHesap");
        QVERIFY(child<QComboBox>(dialog, "aktarilacakHesap"));
        auto *amount = child<QLineEdit>(dialog, "tutar");
        QCOMPARE(from->count(), 3);
        QCOMPARE(amount->text(), QStringLiteral("0"));
        QCOMPARE(child<QDateEdit>(dialog, "tarih")->date(), QDate(2026, 12, 15));
        // choose fills the source account, the target account and the amount text, here the
        // non-number "abc".
        dialog.choose(QStringLiteral("Kasa"), QStringLiteral("Banka"), QStringLiteral("abc"));
        QCOMPARE(child<QLabel>(dialog, "ilkBakiye")->text(), QStringLiteral("1000 TL"));
        QCOMPARE(child<QLabel>(dialog, "aktarilacakBakiye")->text(), QStringLiteral("500 TL"));

        test::click(dialog, "aktar");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen geçerli bir tutar giriniz.")});
        // After the warning the dialog stays open and gelir_gider still has its four rows.
        QVERIFY(dialog.isVisible());
        QCOMPARE(cashRows(), 4);

        // Enter in "Tutar :" moves on to "Tarih :".
        amount->setFocus();
        amount->setText(QStringLiteral("250,5"));
        // "250,5" uses a comma decimal; Return only moves focus to the date box and writes
        // nothing.
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(child<QDateEdit>(dialog, "tarih")->hasFocus());
        QCOMPARE(cashRows(), 4);

        // The transfer writes two rows (4 to 6) sharing one virmanno under 'Virman', emits
        // transferred once and hides the dialog.
        test::click(dialog, "aktar");
        QCOMPARE(transferred.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(cashRows(), 6);
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT COUNT(DISTINCT virmanno) FROM gelir_gider "
                                            "WHERE kategori = 'Virman'"))
                     .toInt(),
                 1);
        test::screenshot(dialog, QStringLiteral("kasa_aktar"));
    }

    // Names and balances side by side, one selection for both, totals per currency; the
    // report goes to the viewer with the balance selection.
    void balancesAndTheirReport()
    {
        AccountBalancesWindow window(*world.dm, *session);
        test::showActive(&window);
        auto *names = child<QListWidget>(window, "hesapAdi");
        auto *balances = child<QListWidget>(window, "bakiye");
        QStringList shown;
        // Names and balances are separate lists that are paired by row: Banka, Döviz and Kasa,
        // with the TL total 500 + 1000 = 1500.
        for (int i = 0; i < names->count(); ++i)
            shown << names->item(i)->text() + QLatin1Char('=') + balances->item(i)->text();
        QCOMPARE(shown, (QStringList{"Banka=500 TL", "Döviz=200 EUR", "Kasa=1000 TL"}));
        QCOMPARE(child<QLabel>(window, "toplamTL")->text(), QStringLiteral("1500 TL"));
        QCOMPARE(child<QLabel>(window, "toplamEUR")->text(), QStringLiteral("200 EUR"));
        QCOMPARE(child<QLabel>(window, "toplamUSD")->text(), QStringLiteral("0 USD"));
        // Selecting a row in either list selects the same row in the other.
        names->setCurrentRow(2);
        QCOMPARE(balances->currentRow(), 2);
        balances->setCurrentRow(1);
        QCOMPARE(names->currentRow(), 1);

        installViewer();
        test::click(window, "raporYazdir");
        QCOMPARE(viewed.size(), 1);
        // Each viewed entry is [title, selection, report file]; the selection joins hesaplar.
        QCOMPARE(viewed[0][0], QStringLiteral("Hesap Bakiyeleri"));
        QCOMPARE(viewed[0][2], QStringLiteral("hesap_bakiye_cizgi.rpt"));
        QVERIFY(viewed[0][1].contains(QStringLiteral("INNER JOIN hesaplar")));
        test::screenshot(window, QStringLiteral("hesap_bakiyeleri"));
    }

    // Two of three choices warn and run nothing; the date group follows its box; a full
    // choice writes the period into `rapor` and shows the report, through the viewer when
    // there is one and through the report program otherwise.
    void cashReportChoices()
    {
        CashReportWindow window(*world.dm, *session);
        test::showActive(&window);
        installViewer();
        auto *range = child<QGroupBox>(window, "tarihler");
        // The date group stays disabled until tarihAraligi is ticked.
        QVERIFY(!range->isEnabled());
        QCOMPARE(child<QDateEdit>(window, "ilkTarih")->date(), QDate(2026, 12, 15));

        child<QRadioButton>(window, "donem1")->click();
        child<QRadioButton>(window, "kriter0")->click();
        // A period and a criterion without a chart choice give a warning, and nothing reaches the
        // viewer.
        test::click(window, "goster");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen rapor almak için kriter seçiniz.")});
        QVERIFY(viewed.isEmpty());

        child<QRadioButton>(window, "grafik1")->click();
        child<QCheckBox>(window, "tarihAraligi")->click();
        QVERIFY(range->isEnabled());
        // The selection text holds the day after the range's end, while rapor stores the range
        // itself as dd.MM.yyyy.
        window.setRange(QDate(2026, 12, 1), QDate(2026, 12, 2));
        test::click(window, "goster");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed[0][0], QStringLiteral("Kasa Raporları"));
        QCOMPARE(viewed[0][2], QStringLiteral("aylik_gelirgider_cizgi.rpt"));
        QVERIFY(viewed[0][1].contains(QStringLiteral("'2026-12-03'")));
        const QSqlRecord rapor = Sql::row(world.dm->db(), QStringLiteral("SELECT * FROM rapor"));
        QCOMPARE(rapor.value(QStringLiteral("basla_tarih")).toString(),
                 QStringLiteral("01.12.2026"));
        QCOMPARE(rapor.value(QStringLiteral("bitis_tarih")).toString(),
                 QStringLiteral("02.12.2026"));
        test::screenshot(window, QStringLiteral("kasa_raporlari"));

        // Unticked, the selection covers every date; without a viewer the program prints it.
        child<QCheckBox>(window, "tarihAraligi")->click();
        QVERIFY(!range->isEnabled());
        // With the viewer removed, the report goes to the report program instead.
        ReportHandover::setViewer({});
        window.choose(CashReports::Period::Yearly, CashReports::Criterion::MainCategory,
                      CashReports::Chart::Plain);
        test::click(window, "goster");
        // QTRY_COMPARE polls until the report program has recorded its start.
        QTRY_COMPARE(started(), QStringList{QStringLiteral("gider_ana_yillik_grf")});
        // With the range unticked, the stored end date is 31.12.9998, which covers every date.
        QCOMPARE(
            Sql::scalar(world.dm->db(), QStringLiteral("SELECT bitis_tarih FROM rapor")).toString(),
            QStringLiteral("31.12.9998"));

        // Choosing no period after the yearly choice leaves donem2 unchecked.
        window.choose(CashReports::Period::None, CashReports::Criterion::MainCategory,
                      CashReports::Chart::Plain);
        QVERIFY(!child<QRadioButton>(window, "donem2")->isChecked());
    }

private:
    void exec(const QString &sql) { Sql::exec(world.dm->db(), sql); }
    int cashRows()
    {
        return Sql::scalar(world.dm->db(), QStringLiteral("SELECT COUNT(*) FROM gelir_gider"))
            .toInt();
    }
    void installViewer()
    {
        // Records each report as [title, selection, file] in the order given.
        ReportHandover::setViewer([this](const QString &t, const QString &s, const QString &f) {
            viewed << QStringList{t, s, f};
        });
    }
    QStringList started() const { return reportProgram.started(); }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
    test::StandInReportProgram reportProgram;
    QList<QStringList> viewed;
};

ZOZIR_TEST_MAIN(CashWindowsTest)
#include "CashWindowsTest.moc"
