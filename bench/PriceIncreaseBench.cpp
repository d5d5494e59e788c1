// "Zam Ekle": an increase passed on to 20 000 indebted subscribers among 1 000 000 delivered
// lines (default sizes).
//   zozir_price_bench [--subscribers N] [--lines N] [benchmark flags]
// Ours: per subscriber one transaction, his delivered lines read newest first through the
// (abone_no, tarih) index and left as soon as the balance no longer covers them.
// The naive way beside it: every delivered line of the subscriber read whole, and each new
// line and each balance change written in a statement (and a transaction) of its own; it runs
// over a hundredth of the subscribers, and its counter gives the time the whole run would take.
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/Sql.h"
#include "sales/PriceIncrease.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zozir;

namespace {

// Read when the fixture is first built, inside the first benchmark and after main has parsed the
// flags, so --subscribers and --lines take effect there and no later change does.
int g_subscribers = 20000;
int g_lines = 1000000;
const QString Tube = QStringLiteral("12 Kg Tüp");
const QString Water = QStringLiteral("19 Lt Su");

// The single database shared by both benchmarks. dir is declared before dm, so the folder exists
// when the database file is opened in it and is removed only after dm is destroyed.
struct World
{
    QTemporaryDir dir;
    Database dm;
    PriceIncrease::Increase increase;

