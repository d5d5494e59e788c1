/*
 * Drives the subscriber and sales report windows over a fresh ProgramWorld for each test, checking
 * which reports each button starts and what it leaves behind. init opens the world, installs
 * reportProgram and swaps the ReportHandover viewer for a lambda that appends every hand-over to
 * shown; cleanup undoes these steps before the world closes. Reports started through the report
 * program are read back with started(), whose names arrive later and so are awaited with
 * QTRY_COMPARE; their parameters are read from the rapor table with raporValue. Viewer hand-overs
 * land in shown straight away, so they are compared right after the clicks.
 */
#include "ProgramWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Sql.h"
#include "reports/ReportHandover.h"
#include "reports/SalesReportWindow.h"
#include "reports/SubscriberReportWindow.h"
#include "sales/CallSaleWindow.h"
#include "shell/AppContext.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRecordWindow.h"

#include "sales/SalesDay.h"
#include "subscribers/SubscriberListing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;
using test::child;

// Both report windows over the program's own windows on a demo register. Reports started are
// caught by a stand-in report program that notes its first argument; viewer reports by a
// viewer hook that keeps what it was handed.
class ReportWindowsTest : public QObject
{
    Q_OBJECT

    struct Shown
    {
        // One viewer hand-over, stored in the order the hook receives its three arguments: title,
        // selection SQL, then report file name.
        QString title;
        QString sql;
        QString file;
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, and the organisation name gives the
        // default QSettings its own store, so the tests never read or write a user's real
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirReportTest"));
    }
    void init()
    {
        // dm and windows are borrowed from the world and are valid only until world.close() in
        // cleanup.
        QVERIFY(world.open(12, QStringLiteral("zozir-report-test")));
        dm = world.dm.get();
        windows = world.windows.get();

        // The stand-in report program: it notes the report names it is started with.
        QVERIFY(reportProgram.install());

        // Cleared before the hook is installed, so each test sees only the hand-overs its own
        // clicks make.
        shown.clear();
        ReportHandover::setViewer([this](const QString &t, const QString &s, const QString &r) {
            shown.push_back({t, s, r});
        });
    }
    void cleanup()
    {
        // Reset before the world closes, because the installed lambda captures this and writes to
        // shown.
        ReportHandover::setViewer({});
        // Removes the programlar/rapor key so nothing stored under it by one test carries into the
        // next.
        QSettings().remove(QStringLiteral("programlar/rapor"));
        reportProgram.remove();
        world.close();
    }

    void commandsWithoutTheirRightDoNothing()
    {
        // A single cari row whose count is checked at the end, so any refused command that touched
        // the table would show up.
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO cari (abone_no, aciklama) VALUES (1, 'x')"));
        // Clears every right column for all users; the reload on the next line is what makes the
        // session see the cleared rights before the window is built.
        Sql::exec(dm->db(),
                  QStringLiteral("UPDATE kullanicilar SET tedarikci = '0', musteri = '0', "
                                 "borc = '', tum_abone = '0', hic = '0', almayan = '0', "
                                 "emanet = '0', vade = '0', dolu = '0'"));
        world.session->reload();
        SubscriberReportWindow w(*dm, *world.session, noList, world.main.get());
        w.show();
        // None of these buttons may start a report, change data or show a message once the rights
        // are cleared.
        for (const char *name : {"tedarikciRaporu", "tumFirmalar", "musteriCari", "almayanlar",
                                 "borcuOlanlar", "emanetiOlanlar", "tumAboneler",
                                 "borcuOlanlarOzel", "vadesiGecenler", "doluBos", "aktifPasif"})
            w.button(QString::fromLatin1(name))->click();
        // Even tumAboneler must not reveal the order choice without its right.
        QVERIFY(child<QComboBox>(w, "siralama")->isHidden());
        // "Şikayetler" needs no right: the only report started.
        w.button(QStringLiteral("sikayetler"))->click();
        QTRY_COMPARE(started(), QStringList{QStringLiteral("sikayetler")});
        // The cari row must still be there, so no refused command wrote to or emptied the table.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM cari")).toInt(), 1);
        QVERIFY(world.messages.shown.isEmpty());
    }

