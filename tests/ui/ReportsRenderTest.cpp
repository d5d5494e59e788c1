/*
 * Renders every .rpt file in ZOZIR_REPORTS_DIR to a PDF against a DemoWorld seeded once with a
 * year of orders and a few side-table rows, and runs the separate report binary by name. For each
 * name, everyReportRendersToPdf first asks ReportViewer::build with no SQL; when the error says
 * the report has no query of its own, viewerQuery builds the selection the way the windows do.
 * Failures are collected instead of stopping at the first, so a single run lists every report that
 * did not render. reportProgram checks exit codes and stderr for a good name, an unknown name and
 * a missing database.
 */
#include "DemoWorld.h"
#include "TestMain.h"
#include "callerid/CallList.h"
#include "data/DbError.h"
#include "data/Sql.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "reports/SalesReports.h"
#include "reports/SubscriberReports.h"
#include "sales/OrderTaking.h"
#include "sales/SalePosting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace zozir;

namespace {

// The selection a window hands over with a viewer file, as the windows build it.
QString viewerQuery(const QString &file)
{
    // One whole-year period, so every built selection covers the seeded orders.
    const ReportPeriod year = ReportPeriod::between(QDate(2026, 1, 1), QDate(2026, 12, 31));
    using C = SalesReports::Criterion;
    // Maps the second part of a sales file name to its criterion. For example aylik_mahalle_pasta
    // matches with capture 2 "mahalle" and suffix "_pasta", giving the Neighbourhood query; the
    // gunluk/aylik/yillik part is matched but not used.
    static const QList<QPair<QString, C>> criteria = {
        {QStringLiteral("hasilaturun"), C::Revenue},
        {QStringLiteral("urun"), C::Product},
        {QStringLiteral("teslimeden"), C::Deliverer},
        {QStringLiteral("grup"), C::Group},
        {QStringLiteral("mahalle"), C::Neighbourhood},
        {QStringLiteral("odemesekli"), C::PaymentType}};
    static const QRegularExpression sales(
        QStringLiteral("^(gunluk|aylik|yillik)_(urun|hasilaturun|teslimeden|grup|mahalle|"
                       "odemesekli)(_.*)?$"));
    if (const auto m = sales.match(file); m.hasMatch())
        for (const auto &[word, criterion] : criteria)
            if (m.captured(2) == word)
                return SalesReports::criterionQuery(criterion, year);
    // Every satisgenel_ file gets the monthly general query, whatever its suffix.
    if (file.startsWith(QLatin1String("satisgenel_")))
        return SalesReports::general(SalesReports::Period::Monthly, year).report.sql;
    if (file == QLatin1String("silinen_satislar"))
        return SalesReports::deletedSales(year).sql;
    using K = SubscriberReports::Criterion;
    static const QHash<QString, K> subscribers = {
        {QStringLiteral("mahalle_abone"), K::Neighbourhood},
        {QStringLiteral("grup_abone"), K::Group},
        {QStringLiteral("odeme_abone"), K::PaymentPlace},
        {QStringLiteral("abone_tarih"), K::Registered},
        {QStringLiteral("aktif_abone"), K::Active},
        {QStringLiteral("pasif_abone"), K::Deleted}};
    // An unconnected database handle; only the SQL text of the returned reports is used.
    QSqlDatabase none;
    if (subscribers.contains(file))
        return SubscriberReports(none).subscribers(subscribers.value(file), year).sql;
    if (file == QLatin1String("encok_kazandiran"))
        return SubscriberReports(none).topEarners(year).sql;
    if (file == QLatin1String("satis_abone"))
        return SubscriberReports(none).orderedSubscribers(year).sql;
    if (file == QLatin1String("aramayanlar"))
        return CallList::reportQuery();
    if (file == QLatin1String("merkezstok"))
        return QStringLiteral(
            "SELECT urun_adi, stok_durumu, fiyati, kdv_orani, alis_fiyati FROM urunler");
    if (file == QLatin1String("hesap_bakiye_cizgi"))
        return QStringLiteral(
            "SELECT gelir_gider.`gelir`, gelir_gider.`gider`, hesaplar.`hesap_adi` FROM "
            "`gelir_gider` gelir_gider INNER JOIN `hesaplar` hesaplar ON gelir_gider.`hesap_adi` "
            "= hesaplar.`hesap_adi` ORDER BY hesaplar.`hesap_adi` ASC");
    if (file.startsWith(QLatin1String("gider_ana_")))
        return QStringLiteral("SELECT gelir_gider.`gider`, gelir_gider.`tarih`, "
                              "gelir_gider.`ana_kategori` FROM `gelir_gider` gelir_gider WHERE "
                              "gelir_gider.`kategori` <> 'Virman'");
    // A broad substring match, checked after the exact and prefix names above so those win first.
    if (file.contains(QLatin1String("gelirgider")) || file.contains(QLatin1String("kategori")))
        return QStringLiteral("SELECT gelir_gider.`gelir`, gelir_gider.`gider`, "
                              "gelir_gider.`tarih`, gelir_gider.`kategori`, "
                              "gelir_gider.`aciklama`, gelir_gider.`hesap_adi` FROM "
                              "`gelir_gider` gelir_gider");
    // An empty result means no window hands this file a selection, and the caller records it as a
    // failure.
    return {};
}

} // namespace

