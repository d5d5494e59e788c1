// The operator's desk at a busy dealer, with its windows built as the program builds them
// (offscreen): a call from the device to its card on screen, and the desk's reload of a day.
//   zozir_desk_bench [--subscribers N] [--calls N] [--year-lines N] [benchmark flags]
#include "app/ProgramWindows.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportPainter.h"
#include "sales/CallSaleWindow.h"
#include "sales/SalesLineModel.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "shell/TurkishQt.h"
#include "shell/WindowRegistry.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"

#include "BenchMain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zozir;

namespace {

int g_subscribers = 200000;
int g_calls = 2000000;
int g_yearLines = 1000000;

struct Desk
{
    QTemporaryDir dir;
    Database dm;
    std::unique_ptr<Session> session;
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallerIdHost> host;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppContext> context;
    CallSaleWindow *arama = nullptr;
    CallerCards *cards = nullptr;
    QStringList numbers;

    Desk()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        QElapsedTimer t;
        t.start();
        DemoData::Options o;
        o.subscribers = g_subscribers;
        o.pastCalls = g_calls;
        o.callsToday = 800;
        o.ordersToday = 400;
        DemoData::create(dm.db(), o);
        Sql::exec(dm.db(), QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "database: %d subscribers, %d calls, built in %.1f s\n", g_subscribers,
                     g_calls, double(t.elapsed()) / 1000.0);
        QSqlQuery q =
            Sql::exec(dm.db(), QStringLiteral("SELECT cep_tel FROM abone WHERE "
                                              "abone_no > 0 ORDER BY abone_no LIMIT 2000"));
        while (q.next())
            numbers << q.value(0).toString();
        session = std::make_unique<Session>(dm);
        session->assume(QStringLiteral("demo"));
        intake = std::make_unique<CallerIntake>(dm);
        host = std::make_unique<CallerIdHost>(
            dm, *intake, DeviceSettings{{}, {}, QStringLiteral("zozir-desk-bench")});
        windows = std::make_unique<WindowRegistry>();
        main = std::make_unique<MainWindow>(dm, *session, *windows);
        context.reset(new AppContext{dm, *session, *intake, *host, *main, *windows});
        registerWindows(*context);
        windows->createAll(main->mdiArea());
        main->show();
        windows->show(WindowId::CallSale);
        arama = qobject_cast<CallSaleWindow *>(windows->window(WindowId::CallSale));
        cards = arama->findChild<CallerCards *>();
        QApplication::processEvents();
    }
};

// A year of order lines for the report benchmark, spread evenly over its days.
struct Year
{
    QTemporaryDir dir;
    Database dm;

    Year()
    {
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("year.db")), &error))
            qFatal("%s", qPrintable(error));
        Transaction tx(dm.db());
        Sql::exec(dm.db(),
                  QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "?) INSERT INTO satislar (abone_no, tarih, saati, urun, miktar, "
                      "teslim_eden, odeme_sekli, verildi, durum, alinan, kdv_tutar, kalan) "
                      "SELECT 1 + i % 20000, date('2026-01-01', '+' || ((i - 1) * 365 / "
                      "?) || ' days'), '10:00', CASE i % 5 WHEN 0 THEN '19 Lt Damacana Su' "
                      "WHEN 1 THEN '2 Kg Tüp' WHEN 2 THEN '5 Lt Pet Su' ELSE '12 Kg Tüp' END, "
                      "1 + i % 3, 'Kasa', 'Nakit', 'E', '1', 100, 100, 0 FROM n"),
                  {qMax(1, g_yearLines), qMax(1, g_yearLines)});
        tx.commit();
    }
};

// The worlds are made by the first benchmark that needs them and owned by main, so windows and
// connections go before the application does.
struct Worlds
{
    std::unique_ptr<Desk> desk;
    std::unique_ptr<Year> year;
};
Worlds *g_worlds = nullptr;

Desk &desk()
{
    if (!g_worlds->desk)
        g_worlds->desk = std::make_unique<Desk>();
    return *g_worlds->desk;
}

Year &year()
{
    if (!g_worlds->year)
        g_worlds->year = std::make_unique<Year>();
    return *g_worlds->year;
}

// From the device's report to the caller's card shown and painted, with the call logged and
// the desk's call list updated on the way.
void BM_CallToCard(benchmark::State &state)
{
    Desk &d = desk();
    int i = 0;
    for (auto _ : state) {
        const QString number = d.numbers[i++ % d.numbers.size()];
        const QString error = d.host->receive({DeviceCall::Kind::SingleLine, number, {}, {}});
        CallerCardWindow *card = d.cards->newest();
        if (!error.isEmpty() || !card || !card->isVisible()) {
            state.SkipWithError("no card");
            break;
        }
        card->repaint();
        state.PauseTiming();
        card->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["calls_today"] = d.arama->callView()->model()->rowCount();
}
BENCHMARK(BM_CallToCard)->Unit(benchmark::kMillisecond)->Iterations(200);

// "Günlük Satışlar" reloaded on a day of 400 order lines: the lines, the totals, the product
// pieces and the grid painted.
void BM_DeskDayReload(benchmark::State &state)
{
    Desk &d = desk();
    d.arama->tabs()->setCurrentIndex(CallSaleWindow::SalesPage);
    for (auto _ : state) {
        d.arama->refreshSales();
        d.arama->salesView()->viewport()->repaint();
    }
    state.counters["lines"] = d.arama->sales()->rowCount();
}
BENCHMARK(BM_DeskDayReload)->Unit(benchmark::kMillisecond);

// A year of sales (1 000 000 order lines unless --year-lines) through the monthly product report
// with its pie, from the selection to the PDF file.
void BM_MonthlyProductReportPdf(benchmark::State &state)
{
    Year &y = year();
    QString error;
    const auto definition = ReportDefinition::parse(
        R"({"title": "Aylık Ürün Satışları", "groups": [{"field": "tarih", "period": "month"},
            {"field": "urun"}], "detail": false,
            "columns": [{"field": "urun", "caption": "Ürün", "width": 3},
              {"field": "miktar", "caption": "Miktar", "format": "number", "total": true},
              {"field": "alinan", "caption": "Alınan", "format": "money", "total": true},
              {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
            "chart": {"type": "line", "category": "urun", "value": "miktar"}})",
        QStringLiteral("aylik_urun_cizgi"), &error);
    const QString sql = QStringLiteral("SELECT tarih, urun, miktar, alinan, kdv_tutar, "
                                       "teslim_eden, kalan FROM satislar WHERE tarih >= "
                                       "'2026-01-01' AND tarih < '2027-01-01'");
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder(y.dm.db()).build(*definition, sql);
        ReportPainter painter(doc);
        if (!painter.writePdf(y.dir.filePath(QStringLiteral("yil.pdf"))))
            state.SkipWithError("no pdf");
        pages = doc.rows;
    }
    state.counters["groups"] = pages;
}
BENCHMARK(BM_MonthlyProductReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    installTurkishQt(); // the windows as the program shows them
    Worlds worlds;
    g_worlds = &worlds;
    const int rc = runBenchmarks(
        argc, argv,
        {{"--subscribers", &g_subscribers}, {"--calls", &g_calls}, {"--year-lines", &g_yearLines}});
    g_worlds = nullptr;
    return rc;
}
