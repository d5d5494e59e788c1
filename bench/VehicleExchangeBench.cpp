// The vehicle exchange against a MariaDB order server (ZOZIR_TEST_MARIADB=host:port, e.g. the
// tests' own: tests/support/mariadb.sh start DIR PORT), with 500 deliveries (default).
//   zozir_vehicle_exchange_bench [--deliveries N] [benchmark flags]
// Notify: N lines announced one after another, each its own worker and connection.
// Import: one pass over N reported deliveries: one connection to fetch, the postings here, one
// to mark them taken. The naive pass beside it: a connection per row to read, then to mark.
// Every iteration checks that each delivery was posted once and marked taken.
#include "BenchMain.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Obscure.h"
#include "data/Sql.h"
#include "exchange/VehicleExchangeWorkers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

using namespace zozir;

namespace {

// Number of sale lines each World creates and each benchmark checks for. main hands its address to
// runBenchmarks under --deliveries, so the value is settled before any benchmark builds a World.
int g_deliveries = 500;

// Splits ZOZIR_TEST_MARIADB at the colon: value(0) is the host and value(1) the port. A value
// without a colon gives an empty port string, which toInt turns into 0. The other three fields are
// fixed strings passed to Server as they stand.
VehicleExchangeWorkers::Server server()
{
    const QStringList hostPort = qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    return {hostPort.value(0), hostPort.value(1).toInt(), QStringLiteral("guncelleme"),
            QStringLiteral("zozir"), QStringLiteral("test-sifre")};
}

// Pumps this thread's event loop in 5 ms slices until done() holds, since the workers finish
// through events handled here. After 600000 ms it stops waiting. done() is asked once more after
// the loop, so an end reached just as the deadline expires still counts, and only a true timeout
// reaches qFatal.
void waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(600000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done())
        qFatal("the exchange did not end");
}

// A dealer with N waiting lines on vehicle "Araç 1", and a customer number of its own.
struct World
{
    // Declared before dm: members are built in declaration order and dm opens a file inside this
    // folder, and they are destroyed in reverse, so the folder goes only after dm.
    QTemporaryDir dir;
    Database dm;
    // "B" plus the first 12 hex digits of a fresh UUID, so each World's rows on the shared server
    // differ by bayi_kodu. Rows left by earlier iterations or runs are never counted by
    // checkPostedOnce.
    QString customer = QStringLiteral("B") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // satis_no of each inserted sale, in insertion order; reportAll and the notify benchmark walk
    // it.
    QList<qint64> lines;

