// Reports of a busy dealer's year: 200 000 subscribers and 1 000 000 order lines.
//   zozir_report_bench [--subscribers N] [--sales N] [--small] [benchmark flags]
//   (ZOZIR_BENCH_SMALL=1 is the same as --small: 2 000 subscribers, 20 000 lines)
// The database is built once and kept as /tmp/zozir-report-bench-<subscribers>-<sales>.db.
// Every case runs in a child process of this program ("--case REPORT MODE DB"), so the peak
// memory (VmHWM) it reports is that report's own.
//   pdf      the finished PDF, as `zozir-rapor NAME --pdf FILE` writes it
//   preview  the preview window until its first page is painted
//   naive    the whole document built in memory, then painted (the old way, kept callable)
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "shell/TurkishQt.h"

#include "BenchMain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace zozir;

namespace {

int g_subscribers = 200000;
int g_sales = 1000000;
QString g_program;

// The year's detailed sales report: every order line of 2026 (with "detay" set).
const char *const YearReport = "satislar_yillik_1";

long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString databasePath()
{
    return QStringLiteral("/tmp/zozir-report-bench-%1-%2.db").arg(g_subscribers).arg(g_sales);
}

// A year of order lines spread over the subscribers, several products, payments and carriers.
void fillSales(const QSqlDatabase &db)
{
    Transaction tx(db);
    Sql::exec(
        db,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO satislar (abone_no, adi, tarih, saati, urun, miktar, emanet_miktar, "
            "teslim_eden, odeme_sekli, verildi, durum, grup, alinan, birim_fiyati, tutar, "
            "kdv_tutar, kalan) "
            "SELECT 1 + i * 7919 % ?, 'Müşteri ' || i, date('2026-01-01', '+' || ((i - 1) * 365 "
            "/ ?) || ' days'), printf('%02d:%02d', 8 + i % 11, i % 60), "
            "CASE i % 3 WHEN 0 THEN '19 Lt Damacana Su' WHEN 1 THEN '12 Kg Tüp' ELSE "
            "'2 Kg Tüp' END, 1 + i % 3, 1, CASE i % 2 WHEN 0 THEN 'Araç 1' ELSE 'Kasa' END, "
            "CASE i % 4 WHEN 0 THEN 'Nakit' WHEN 1 THEN 'Kredi Kartı' WHEN 2 THEN 'Veresiye' "
            "ELSE 'Havale' END, 'E', '1', 'Ev', 100 + i % 900, 100 + i % 900, 100 + i % 900, "
            "100 + i % 900, i % 4 = 2 FROM n"),
        {g_sales, g_subscribers, g_sales});
    tx.commit();
}

// Builds the database once; later runs of the same size reuse the file.
void ensureDatabase()
{
    const QString path = databasePath();
    if (QFileInfo::exists(path))
        return;
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    QElapsedTimer t;
    t.start();
    {
        Database dm;
        QString error;
        if (!dm.open(building, &error))
            qFatal("%s", qPrintable(error));
        DemoData::Options o;
        o.subscribers = g_subscribers;
        o.callsToday = 0;
        o.withUser = false;
        DemoData::create(dm.db(), o);
        fillSales(dm.db());
        // The report program's hand-over row: the whole year, in detail, active subscribers.
        Sql::exec(dm.db(), QStringLiteral("DELETE FROM rapor"));
        Sql::exec(dm.db(),
                  QStringLiteral("INSERT INTO rapor (basla_tarih, bitis_tarih, detay, aktif, "
                                 "sirala) VALUES ('2026-01-01', '2026-12-31', 'True', '', '')"));
        Sql::exec(dm.db(), QStringLiteral("ANALYZE"));
    }
    QFile::rename(building, path);
    std::fprintf(stderr, "database %s: %d subscribers, %d order lines, built in %.1f s\n",
                 qPrintable(path), g_subscribers, g_sales, double(t.elapsed()) / 1000.0);
}

// One case in this process; prints "ms peak_kb first_ms pages".
int runCase(const QString &report, const QString &mode, const QString &db)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(18, 0)));
    QElapsedTimer t;
    t.start();
    Database dm;
    QString error;
    if (!dm.open(db, &error))
        qFatal("%s", qPrintable(error));
    const QString pdf = QStringLiteral("/tmp/zozir-report-bench-%1-%2.pdf")
                            .arg(report)
                            .arg(QCoreApplication::applicationPid());
    qint64 first = 0;
    int pages = 0;
    if (mode == QLatin1String("naive")) {
        auto doc = ReportViewer::build(dm.db(), report, QString(), QString(), &error);
        if (!doc)
            qFatal("%s", qPrintable(error));
        ReportPainter painter(*doc);
        pages = painter.writePdf(pdf) ? painter.pagesKnown() : 0;
    } else if (mode == QLatin1String("pdf")) {
        auto stream = ReportViewer::open(dm.db(), report, QString(), QString(), &error);
        if (!stream)
            qFatal("%s", qPrintable(error));
        ReportPainter painter(*stream);
        pages = painter.writePdf(pdf) ? painter.pagesKnown() : 0;
    } else {
        auto stream = ReportViewer::open(dm.db(), report, QString(), QString(), &error);
        if (!stream)
            qFatal("%s", qPrintable(error));
        ReportPreview preview(std::move(stream));
        preview.setAttribute(Qt::WA_DeleteOnClose, false);
        preview.show();
        // The first page is on screen once the window has painted.
        while (preview.preview()->paintedPages().isEmpty())
            QApplication::processEvents();
        first = t.elapsed();
        pages = preview.preview()->pageCount();
    }
    const qint64 ms = t.elapsed();
    QFile::remove(pdf);
    std::printf("%lld %ld %lld %d\n", ms, peakKb(), first, pages);
    return 0;
}