    // The first tumAboneler click only reveals the order combo and its caption with nothing
    // selected (-1); the second click, once an order is chosen, starts aboneler and writes sirala
    // and aktif into rapor.
    void allSubscribersAsksForTheOrderFirst()
    {
        SubscriberReportWindow w(*dm, *world.session, noList, world.main.get());
        w.show();
        QVERIFY(child<QComboBox>(w, "siralama")->isHidden());
        w.button(QStringLiteral("tumAboneler"))->click();
        QVERIFY(!child<QComboBox>(w, "siralama")->isHidden());
        QVERIFY(!child<QLabel>(w, "sortCaption")->isHidden());
        QCOMPARE(child<QComboBox>(w, "siralama")->currentIndex(), -1);
        child<QComboBox>(w, "siralama")
            ->setCurrentIndex(
                child<QComboBox>(w, "siralama")->findText(QStringLiteral("Ad'a göre")));
        w.button(QStringLiteral("tumAboneler"))->click();
        QTRY_COMPARE(started(), QStringList{QStringLiteral("aboneler")});
        // "Ad'a göre" is written as the value ad.
        QCOMPARE(raporValue("sirala"), QStringLiteral("ad"));
        QCOMPARE(raporValue("aktif"), QStringLiteral("1"));

        // Back to the window: the order is asked for again.
        QEvent activate(QEvent::WindowActivate);
        // Sending WindowActivate directly stands for returning to the window without a real focus
        // change; the order widgets must be hidden again with the selection reset, so the next
        // click asks once more.
        QCoreApplication::sendEvent(&w, &activate);
        QVERIFY(child<QComboBox>(w, "siralama")->isHidden());
        QVERIFY(child<QLabel>(w, "sortCaption")->isHidden());
        QCOMPARE(child<QComboBox>(w, "siralama")->currentIndex(), -1);
    }