    World()
    {
        // Every generated delivery falls before this date. With default sizes the last line is day
        // 49·7+6 = 349 after 2025-01-01, which is still in 2025.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.db();
        // All rows go in under one transaction, committed after both loops, instead of one commit
        // per row.
        Transaction tx(db);
        QSqlQuery sub(db);
        sub.prepare(QStringLiteral("INSERT INTO abone (abone_no, adi, soyadi, grup, aktif, "
                                   "sonbakiye) VALUES (?, 'AYŞE', 'KAYA', 'Ev', '1', ?)"));
        QSqlQuery line(db);
        line.prepare(QStringLiteral(
            "INSERT INTO satislar (abone_no, durum, tarih, urun, miktar, kdv_tutar, verildi) "
            "VALUES (?, '1', ?, ?, ?, ?, 'E')"));
        // With the defaults, 1 000 000 / 20 000 = 50 lines per subscriber. max keeps one line each
        // when --lines is below --subscribers. Integer division drops the remainder, so fewer than
        // g_lines rows can be written.
        const int perSubscriber = std::max(1, g_lines / g_subscribers);
        const QDate first(2025, 1, 1);
        for (int no = 1; no <= g_subscribers; ++no) {
            // He still owes for his last few deliveries.
            sub.addBindValue(no);
            // Balances run from 100 to 800. For example, no = 3 gives 400. With 60 per line,
            // newest first, six lines are covered (360), and the seventh reaches 420 and stops the
            // walk.
            sub.addBindValue(double(100 * (1 + no % 8)));
            if (!sub.exec())
                qFatal("abone");
            for (int i = 0; i < perSubscriber; ++i) {
                line.addBindValue(no);
                // Deliveries are weekly, shifted by no % 7 days per subscriber. Line i = 0 is the
                // oldest, so the newest is the last one inserted.
                line.addBindValue(first.addDays(i * 7 + no % 7).toString(Qt::ISODate));
                // Every third line (i = 0, 3, 6, …) is water and the rest are tubes. The quantity
                // alternates between 1 and 2.
                line.addBindValue(i % 3 == 0 ? Water : Tube);
                line.addBindValue(1 + i % 2);
                line.addBindValue(60.0);
                if (!line.exec())
                    qFatal("satislar");
            }
        }
        tx.commit();
        // Gives the query planner statistics on the loaded tables before any timed query runs.
        Sql::exec(db, QStringLiteral("ANALYZE"));
        QString err;
        // Per-unit increases of 25 for the tube and 5 for water, given as text and parsed by
        // PriceIncrease::read. A parse failure ends the program.
        if (!PriceIncrease::read({{{Tube, QStringLiteral("25")}, {Water, QStringLiteral("5")}}},
                                 &increase, &err))
            qFatal("%s", qPrintable(err));
    }
};

// A function-local static, built on the first call. That call comes before the timing loop of the
// first benchmark, so building the data is never timed.
World &world()
{
    static World w;
    return w;
}

void BM_PriceIncreaseNaive(benchmark::State &state)
{
    World &w = world();
    // The Arg set in main: a hundredth of g_subscribers, at least 1. That is 200 by default.
    const int subscribers = int(state.range(0));
    const QSqlDatabase db = w.dm.db();
    QElapsedTimer t;
    int lines = 0;
    for (auto _ : state) {
        t.start();
        // Every fixture subscriber starts with a balance above 0, so on fresh data this picks the
        // first N subscriber numbers.
        QSqlQuery subs = Sql::exec(
            db, QStringLiteral("SELECT * FROM abone WHERE sonbakiye > 0 ORDER BY abone_no LIMIT ?"),
            {subscribers});
        while (subs.next()) {
            const int no = subs.value(QStringLiteral("abone_no")).toInt();
            const Money balance = Money::fromVariant(subs.value(QStringLiteral("sonbakiye")));
            QSqlQuery all = Sql::exec(db,
                                      QStringLiteral("SELECT * FROM satislar WHERE abone_no = ? "
                                                     "AND verildi = 'E' ORDER BY tarih DESC"),
                                      {no});
            // All rows are copied out before any write, so the UPDATE and INSERT below never run
            // while this SELECT is still being read.
            std::vector<QSqlRecord> rows;
            while (all.next())
                rows.push_back(all.record());
            Money covered;
            for (const QSqlRecord &r : rows) {
                const QString product = r.value(QStringLiteral("urun")).toString();
                // Increase lines are skipped. They neither count towards the balance nor get
                // increased again.
                if (product == PriceIncrease::Product)
                    continue;
                covered += Money::fromVariant(r.value(QStringLiteral("kdv_tutar")));
                // The line that pushes the running total past the balance is not increased. For
                // example, a balance of 100 covers the first line (60) and stops at the second
                // (120).
                if (balance < covered)
                    break;
                Money perUnit;
                // A product with no increase still counts towards coverage but gets no new line.
                if (!w.increase.increaseFor(product, &perUnit))
                    continue;
                // For example, a tube line of quantity 2 gives 25 × 2 = 50.
                const Money d = perUnit.times(r.value(QStringLiteral("miktar")).toDouble());
                Sql::exec(db,
                          QStringLiteral("UPDATE abone SET sonbakiye = sonbakiye + ? "
                                         "WHERE abone_no = ?"),
                          {d.toVariant(), no});
                // The new line carries d as its amount, VAT amount and remainder, with nothing
                // paid, on the fixed day, marked delivered.
                Sql::exec(db,
                          QStringLiteral("INSERT INTO satislar (abone_no, urun, miktar, tutar, "
                                         "kdv_tutar, kalan, alinan, tarih, verildi) VALUES "
                                         "(?, ?, ?, ?, ?, ?, 0, '2026-12-15', 'E')"),
                          {no, PriceIncrease::Product, r.value(QStringLiteral("miktar")),
                           d.toVariant(), d.toVariant(), d.toVariant()});
                ++lines;
            }
        }
    }
    // Scales the sample up to the whole run. For example, 3 000 ms for 200 of 20 000 subscribers
    // gives 3 × 100 = 300 s.
    state.counters["s_whole_run"] = double(t.elapsed()) / 1000.0 * g_subscribers / subscribers;
    state.counters["subscribers"] = subscribers;
    state.counters["lines"] = lines;
}

void BM_PriceIncreaseOurs(benchmark::State &state)
{
    World &w = world();
    PriceIncrease::Outcome outcome;
    // Only the last iteration's Outcome is reported. Registered after the naive case, this run
    // finds that case's increase lines and raised balances already in the database.
    for (auto _ : state)
        outcome = PriceIncrease(w.dm.db()).run(w.increase);
    state.counters["subscribers"] = outcome.done;
    state.counters["lines"] = outcome.lines;
}

} // namespace

int main(int argc, char **argv)
{
    // Makes QStandardPaths point at test locations, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag without a value after it falls through to rest and is passed on to the benchmark
        // library.
        if ((a == "--subscribers" || a == "--lines") && i + 1 < argc) {
            (a == "--lines" ? g_lines : g_subscribers) = std::atoi(argv[++i]);
            continue;
        }
        // argv[0] and all other flags stay in rest for benchmark::Initialize.
        rest.push_back(argv[i]);
    }
    // Each case runs once, because each run writes into the shared data.
    benchmark::RegisterBenchmark("BM_PriceIncreaseNaive", BM_PriceIncreaseNaive)
        ->Arg(std::max(1, g_subscribers / 100))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PriceIncreaseOurs", BM_PriceIncreaseOurs)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
