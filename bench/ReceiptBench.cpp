// "Fatura Giriş" and "Fatura Ara": a 20-line receipt booked, and the default search with its
// totals, on a database of 100 000 receipt lines (default size).
//   zozir_receipt_bench [--lines N] [benchmark flags]
// Ours: the booking in one transaction (one commit), relative stock updates, amounts in Money;
// the search reads the listed columns once and totals them in fixed point.
// The naive way beside it: every stock change and every line a statement committed on its own
// (the empty product's name read first, then its stock written), amounts in doubles; the
// search reads every column of every row as a record and sums doubles.
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/Sql.h"
#include "stock/StockReceipts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zozir;

namespace {

// Read when world() is called in main, which happens after the flag loop.
int g_lines = 100000;
// Each of the 40 full products has its own empty partner, giving 80 rows in urunler.
constexpr int Products = 40;
constexpr int DocumentLines = 20;

QString fullName(int i)
{
    return QStringLiteral("Tüp %1 kg").arg(i);
}
// The bos_urun column of full product i holds this name, which links a received full product to
// the empty whose stock also changes.
QString emptyName(int i)
{
    return QStringLiteral("Boş Tüp %1 kg").arg(i);
}

struct World
{
    QTemporaryDir dir;
    Database dm;

    World()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.db();
        Transaction tx(db);
        // Full products get a purchase price of 12.5 and 18 % VAT. Empties carry only a name and
        // zero stock.
        for (int i = 0; i < Products; ++i) {
            Sql::exec(db,
                      QStringLiteral("INSERT INTO urunler (urun_adi, bos_urun, alis_fiyati, "
                                     "kdv_orani, stok_durumu) VALUES (?, ?, 12.5, 18, 0)"),
                      {fullName(i), emptyName(i)});
            Sql::exec(db,
                      QStringLiteral("INSERT INTO urunler (urun_adi, stok_durumu) VALUES (?, 0)"),
                      {emptyName(i)});
        }
        QSqlQuery line(db);
        line.prepare(QStringLiteral(
            "INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, tutar, irsaliye_no, "
            "irsaliye_tarihi, fatura_no, fatura_tarihi, abone_no, firma_adi) "
            "VALUES (?, ?, ?, 12.5, 18, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate first(2020, 1, 1);
        // The date moves one day every 40 lines, so 100 000 lines span 2 500 days from 2020-01-01.
        // Document numbers move every 20 lines. Subscriber numbers run 1000 to 1299 and there are
        // 300 firms.
        for (int n = 0; n < g_lines; ++n) {
            // Quantities run from 1 to 50.
            const int qty = 1 + n % 50;
            const QString irs = first.addDays(n / 40).toString(Qt::ISODate);
            line.addBindValue(fullName(n % Products));
            line.addBindValue(double(qty));
            line.addBindValue(n % 5);
            // The amount comes from the same StockReceipts::lineAmount the booking uses, with the
            // price written with a decimal comma. It is stored as a double.
            line.addBindValue(
                StockReceipts::lineAmount(Money::parse(QStringLiteral("12,5")), qty, 18)
                    .toDouble());
            line.addBindValue(QString::number(n / 20));
            line.addBindValue(irs);
            line.addBindValue(QString::number(n / 20));
            line.addBindValue(irs);
            line.addBindValue(1000 + n % 300);
            line.addBindValue(QStringLiteral("FİRMA %1").arg(n % 300));
            if (!line.exec())
                qFatal("dolum");
        }
        tx.commit();
        Sql::exec(db, QStringLiteral("ANALYZE"));
    }

    // Queues a 20-line document through addPending. Both save cases call it before starting their
    // timer, so filling the queue is not timed and every iteration books a fresh document.
    void pendingDocument() const
    {
        const StockReceipts r(dm.db());
        for (int i = 0; i < DocumentLines; ++i) {
            StockReceipts::PendingLine l;
            l.urunAdi = fullName(i % Products);
            // Quantities run from 10 to 29. Returned empties cycle from 0 to 3.
            l.miktar = 10 + i;
            l.bos = i % 4;
            l.alisFiyati = Money::parse(QStringLiteral("12,5"));
            l.kdv = 18;
            if (!r.addPending(l))
                qFatal("urun_miktar");
        }
    }
};

World &world()
{
    static World w;
    return w;
}

const StockReceipts::Header Header = {1001,
                                      QStringLiteral("FİRMA 1"),
                                      QStringLiteral("A-1"),
                                      QStringLiteral("15.12.2026"),
                                      QStringLiteral("F-1"),
                                      QStringLiteral("15.12.2026")};

void BM_SaveNaive(benchmark::State &state)
{
    World &w = world();
    const QSqlDatabase db = w.dm.db();
    for (auto _ : state) {
        w.pendingDocument();
        // Started after pendingDocument. Under UseManualTime only the span passed to
        // SetIterationTime counts.
        QElapsedTimer t;
        t.start();
        // The queued lines are read in full, newest id first, and copied out before any write.
        QSqlQuery pending =
            Sql::exec(db, QStringLiteral("SELECT * FROM urun_miktar ORDER BY id DESC"));
        std::vector<QSqlRecord> rows;
        while (pending.next())
            rows.push_back(pending.record());
        for (const QSqlRecord &r : rows) {
            const QString product = r.value(QStringLiteral("urun_adi")).toString();
            const double qty = r.value(QStringLiteral("miktar")).toDouble();
            Sql::exec(db,
                      QStringLiteral("UPDATE urunler SET stok_durumu = stok_durumu + ? "
                                     "WHERE urun_adi = ?"),
                      {qty, product});
            // One more query per line fetches the empty's name. The empty's stock then rises by
            // received minus returned, for example 13 − 3 = 10. A product with no bos_urun gets no
            // second update.
            const QString empty =
                Sql::scalar(db, QStringLiteral("SELECT bos_urun FROM urunler WHERE urun_adi = ?"),
                            {product})
                    .toString();
            if (!empty.isEmpty())
                Sql::exec(db,
                          QStringLiteral("UPDATE urunler SET stok_durumu = stok_durumu + ? "
                                         "WHERE urun_adi = ?"),
                          {qty - r.value(QStringLiteral("bos")).toDouble(), empty});
        }
        // A second pass over the same rows inserts the receipt lines, pricing in doubles. For
        // example, 12.5 × 10 × 118 / 100 = 147.5.
        for (const QSqlRecord &r : rows) {
            const double price = r.value(QStringLiteral("alis_fiyati")).toDouble();
            const double qty = r.value(QStringLiteral("miktar")).toDouble();
            const int kdv = r.value(QStringLiteral("kdv")).toInt();
            Sql::exec(db,
                      QStringLiteral("INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, "
                                     "tutar, irsaliye_no, irsaliye_tarihi, fatura_no, "
                                     "fatura_tarihi, abone_no, firma_adi) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {r.value(QStringLiteral("urun_adi")), qty, r.value(QStringLiteral("bos")),
                       price, kdv, price * qty * (kdv + 100) / 100, Header.irsaliyeNo,
                       QStringLiteral("2026-12-15"), Header.faturaNo, QStringLiteral("2026-12-15"),
                       Header.aboneNo, Header.firmaAdi});
        }
        // Empties the queue so the next iteration's document does not pile onto this one's lines.
        Sql::exec(db, QStringLiteral("DELETE FROM urun_miktar"));
        // Nanoseconds divided by 1e9 give the seconds the library expects.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["lines"] = DocumentLines;
}

void BM_SaveOurs(benchmark::State &state)
{
    World &w = world();
    const StockReceipts r(w.dm.db());
    for (auto _ : state) {
        w.pendingDocument();
        QElapsedTimer t;
        t.start();
        // Only the save is timed. A failed save ends the program with its message after the time
        // has been recorded.
        const auto result = r.save(Header);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!result.saved)
            qFatal("%s", qPrintable(result.message));
    }
    state.counters["lines"] = DocumentLines;
}

void BM_SearchNaive(benchmark::State &state)
{
    World &w = world();
    const QSqlDatabase db = w.dm.db();
    int rows = 0;
    for (auto _ : state) {
        // Every column of every row is read, in date order, and each row is kept as a record.
        QSqlQuery q =
            Sql::exec(db, QStringLiteral("SELECT * FROM dolum ORDER BY irsaliye_tarihi DESC"));
        std::vector<QSqlRecord> all;
        double net = 0, kdv = 0;
        while (q.next()) {
            all.push_back(q.record());
            const QSqlRecord &r = all.back();
            // For example, 12.5 × 10 = 125 net, plus 18 / 100 × 125 = 22.5 VAT.
            const double n = r.value(QStringLiteral("alis_fiyati")).toDouble() *
                             r.value(QStringLiteral("sayi")).toDouble();
            net += n;
            kdv += r.value(QStringLiteral("kdv")).toDouble() / 100 * n;
        }
        // Keeps the sums from being optimised away, since nothing else reads them.
        benchmark::DoNotOptimize(net + kdv);
        rows = int(all.size());
    }
    // Includes any receipt lines booked by the save cases, which are registered and run before the
    // search cases.
    state.counters["rows"] = rows;
}

void BM_SearchOurs(benchmark::State &state)
{
    World &w = world();
    const StockReceipts r(w.dm.db());
    int rows = 0;
    for (auto _ : state) {
        // A default filter, then totals over the lines it returns. raw() is passed so the
        // fixed-point result is kept.
        const auto lines = r.search({});
        const auto totals = StockReceipts::totals(lines);
        benchmark::DoNotOptimize(totals.total.raw());
        rows = int(lines.size());
    }
    state.counters["rows"] = rows;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lines" && i + 1 < argc) {
            g_lines = std::atoi(argv[++i]);
            continue;
        }
        rest.push_back(argv[i]);
    }
    // This must follow the flag loop, so --lines decides how many rows are built.
    world(); // the database before the first timing
    // Twenty bookings are timed by hand. Each adds its lines to dolum for the searches that run
    // after it.
    benchmark::RegisterBenchmark("BM_SaveNaive", BM_SaveNaive)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SaveOurs", BM_SaveOurs)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    // Three full searches, timed by wall clock over the whole loop body.
    benchmark::RegisterBenchmark("BM_SearchNaive", BM_SearchNaive)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchOurs", BM_SearchOurs)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