    void reportProgramCommandsWriteTheirParameters()
    {
        // The registry's record window is used because the report window reads its current
        // subscriber.
        auto *record =
            qobject_cast<SubscriberRecordWindow *>(windows->window(WindowId::SubscriberRecord));
        QVERIFY(record);
        // rowOf(3) finds subscriber 3's row; selecting it must fill the abone_no field, which
        // proves the record window's current subscriber is 3 before the report runs.
        const int row = record->list()->rowOf(3);
        QVERIFY(row >= 0);
        child<QTableView>(*record, "list")->setCurrentIndex(record->list()->index(row, 0));
        QCOMPARE(qobject_cast<QLineEdit *>(record->field(QStringLiteral("abone_no")))->text(),
                 QStringLiteral("3"));

        // The program's own report window: it reads the record window's subscriber.
        SubscriberReportWindow &w =
            *world.window<SubscriberReportWindow>(WindowId::SubscriberReport);
        w.show();
        // tumHareketler is the default and hides the date panel; musteriCari then uses the fixed
        // start 01.01.2005 and takes the end from son, both written in dd.MM.yyyy form.
        QVERIFY(w.option(QStringLiteral("tumHareketler"))->isChecked());
        QVERIFY(child<QWidget>(w, "tarihPaneli")->isHidden());
        child<QDateTimeEdit>(w, "son")->setDate(QDate(2026, 12, 10));
        w.button(QStringLiteral("musteriCari"))->click();
        QTRY_COMPARE(started(), QStringList{QStringLiteral("abone_no")});
        QCOMPARE(raporValue("abone_no"), QStringLiteral("3"));
        QCOMPARE(raporValue("basla_tarih"), QStringLiteral("01.01.2005"));
        QCOMPARE(raporValue("bitis_tarih"), QStringLiteral("10.12.2026"));

        // Choosing ikiTarihArasi shows the panel and switches the report to abone_no_tarihli, with
        // ilk as the start date.
        w.option(QStringLiteral("ikiTarihArasi"))->setChecked(true);
        QVERIFY(!child<QWidget>(w, "tarihPaneli")->isHidden());
        child<QDateTimeEdit>(w, "ilk")->setDate(QDate(2026, 12, 1));
        w.button(QStringLiteral("musteriCari"))->click();
        QTRY_COMPARE(started().size(), 2);
        QCOMPARE(started().last(), QStringLiteral("abone_no_tarihli"));
        QCOMPARE(raporValue("basla_tarih"), QStringLiteral("01.12.2026"));

        // No order chosen: the descending list.
        w.button(QStringLiteral("borcuOlanlar"))->click();
        QTRY_COMPARE(started().size(), 3);
        QCOMPARE(started().last(), QStringLiteral("son_bakiye2"));

        // Every subscriber of the record window's list, marked by his sales of the days.
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO satislar (abone_no, tarih, urun, verildi) "
                                           "VALUES (3, '2026-12-10 18:00:00', 'Tüp', 'E')"));
        w.option(QStringLiteral("satis"))->setChecked(true);
        child<QDateTimeEdit>(w, "son")->setDate(QDate(2026, 12, 10));
        w.button(QStringLiteral("aktifPasif"))->click();
        QTRY_COMPARE(started().size(), 4);
        // aboneler_suz1 is fed through rapor_suz, which must hold one row for each active
        // subscriber except number 0.
        QCOMPARE(started().last(), QStringLiteral("aboneler_suz1"));
        const int listed =
            Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '1' "
                                                 "AND abone_no <> 0"))
                .toInt();
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM rapor_suz")).toInt(),
                 listed);
        // Subscriber 3, the one with a sale that day, comes back with aktif_mi set to '1'.
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT abone_no FROM rapor_suz WHERE aktif_mi = '1'"))
                     .toInt(),
                 3);
    }

    void subscriberListsGoToTheViewer()
    {
        // A group name with an apostrophe checks that the value is quoted in the SQL as
        // 'Ali''nin'.
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('Ali''nin')"));
        SubscriberReportWindow w(*dm, *world.session, noList, world.main.get());
        w.show();
        // No criterion: nothing.
        w.button(QStringLiteral("aboneler"))->click();
        // With no criterion selected, clicking aboneler hands nothing to the viewer.
        QVERIFY(shown.empty());

        QVERIFY(!child<QComboBox>(w, "grupAdi")->isEnabled());
        // grupAdi is enabled only while kriterGrup is selected; kriterAktif disables it again at
        // the end.
        w.option(QStringLiteral("kriterGrup"))->setChecked(true);
        QVERIFY(child<QComboBox>(w, "grupAdi")->isEnabled());
        child<QComboBox>(w, "grupAdi")
            ->setCurrentIndex(child<QComboBox>(w, "grupAdi")->findText(QStringLiteral("Ali'nin")));
        QVERIFY(child<QComboBox>(w, "grupAdi")->currentIndex() >= 0);
        w.option(QStringLiteral("ikiTarihArasi"))->setChecked(true);
        child<QDateTimeEdit>(w, "ilk")->setDate(QDate(2026, 12, 1));
        child<QDateTimeEdit>(w, "son")->setDate(QDate(2026, 12, 7));
        // Clicked twice: the first run carries the group, the second runs after the group choice
        // is cleared, so shown[1] has no group filter.
        w.button(QStringLiteral("aboneler"))->click();
        w.button(QStringLiteral("aboneler"))->click();
        w.button(QStringLiteral("enCokKazandiran"))->click();
        w.button(QStringLiteral("siparisAlmis"))->click();
        QCOMPARE(int(shown.size()), 4);
        QCOMPARE(shown[0].title, QStringLiteral("Abone Raporu"));
        QCOMPARE(shown[0].file, QStringLiteral("grup_abone.rpt"));
        QVERIFY(shown[0].sql.contains(QStringLiteral("'Ali''nin'")));
        // The group choice is cleared after the run.
        QCOMPARE(child<QComboBox>(w, "grupAdi")->currentIndex(), -1);
        QVERIFY(!shown[1].sql.contains(QStringLiteral("Ali")));
        QCOMPARE(shown[2].title, QStringLiteral("En Çok Kazandıran Aboneler"));
        QCOMPARE(shown[2].file, QStringLiteral("encok_kazandiran.rpt"));
        QCOMPARE(shown[3].file, QStringLiteral("satis_abone.rpt"));
        // Every selection names the first day once and the day after the last day once, so 1 to 7
        // December yields '2026-12-01' and '2026-12-08'. Running each selection proves it is valid
        // SQL on this database.
        for (const Shown &s : shown) {
            QCOMPARE(s.sql.count(QStringLiteral("'2026-12-01'")), 1);
            QCOMPARE(s.sql.count(QStringLiteral("'2026-12-08'")), 1);
            QVERIFY(Sql::exec(dm->db(), s.sql).isActive());
        }
        w.option(QStringLiteral("kriterAktif"))->setChecked(true);
        QVERIFY(!child<QComboBox>(w, "grupAdi")->isEnabled());
    }

    void salesReportTakesTheDesksDayAndRelabels()
    {
        // The call-sale desk's satisTarih is the day the sales report takes when shown.
        auto *desk = qobject_cast<CallSaleWindow *>(windows->window(WindowId::CallSale));
        QVERIFY(desk);
        child<QDateEdit>(*desk, "satisTarih")->setDate(QDate(2026, 12, 10));
        SalesReportWindow &w = *world.window<SalesReportWindow>(WindowId::SalesReport);
        w.show();
        QCOMPARE(child<QDateEdit>(w, "ilkTarih")->date(), QDate(2026, 12, 10));
        QCOMPARE(child<QDateEdit>(w, "sonTarih")->date(), QDate(2026, 12, 10));
        // gunluk is the default, and the date edits stay disabled until tariheGore is ticked.
        QVERIFY(w.option(QStringLiteral("gunluk"))->isChecked());
        QVERIFY(!child<QDateEdit>(w, "ilkTarih")->isEnabled());
        child<QCheckBox>(w, "tariheGore")->setChecked(true);
        QVERIFY(child<QDateEdit>(w, "ilkTarih")->isEnabled());

        // The window opens at ClosedHeight with altPanel hidden; the panel button switches it to
        // OpenHeight, shows the panel and shows "<<", and a second click gives ClosedHeight and
        // ">>" back.
        QCOMPARE(w.height(), SalesReportWindow::ClosedHeight);
        QVERIFY(child<QWidget>(w, "altPanel")->isHidden());
        w.button(QStringLiteral("panel"))->click();
        QCOMPARE(w.height(), SalesReportWindow::OpenHeight);
        QVERIFY(!child<QWidget>(w, "altPanel")->isHidden());
        QCOMPARE(w.button(QStringLiteral("panel"))->text(), QStringLiteral("<<"));

        QCOMPARE(w.button(QStringLiteral("urunRaporu"))->text(), QStringLiteral("Günlük Ürün"));
        // The period option relabels the product and revenue buttons, for example from "Günlük
        // Ürün" to "Yıllık Ürün".
        w.option(QStringLiteral("yillik"))->setChecked(true);
        QCOMPARE(w.button(QStringLiteral("urunRaporu"))->text(), QStringLiteral("Yıllık Ürün"));
        QCOMPARE(w.button(QStringLiteral("hasilatRaporu"))->text(),
                 QStringLiteral("Yıllık Hasılat"));

        // Grouping by "Teslim Edene Göre" gives altGruplama two entries with "Yok" first; going
        // back to grouping "Yok" leaves one.
        child<QComboBox>(w, "gruplama")
            ->setCurrentIndex(
                child<QComboBox>(w, "gruplama")->findText(QStringLiteral("Teslim Edene Göre")));
        QCOMPARE(child<QComboBox>(w, "altGruplama")->count(), 2);
        QCOMPARE(child<QComboBox>(w, "altGruplama")->currentText(), QStringLiteral("Yok"));
        child<QComboBox>(w, "altGruplama")->setCurrentIndex(1);
        w.option(QStringLiteral("detayEvet"))->setChecked(true);
        w.button(QStringLiteral("gosterAlt"))->click();
        // Yıllık, deliverer grouping and sub-grouping index 1 together name
        // satislar_yillik_teslim1; abone_no is written as -1, the start date comes from ilkTarih,
        // and detayEvet is written as "True".
        QTRY_COMPARE(started(), QStringList{QStringLiteral("satislar_yillik_teslim1")});
        QCOMPARE(raporValue("abone_no"), QStringLiteral("-1"));
        QCOMPARE(raporValue("basla_tarih"), QStringLiteral("10.12.2026"));
        QCOMPARE(raporValue("detay"), QStringLiteral("True"));
        child<QComboBox>(w, "gruplama")
            ->setCurrentIndex(child<QComboBox>(w, "gruplama")->findText(QStringLiteral("Yok")));
        QCOMPARE(child<QComboBox>(w, "altGruplama")->count(), 1);

        // Reopened: the desk's day and "Günlük" again.
        w.hide();
        child<QDateEdit>(*desk, "satisTarih")->setDate(QDate(2026, 12, 11));
        w.show();
        QCOMPARE(child<QDateEdit>(w, "ilkTarih")->date(), QDate(2026, 12, 11));
        QVERIFY(w.option(QStringLiteral("gunluk"))->isChecked());

        w.button(QStringLiteral("panel"))->click();
        QCOMPARE(w.height(), SalesReportWindow::ClosedHeight);
        QCOMPARE(w.button(QStringLiteral("panel"))->text(), QStringLiteral(">>"));
    }

    void salesReportWithoutADeskStartsToday()
    {
        // With noDesk there is no desk day, and the start date falls back to the date the test
        // expects as today.
        SalesReportWindow w(*dm, *world.session, noDesk, world.main.get());
        w.show();
        QCOMPARE(child<QDateEdit>(w, "ilkTarih")->date(), QDate(2026, 12, 15));
    }

    void salesViewerReports()
    {
        // The goster button with no criterion chosen gives exactly one warning, stored as
        // title|text, and no hand-over.
        SalesReportWindow w(*dm, *world.session, noDesk, world.main.get());
        w.show();
        w.button(QStringLiteral("goster"))->click();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen rapor almak için kriter seçiniz.")});
        QVERIFY(shown.empty());

        // Monthly with hasilat and grafiksiz selects aylik_urun_rapor.rpt; switching to mahalle
        // with pastaGrafikli selects aylik_mahalle_pasta.rpt.
        w.option(QStringLiteral("aylik"))->setChecked(true);
        w.option(QStringLiteral("hasilat"))->setChecked(true);
        w.option(QStringLiteral("grafiksiz"))->setChecked(true);
        child<QCheckBox>(w, "tariheGore")->setChecked(true);
        child<QDateEdit>(w, "ilkTarih")->setDate(QDate(2026, 12, 1));
        child<QDateEdit>(w, "sonTarih")->setDate(QDate(2026, 12, 31));
        w.button(QStringLiteral("goster"))->click();
        w.option(QStringLiteral("mahalle"))->setChecked(true);
        w.option(QStringLiteral("pastaGrafikli"))->setChecked(true);
        w.button(QStringLiteral("goster"))->click();
        w.button(QStringLiteral("silinenSatislar"))->click();
        w.button(QStringLiteral("genelSatis"))->click();
        QCOMPARE(int(shown.size()), 4);
        QCOMPARE(shown[0].title, QStringLiteral("Satış Raporları"));
        QCOMPARE(shown[0].file, QStringLiteral("aylik_urun_rapor.rpt"));
        QCOMPARE(shown[1].file, QStringLiteral("aylik_mahalle_pasta.rpt"));
        QCOMPARE(shown[2].file, QStringLiteral("silinen_satislar.rpt"));
        QCOMPARE(shown[3].file, QStringLiteral("satisgenel_aylik.rpt"));
        // 1 to 31 December yields the bound '2027-01-01', the day after the last day.
        for (const Shown &s : shown) {
            QCOMPARE(s.sql.count(QStringLiteral("'2026-12-01'")), 1);
            QCOMPARE(s.sql.count(QStringLiteral("'2027-01-01'")), 1);
            QVERIFY(Sql::exec(dm->db(), s.sql).isActive());
        }
        // The warning from the empty run is still the only message, so none of the later runs
        // warned.
        QCOMPARE(world.messages.shown.size(), 1);
    }

private:
    QStringList started() const { return reportProgram.started(); }
    // Reads one column from the rapor table; the name is pasted into the SQL, so only fixed column
    // names from these tests are passed.
    QString raporValue(const char *column) const
    {
        return Sql::scalar(dm->db(),
                           QStringLiteral("SELECT %1 FROM rapor").arg(QLatin1String(column)))
            .toString();
    }

    test::ProgramWorld world;
    // For the windows made on their own: no record window list, no desk day.
    SubscriberListing noList;
    SalesDay noDesk;
    // Both pointers are set in init from the world and are not owned here.
    Database *dm = nullptr;
    WindowRegistry *windows = nullptr;
    // Installed in init and removed in cleanup; started() lists the report names in the order they
    // were launched.
    test::StandInReportProgram reportProgram;
    std::vector<Shown> shown;
};

ZOZIR_TEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