    World()
    {
        // Pins the program's clock to the same day the inserted rows carry in tarih, so code that
        // asks for today treats them as today's.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.db();
        // All setup writes run in one transaction, committed once every line is inserted.
        Transaction tx(db);
        Sql::exec(db, QStringLiteral("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, "
                                     "stok_durumu) VALUES ('Su', 20, 1, 'Adet', 100000)"));
        Sql::exec(db, QString::fromUtf8("INSERT INTO hesaplar (hesap_adi) VALUES ('Araç 1')"));
        Sql::exec(db, QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif, sonbakiye) "
                                     "VALUES (7, 'AYSE', 'Ev', '1', 0)"));
        // The customer number is stored in admin.alan5 through Obscure::dealerHide, and
        // internet_otomatik is set to 1, in the same transaction as the rest.
        Sql::exec(db, QStringLiteral("UPDATE admin SET alan5 = ?, internet_otomatik = 1"),
                  {Obscure::dealerHide(customer)});
        for (int i = 0; i < g_deliveries; ++i) {
            Sql::exec(db,
                      QString::fromUtf8("INSERT INTO satislar (abone_no, adi, tarih, urun, miktar, "
                                        "teslim_eden, odeme_sekli, durum, grup) VALUES (7, 'AYSE', "
                                        "'2026-12-15', 'Su', 1, 'Araç 1', 'Nakit', '1', 'Ev')"));
            // MAX(satis_no) right after each insert is that insert's key, because only this loop
            // writes satislar inside the open transaction.
            lines << Sql::scalar(db, QStringLiteral("SELECT MAX(satis_no) FROM satislar"))
                         .toLongLong();
        }
        tx.commit();
    }
    // The vehicle reports every line delivered on the server.
    void reportAll()
    {
        // Writes one internet_satislar row per local line in a single server transaction.
        // siparis_no is the local satis_no, bayi_kodu is this World's customer, and verildi is
        // 'E'. The row says '20 TL' was taken against a product priced 20, so a correct posting
        // leaves the balance at 0.
        withRemote([&](QSqlDatabase &r) {
            Transaction tx(r);
            for (qint64 line : std::as_const(lines))
                Sql::exec(
                    r,
                    QString::fromUtf8(
                        "INSERT INTO internet_satislar (siparis_no, abone_no, tarih, urun, "
                        "miktar, verildi, bayi_kodu, teslim_eden, grup, alinan, teslim_saati) "
                        "VALUES (?, 7, '2026-12-15', 'Su', 1, 'E', ?, 'Araç 1', 'Ev', '20 "
                        "TL', '11:30')"),
                    {line, customer});
            tx.commit();
        });
    }
    // Each call opens its own connection under a fresh UUID name, runs work, then closes it. The
    // inner block makes r go out of scope before removeDatabase, because Qt expects no
    // QSqlDatabase handle for a connection to be alive when that connection is removed.
    static void withRemote(const std::function<void(QSqlDatabase &)> &work)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase r = server().connection(name, 5);
            if (!r.open())
                qFatal("%s", qPrintable(r.lastError().text()));
            work(r);
            r.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Three counts must each equal g_deliveries or 0: local sales with verildi 'E', the
    // subscriber's sonbakiye, and server rows of this customer marked 'T'. A pass that posts a row
    // twice or skips the mark fails the check.
    void checkPostedOnce()
    {
        const int delivered = Sql::scalar(dm.db(), QStringLiteral("SELECT COUNT(*) FROM satislar "
                                                                  "WHERE verildi = 'E'"))
                                  .toInt();
        const double balance =
            Sql::scalar(dm.db(), QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 7"))
                .toDouble();
        int taken = 0;
        withRemote([&](QSqlDatabase &r) {
            taken = Sql::scalar(r,
                                QStringLiteral("SELECT COUNT(*) FROM internet_satislar WHERE "
                                               "bayi_kodu = ? AND verildi = 'T'"),
                                {customer})
                        .toInt();
        });
        // Each delivery of 20 paid with 20: nothing owed, whatever was posted twice would show.
        if (delivered != g_deliveries || taken != g_deliveries || balance != 0)
            qFatal("posted %d, taken %d, balance %f of %d", delivered, taken, balance,
                   g_deliveries);
    }
};

// Each line is announced alone, and the next one is sent only after notifying() turns false. The
// World and the workers are built while timing is paused, so only the announcements are measured.
void BM_NotifyOneByOne(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        VehicleExchangeWorkers workers(w.dm.db(), server());
        state.ResumeTiming();
        for (qint64 line : std::as_const(w.lines)) {
            // noticeOf builds the notice from the local row. A false from notify, meaning the
            // workers refused it, aborts the run.
            if (!workers.notify(VehicleExchangeWorkers::noticeOf(w.dm.db(), line)))
                qFatal("refused");
            waitUntil([&] { return !workers.notifying(); });
        }
        state.PauseTiming();
        // After the timed part, every line must be local state 'S' with a positive Int_SatisID.
        // The count runs with timing paused so it doesn't add to the result.
        const int announced = Sql::scalar(w.dm.db(), QStringLiteral("SELECT COUNT(*) FROM "
                                                                    "satislar WHERE verildi = 'S' "
                                                                    "AND Int_SatisID > 0"))
                                  .toInt();
        if (announced != g_deliveries)
            qFatal("announced %d of %d", announced, g_deliveries);
        state.ResumeTiming();
    }
    // Items are iterations times deliveries, so the report shows a rate per delivery rather than
    // per pass.
    state.SetItemsProcessed(state.iterations() * g_deliveries);
}