// Every report the program can name, on a demo database with a year of business in it.
class ReportsRenderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Subscriber numbers 1 to 40 in the loop below match the count opened here.
        QVERIFY(world.open(40));
        QSqlDatabase db = world.dm->db();
        // Orders over the year, most of them delivered, one deleted.
        const char *products[] = {"12 Kg Tüp", "19 Lt Damacana Su", "2 Kg Tüp"};
        const char *places[] = {"Kasa", "Araç 1", "Araç 2"};
        const SalePosting posting(db);
        // 60 orders: the month cycles through i % 12 and the day through 1 + i % 27, so no day is
        // past the 27th of any month; product and place cycle by 3, and every fourth order is
        // Veresiye. Orders with i % 5 == 0 (12 of them) stay unposted. Order 7 (7 % 5 = 2) is
        // posted first and then removed, which gives one deleted sale.
        for (int i = 0; i < 60; ++i) {
            OrderTaking::Order o;
            o.aboneNo = 1 + i % 40;
            o.day = QDate(2026, 1 + i % 12, 1 + i % 27);
            o.product = QString::fromUtf8(products[i % 3]);
            o.quantity = QString::number(1 + i % 3);
            o.paymentPlace = QString::fromUtf8(places[i % 3]);
            o.paymentType = i % 4 == 0 ? QStringLiteral("Veresiye") : QStringLiteral("Nakit");
            const auto no = OrderTaking(db).take(o);
            QVERIFY(no);
            if (i % 5 != 0)
                posting.post(*no);
            if (i == 7)
                posting.remove(*no);
        }
        // One row each for dolum, gelir_gider and cek_senet, so the reports built on those tables
        // have data.
        Sql::exec(db, QStringLiteral("INSERT INTO dolum (tarih, urun_adi, sayi, tutar, "
                                     "irsaliye_no, irsaliye_tarihi, fatura_no, abone_no, "
                                     "firma_adi) VALUES ('2026-03-02', '12 Kg Tüp', 40, 27600, "
                                     "'İ-1', '2026-03-02', 'F-1', 7, 'Gaz A.Ş.')"));
        Sql::exec(db, QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, "
                                     "aciklama, gider, cins, abone_no) VALUES ('2026-03-10', "
                                     "'Kasa', 'Alış', 'Gaz ödemesi', 20000, 'TL', '7')"));
        // Copies the income/expense row into gelir_gider_rapor as well.
        Sql::exec(db, QStringLiteral("INSERT INTO gelir_gider_rapor SELECT * FROM gelir_gider"));
        Sql::exec(db, QStringLiteral("INSERT INTO cek_senet (islem_tarihi, vade_tarihi, cinsi, "
                                     "turu, durum, evrak_no, tutar, banka_adi, kesideci) VALUES "
                                     "('2026-11-01', '2027-01-15', 'Çek', 'Alınan', 'Portföyde', "
                                     "'A-77', 5000, 'Ziraat', 'Ali Kaya')"));
        // Runs two subscriber reports so their report tables are filled, then sets hesap_adi and
        // detay in rapor and replaces rapor_suz with five subscribers marked active.
        SubscriberReports reports(db);
        reports.allFirms();
        reports.customerStatement(QStringLiteral("4"), ReportPeriod::all(QDate(2026, 12, 15)));
        Sql::exec(db, QStringLiteral("UPDATE rapor SET hesap_adi = 'Araç 1', detay = 'True'"));
        Sql::exec(db, QStringLiteral("DELETE FROM rapor_suz"));
        for (int key : {1, 2, 3, 4, 5})
            Sql::exec(db,
                      QStringLiteral("INSERT INTO rapor_suz (abone_no, aktif_mi) VALUES (?, "
                                     "'1')"),
                      {key});
        const QDir shipped(QStringLiteral(ZOZIR_REPORTS_DIR));
        names = shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        // More than 100 files guards against a wrong or empty reports directory passing with
        // nothing checked.
        QVERIFY(names.size() > 100);
    }
    void cleanupTestCase() { world.close(); }

    // Each report, with the data it is handed, makes a PDF: report-program names with their
    // own queries, viewer files with the selection their window gives.
    void everyReportRendersToPdf()
    {
        QStringList failed;
        int withRows = 0;
        for (const QString &file : std::as_const(names)) {
            const QString name = file.chopped(4);
            QString error;
            // The probe passes no SQL: reports that carry their own query build here.
            const auto probe = ReportViewer::build(world.dm->db(), name, QString(), {}, &error);
            QString sql;
            // "sorgusu yok" in the error means the file has no query of its own, so it needs a
            // selection from a window.
            if (!probe && error.contains(QStringLiteral("sorgusu yok"))) {
                sql = viewerQuery(name);
                if (sql.isEmpty()) {
                    failed << name + QStringLiteral(": no window hands this file a selection");
                    continue;
                }
            }
            // The probe is reused when it succeeded without SQL; otherwise the report is built
            // again with the selection. A probe that failed for another reason is built again with
            // empty SQL, so its error is recorded.
            const auto doc = sql.isEmpty() && probe
                                 ? probe
                                 : ReportViewer::build(world.dm->db(), name, sql, {}, &error);
            if (!doc) {
                failed << name + QStringLiteral(": ") + error;
                continue;
            }
            // Counts reports that found at least one row.
            withRows += doc->rows > 0;
            // ZOZIR_REPORT_PDFS keeps the files for a look.
            const QString keep = qEnvironmentVariable("ZOZIR_REPORT_PDFS");
            const QString pdf = (keep.isEmpty() ? world.dir->path() : keep) + QLatin1Char('/') +
                                name + QStringLiteral(".pdf");
            if (!ReportPainter(*doc).writePdf(pdf)) {
                failed << name + QStringLiteral(": no PDF");
                continue;
            }
            QFile f(pdf);
            // A real PDF begins with the five bytes %PDF-.
            if (!f.open(QIODevice::ReadOnly) || f.read(5) != "%PDF-")
                failed << name + QStringLiteral(": not a PDF");
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        // A handful of reports may have nothing to show on this data; most must.
        QVERIFY2(withRows > names.size() * 3 / 4, qPrintable(QString::number(withRows)));
    }

    // The report program by name: a label sheet from its place number, an unknown name and a
    // missing database said plainly.
    void reportProgram()
    {
        const QString program = QStringLiteral(ZOZIR_RAPOR_BIN);
        QProcess p;
        // The offscreen platform lets the child process render without a display.
        p.setProcessEnvironment([] {
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            return env;
        }());
        const QString db = world.dm->path();
        const QString pdf = world.dir->filePath(QStringLiteral("etiket.pdf"));
        p.start(program, {QStringLiteral("abone_tek_etiket5"), QStringLiteral("--db"), db,
                          QStringLiteral("--pdf"), pdf});
        // Each run gets 30 seconds before the wait fails.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(pdf));

        p.start(program, {QStringLiteral("olmayan_rapor"), QStringLiteral("--db"), db,
                          QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(30000));
        // An unknown report name exits with 1 and names the report on stderr.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("Rapor bulunamadı: olmayan_rapor")));

        p.start(program,
                {QStringLiteral("aboneler"), QStringLiteral("--db"),
                 world.dir->filePath(QStringLiteral("yok.db")), QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("Veritabanı bulunamadı")));
        // A missing database must be reported, not created as an empty file.
        QVERIFY(!QFile::exists(world.dir->filePath(QStringLiteral("yok.db"))));
    }

private:
    test::DemoWorld world;
    QStringList names;
};

ZOZIR_TEST_MAIN(ReportsRenderTest)
#include "ReportsRenderTest.moc"