// Figures of the engine before pages were streamed (the whole document built in memory, then
// every page painted; the preview painted all pages before showing one), on the large
// database of this bench, RelWithDebInfo, two idle cores: seconds and peak MB.
struct Before
{
    const char *report;
    const char *mode;
    double seconds;
    double mb;
};
const Before BeforeFigures[] = {
    {"aboneler", "pdf", 30, 356},
    {"satislar_yillik_1", "pdf", 103, 1220},
};

void BM_Report(benchmark::State &state, const char *report, const char *mode)
{
    ensureDatabase();
    for (auto _ : state) {
        QProcess child;
        child.start(g_program, {QStringLiteral("--case"), QString::fromLatin1(report),
                                QString::fromLatin1(mode), databasePath()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the report failed");
            break;
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(double(f.value(0).toLongLong()) / 1000.0);
        state.counters["peak_MB"] = double(f.value(1).toLong()) / 1024.0;
        if (std::strcmp(mode, "preview") == 0)
            state.counters["first_page_s"] = double(f.value(2).toLongLong()) / 1000.0;
        for (const Before &b : BeforeFigures)
            if (g_subscribers == 200000 && g_sales == 1000000 &&
                std::strcmp(b.report, report) == 0 && std::strcmp(b.mode, mode) == 0 &&
                b.seconds > 0) {
                state.counters["before_s"] = b.seconds;
                state.counters["before_MB"] = b.mb;
            }
    }
}
BENCHMARK_CAPTURE(BM_Report, aboneler_pdf, "aboneler", "pdf")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Report, aboneler_preview, "aboneler", "preview")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Report, year_pdf, YearReport, "pdf")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Report, year_preview, YearReport, "preview")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--case") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        installTurkishQt(); // as zozir-rapor starts
        return runCase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]));
    }
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--small") == 0)
            continue;
        rest.push_back(argv[i]);
    }
    if (rest.size() != size_t(argc) || qEnvironmentVariableIntValue("ZOZIR_BENCH_SMALL")) {
        g_subscribers = 2000;
        g_sales = 20000;
    }
    return runBenchmarks(int(rest.size()), rest.data(),
                         {{"--subscribers", &g_subscribers}, {"--sales", &g_sales}});
}