// The server rows are reported during setup, untimed. The timed part is one importOnce call and
// the wait until importing() is false. A false from importOnce, meaning no pass started, aborts
// the run.
void BM_ImportPassOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        w.reportAll();
        VehicleExchangeWorkers workers(w.dm.db(), server());
        state.ResumeTiming();
        if (!workers.importOnce())
            qFatal("no pass");
        waitUntil([&] { return !workers.importing(); });
        state.PauseTiming();
        w.checkPostedOnce();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_deliveries);
}

// A connection per reported row, to read it and then to mark it.
void BM_ImportPassNaive(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        w.reportAll();
        state.ResumeTiming();
        // Server satis_no values of this customer's rows still marked 'E', read over one
        // connection.
        QList<qint64> keys;
        World::withRemote([&](QSqlDatabase &r) {
            QSqlQuery q = Sql::exec(r,
                                    QStringLiteral("SELECT satis_no FROM internet_satislar WHERE "
                                                   "bayi_kodu = ? AND verildi = 'E'"),
                                    {w.customer});
            while (q.next())
                keys << q.value(0).toLongLong();
        });
        // One SalePosting against the local database serves every row of the pass.
        const SalePosting posting(w.dm.db());
        for (qint64 key : std::as_const(keys)) {
            SalePosting::VehicleRow row;
            // A second connection per row reads that row's fields into a VehicleRow.
            World::withRemote([&](QSqlDatabase &r) {
                QSqlQuery q = Sql::exec(r,
                                        QStringLiteral("SELECT siparis_no, alinan, teslim_saati, "
                                                       "abone_no, urun, teslim_eden, miktar, grup "
                                                       "FROM internet_satislar WHERE satis_no = ?"),
                                        {key});
                q.next();
                row.siparisNo = q.value(0).toLongLong();
                // alinan is passed through cleanAmount, as the workers do, before posting.
                row.alinan = VehicleExchangeWorkers::cleanAmount(q.value(1).toString());
                row.teslimSaati = q.value(2).toString();
                row.aboneNo = q.value(3).toInt();
                row.urun = q.value(4).toString();
                row.teslimEden = q.value(5).toString();
                row.miktar = q.value(6).toDouble();
                row.grup = q.value(7).toString();
                // tarih is set to the fixed day rather than read from the server row.
                row.tarih = QDate(2026, 12, 15);
            });
            posting.importVehicleRow(row);
            // A third connection per row marks it 'T', only after importVehicleRow has posted it.
            World::withRemote([&](QSqlDatabase &r) {
                Sql::exec(
                    r,
                    QStringLiteral("UPDATE internet_satislar SET verildi = 'T' WHERE satis_no = ?"),
                    {key});
            });
        }
        state.PauseTiming();
        w.checkPostedOnce();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_deliveries);
}

// Fixed iteration counts. Each iteration builds a whole World, so a run costs iterations times the
// setup of g_deliveries lines.
BENCHMARK(BM_NotifyOneByOne)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportPassOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportPassNaive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The QCoreApplication must exist before any QSqlDatabase connection and before waitUntil
    // pumps events.
    QCoreApplication app(argc, argv);
    // Without a server address nothing can run, so the program exits 1 before any benchmark
    // starts.
    if (qEnvironmentVariableIsEmpty("ZOZIR_TEST_MARIADB")) {
        std::fprintf(stderr, "ZOZIR_TEST_MARIADB=host:port is not set (tests/support/mariadb.sh "
                             "start DIR PORT starts one).\n");
        return 1;
    }
    // Binds --deliveries to g_deliveries; the other flags go to the benchmark library.
    return runBenchmarks(argc, argv, {{"--deliveries", &g_deliveries}});
}
