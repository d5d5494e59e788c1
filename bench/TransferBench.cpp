// "Depolar" and "Aktarımlar": one stock transfer and the day's transfer log, on a log of
// 200 000 transfers (two years of a busy dealer), 500 products and 40 accounts carrying 150
// products each (default sizes).
//   zozir_transfer_bench [--transfers N] [--products N] [--accounts N] [benchmark flags]
// Ours: the transfer in one transaction (one commit), relative updates on the account index;
// the day's log a range on the date index.
// The naive way beside it: each step a statement committed on its own (the product read, the
// central stock, the account row looked up, its stock, its barcode and unit, the log row), and
// the day's log a LIKE over the whole table.
#include "BenchMain.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "stock/DepotTransfers.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zozir;

namespace {

int g_transfers = 200000;
int g_products = 500;
int g_accounts = 40;
constexpr int ProductsPerAccount = 150;
const QDate Today(2026, 12, 15);

QString product(int i)
{
    return QStringLiteral("Ürün %1").arg(i, 3, 10, QLatin1Char('0'));
}
QString account(int i)
{
    return QStringLiteral("Araç %1").arg(i, 2, 10, QLatin1Char('0'));
}

struct World
{
    QTemporaryDir dir;
    Database dm;

    World()
    {
        Clock::setFixed(QDateTime(Today, QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.db();
        QRandomGenerator random(7);
        Transaction tx(db);
        QSqlQuery p(db);
        p.prepare(QStringLiteral("INSERT INTO urunler (urun_adi, barkod, birim, stok_durumu, "
                                 "fiyati) VALUES (?, ?, 'Adet', 1000, 100)"));
        for (int i = 0; i < g_products; ++i) {
            p.addBindValue(product(i));
            p.addBindValue(QStringLiteral("869%1").arg(i, 7, 10, QLatin1Char('0')));
            if (!p.exec())
                qFatal("urunler");
        }
        QSqlQuery a(db);
        a.prepare(
            QStringLiteral("INSERT INTO hesaplar (hesap_adi, odeme_yeri) VALUES (?, 'True')"));
        QSqlQuery s(db);
        s.prepare(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, birim, "
                                 "stok_durumu) VALUES (?, ?, ?, 'Adet', 50)"));
        for (int i = 0; i < g_accounts; ++i) {
            a.addBindValue(account(i));
            if (!a.exec())
                qFatal("hesaplar");
            for (int k = 0; k < std::min(ProductsPerAccount, g_products); ++k) {
                const int prod = (i * 37 + k) % g_products;
                s.addBindValue(account(i));
                s.addBindValue(product(prod));
                s.addBindValue(QStringLiteral("869%1").arg(prod, 7, 10, QLatin1Char('0')));
                if (!s.exec())
                    qFatal("depo_urunler");
            }
        }
        QSqlQuery l(db);
        l.prepare(QStringLiteral("INSERT INTO depo_aktarim (tarih, saat, urun_adi, miktar, birim, "
                                 "gelen_depo, giden_depo) VALUES (?, ?, ?, ?, 'Adet', ?, ?)"));
        for (int i = 0; i < g_transfers; ++i) {
            // Two years back from today, oldest first, as they were written.
            const QDate day = Today.addDays(-730 + qint64(i) * 730 / g_transfers);
            const bool load = random.bounded(2) == 0;
            const QString vehicle = account(random.bounded(g_accounts));
            l.addBindValue(DateText::shortDate(day));
            l.addBindValue(DateText::timeText(QTime(7 + random.bounded(12), random.bounded(60))));
            l.addBindValue(product(random.bounded(g_products)));
            l.addBindValue(QString::number(1 + random.bounded(20)));
            l.addBindValue(load ? DepotTransfers::CentralDepot : vehicle);
            l.addBindValue(load ? vehicle : DepotTransfers::CentralDepot);
            if (!l.exec())
                qFatal("depo_aktarim");
        }
        tx.commit();
        Sql::exec(db, QStringLiteral("ANALYZE"));
    }
};

World &world()
{
    static World w;
    return w;
}

DepotTransfers::Move move(int i)
{
    DepotTransfers::Move m;
    m.side = DepotTransfers::Side::Central;
    m.account = account(1);
    m.product = product(37 + i % 50); // products the vehicle carries
    m.quantity = QStringLiteral("2");
    return m;
}

void BM_TransferOurs(benchmark::State &state)
{
    World &w = world();
    const DepotTransfers transfers(w.dm.db());
    int i = 0;
    for (auto _ : state) {
        // Loads and unloads in turn, so the stock stays where it was.
        const DepotTransfers::Move m = move(i / 2);
        if (!(i++ % 2 == 0 ? transfers.load(m) : transfers.unload(m)))
            state.SkipWithError("refused");
    }
}

// The page's steps as statements of their own, each committed alone.
void BM_TransferNaive(benchmark::State &state)
{
    World &w = world();
    const QSqlDatabase db = w.dm.db();
    int i = 0;
    for (auto _ : state) {
        const DepotTransfers::Move m = move(i / 2);
        const bool load = i++ % 2 == 0;
        const qint64 n = 2 * (load ? 1 : -1);
        QSqlQuery u =
            Sql::exec(db, QStringLiteral("SELECT barkod, birim FROM urunler WHERE urun_adi = ?"),
                      {m.product});
        u.next();
        const QVariant barkod = u.value(0), birim = u.value(1);
        u.finish();
        Sql::exec(db,
                  QStringLiteral("UPDATE urunler SET stok_durumu = stok_durumu - ? "
                                 "WHERE urun_adi = ?"),
                  {n, m.product});
        QSqlQuery row = Sql::exec(db,
                                  QStringLiteral("SELECT * FROM depo_urunler WHERE hesap_adi = ? "
                                                 "AND urun_adi = ?"),
                                  {m.account, m.product});
        const bool has = row.next();
        row.finish();
        if (!has)
            Sql::exec(db,
                      QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, "
                                     "birim) VALUES (?, ?, ?, ?)"),
                      {m.account, m.product, barkod, birim});
        Sql::exec(db,
                  QStringLiteral("UPDATE depo_urunler SET stok_durumu = stok_durumu + ? "
                                 "WHERE hesap_adi = ? AND urun_adi = ?"),
                  {n, m.account, m.product});
        Sql::exec(db,
                  QStringLiteral("UPDATE depo_urunler SET barkod = ?, birim = ? "
                                 "WHERE hesap_adi = ? AND urun_adi = ?"),
                  {barkod, birim, m.account, m.product});
        Sql::exec(db,
                  QStringLiteral("INSERT INTO depo_aktarim (tarih, saat, urun_adi, miktar, birim, "
                                 "gelen_depo, giden_depo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {DateText::shortDate(Today), QStringLiteral("11:00"), m.product,
                   QString::number(2), birim, load ? DepotTransfers::CentralDepot : m.account,
                   load ? m.account : DepotTransfers::CentralDepot});
    }
}

void BM_DayLogOurs(benchmark::State &state)
{
    World &w = world();
    const DepotTransfers transfers(w.dm.db());
    SnapshotModel list;
    for (auto _ : state)
        transfers.dayLog(list, Today.addDays(-1));
    state.counters["rows"] = list.rowCount();
}

// The day as a pattern: the date text followed by anything, with no index to read it by.
void BM_DayLogNaive(benchmark::State &state)
{
    World &w = world();
    SnapshotModel list;
    for (auto _ : state) {
        QSqlQuery q = Sql::exec(
            w.dm.db(),
            QStringLiteral("SELECT tarih, saat, gelen_depo, urun_adi, miktar, birim, giden_depo "
                           "FROM depo_aktarim NOT INDEXED WHERE tarih LIKE ?"),
            {DateText::shortDate(Today.addDays(-1)) + QLatin1Char('%')});
        list.load(q);
    }
    state.counters["rows"] = list.rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_TransferNaive", BM_TransferNaive)
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TransferOurs", BM_TransferOurs)
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DayLogNaive", BM_DayLogNaive)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DayLogOurs", BM_DayLogOurs)->Unit(benchmark::kMillisecond);
    return runBenchmarks(
        argc, argv,
        {{"--transfers", &g_transfers}, {"--products", &g_products}, {"--accounts", &g_accounts}});
}
