// "Hesap Bakiyeleri": every account's balance up to today, on a cash book of 1 000 000 rows
// over three years and 20 accounts (default sizes), a month of them dated after today.
//   zozir_balances_bench [--rows N] [--accounts N] [benchmark flags]
// Ours: the running totals of `hesap_toplam` less the rows dated after today
// (AccountTransfers::balances). Also: one balance per account the same way (the transfer
// window's), and one grouped pass over every row up to today, our earlier way.
// The naive way beside them: for every account its income and its expenses summed apart,
// the day compared through date(), which no index serves.
#include "BenchMain.h"
#include "cash/AccountTransfers.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zozir;

namespace {

int g_rows = 1000000;
int g_accounts = 20;
const QDate Today(2026, 12, 15);

QString account(int i)
{
    return QStringLiteral("Hesap %1").arg(i, 2, 10, QLatin1Char('0'));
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
        Sql::exec(db, QStringLiteral("DELETE FROM hesaplar"));
        QSqlQuery a(db);
        a.prepare(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins) VALUES (?, ?)"));
        for (int i = 0; i < g_accounts; ++i) {
            a.addBindValue(account(i));
            a.addBindValue(i % 10 == 9 ? QStringLiteral("EUR") : QStringLiteral("TL"));
            if (!a.exec())
                qFatal("hesaplar");
        }
        QSqlQuery c(db);
        c.prepare(QStringLiteral("INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, "
                                 "kategori, gelir, gider, cins) VALUES (?, ?, ?, 'Satış', ?, ?, "
                                 "'TL')"));
        for (int i = 0; i < g_rows; ++i) {
            // Three years back to a month ahead, oldest first, as they were written.
            const QString day = DateText::isoDate(Today.addDays(-1095 + qint64(i) * 1125 / g_rows));
            const bool income = random.bounded(3) != 0;
            const double amount = double(random.bounded(1, 500000)) / 100.0;
            c.addBindValue(day);
            c.addBindValue(day);
            c.addBindValue(account(random.bounded(g_accounts)));
            c.addBindValue(income ? QVariant(amount) : QVariant());
            c.addBindValue(income ? QVariant() : QVariant(amount));
            if (!c.exec())
                qFatal("gelir_gider");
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

void BM_BalancesOurs(benchmark::State &state)
{
    World &w = world();
    const AccountTransfers transfers(w.dm.db());
    for (auto _ : state)
        benchmark::DoNotOptimize(transfers.balances(Today));
}

// One grouped pass over the rows up to today, summed from the covering search index.
void BM_BalancesGroupedPass(benchmark::State &state)
{
    World &w = world();
    const QSqlDatabase db = w.dm.db();
    const QString upTo = DateText::isoDate(Today.addDays(1));
    for (auto _ : state) {
        QSqlQuery q = Sql::exec(db,
                                QStringLiteral("SELECT hesap_adi, SUM(gelir), SUM(gider) FROM "
                                               "gelir_gider WHERE +tarih < ? GROUP BY hesap_adi"),
                                {upTo});
        while (q.next())
            benchmark::DoNotOptimize(Money::fromVariant(q.value(1)) -
                                     Money::fromVariant(q.value(2)));
    }
}

void BM_BalancesPerAccount(benchmark::State &state)
{
    World &w = world();
    const AccountTransfers transfers(w.dm.db());
    for (auto _ : state)
        for (const QString &a : transfers.accounts())
            benchmark::DoNotOptimize(transfers.balance(a, Today));
}

void BM_BalancesNaive(benchmark::State &state)
{
    World &w = world();
    const QSqlDatabase db = w.dm.db();
    const QString today = DateText::isoDate(Today);
    for (auto _ : state) {
        const QStringList names =
            Sql::texts(db, QStringLiteral("SELECT hesap_adi FROM hesaplar ORDER BY hesap_adi"));
        for (const QString &a : names) {
            const QVariant in = Sql::scalar(db,
                                            QStringLiteral("SELECT SUM(gelir) FROM gelir_gider "
                                                           "WHERE hesap_adi = ? AND date(tarih) "
                                                           "<= ?"),
                                            {a, today});
            const QVariant out = Sql::scalar(db,
                                             QStringLiteral("SELECT SUM(gider) FROM gelir_gider "
                                                            "WHERE hesap_adi = ? AND date(tarih) "
                                                            "<= ?"),
                                             {a, today});
            benchmark::DoNotOptimize(in.toDouble() - out.toDouble());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_BalancesNaive", BM_BalancesNaive)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BalancesPerAccount", BM_BalancesPerAccount)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BalancesOurs", BM_BalancesOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BalancesGroupedPass", BM_BalancesGroupedPass)
        ->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv, {{"--rows", &g_rows}, {"--accounts", &g_accounts}});
}
