// "Kasa": the day's list with its totals and a search by account prefix and date range, on a
// cash book of 1 000 000 entries over five years and 20 accounts (default sizes).
//   zozir_cash_bench [--entries N] [benchmark flags]
// Ours: the first screen (200 rows) and the totals per currency, each one statement on the
// date index or the account index.
// The naive way beside it: every row of the selection read through a date function or a LIKE
// over the whole table, and summed while reading.
#include "BenchMain.h"
#include "cash/CashBook.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

using namespace zozir;

namespace {

int g_entries = 1000000;
constexpr int Days = 5 * 365;
const QDate Today(2026, 12, 15);

// Five tills, five banks and ten vehicles: "Kasa" takes a quarter of the book.
QString account(int i)
{
    if (i < 5)
        return QStringLiteral("Kasa %1").arg(i + 1);
    if (i < 10)
        return QStringLiteral("Banka %1").arg(i - 4);
    return QStringLiteral("Araç %1").arg(i - 9, 2, 10, QLatin1Char('0'));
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
        QSqlQuery a(db);
        a.prepare(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri) VALUES "
                                 "(?, ?, 'False')"));
        for (int i = 0; i < 20; ++i) {
            a.addBindValue(account(i));
            a.addBindValue(i == 9 ? QStringLiteral("EUR") : QStringLiteral("TL"));
            if (!a.exec())
                qFatal("hesaplar");
        }
        QSqlQuery c(db);
        c.prepare(QStringLiteral(
            "INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, ana_kategori, kategori, "
            "gelir, gider, cins, odeme_sekli, aciklama) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Nakit', "
            "?)"));
        const QStringList kinds = {QStringLiteral("Yakıt"), QStringLiteral("Kira"),
                                   QStringLiteral("Maaş"), QStringLiteral("Tahsilat")};
        for (int i = 0; i < g_entries; ++i) {
            // Oldest first, as they were written.
            const QDate day = Today.addDays(-Days + qint64(i) * Days / g_entries);
            const int acc = random.bounded(20);
            const bool income = random.bounded(3) == 0;
            const QVariant amount = double(random.bounded(1, 500000)) / 100;
            const QString iso = DateText::isoDate(day);
            c.addBindValue(iso);
            c.addBindValue(iso);
            c.addBindValue(account(acc));
            c.addBindValue(income ? QStringLiteral("Gelirler") : QStringLiteral("Giderler"));
            c.addBindValue(kinds.at(income ? 3 : random.bounded(3)));
            c.addBindValue(income ? amount : QVariant());
            c.addBindValue(income ? QVariant() : amount);
            c.addBindValue(acc == 9 ? QStringLiteral("EUR") : QStringLiteral("TL"));
            c.addBindValue(QStringLiteral("Kayıt %1").arg(i));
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

CashBook::Criteria lastYearOfTheTills()
{
    CashBook::Criteria c;
    c.account = QStringLiteral("Kasa");
    c.byDate = true;
    c.from = Today.addDays(-364);
    c.to = Today;
    return c;
}

// `select` is timed too: the search walks the account index to read its prefix.
void ours(benchmark::State &state, const std::function<CashBook::Selection()> &select)
{
    CashBook book(world().dm.db());
    int shown = 0, rows = 0;
    for (auto _ : state) {
        const CashBook::Selection s = select();
        shown = int(book.rows(s, 0, 200).size());
        rows = book.totals(s).rows;
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows"] = rows;
    state.counters["shown"] = shown;
}

// Every row of the selection read and summed per currency on the way.
void naive(benchmark::State &state, const QString &where, const QVariantList &binds)
{
    const QSqlDatabase db = world().dm.db();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = Sql::exec(db,
                                QStringLiteral("SELECT * FROM gelir_gider NOT INDEXED ") + where +
                                    QStringLiteral(" ORDER BY sira_no DESC"),
                                binds);
        QHash<QString, Money> gelir, gider;
        rows = 0;
        while (q.next()) {
            const QString cins = q.value(QStringLiteral("cins")).toString();
            gelir[cins] += Money::fromVariant(q.value(QStringLiteral("gelir")));
            gider[cins] += Money::fromVariant(q.value(QStringLiteral("gider")));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}

void BM_DayOurs(benchmark::State &state)
{
    ours(state, [] { return CashBook::day(Today.addDays(-1)); });
}

void BM_DayNaive(benchmark::State &state)
{
    naive(state, QStringLiteral("WHERE date(tarih) = ?"), {DateText::isoDate(Today.addDays(-1))});
}

void BM_SearchOurs(benchmark::State &state)
{
    ours(state, [] { return CashBook(world().dm.db()).search(lastYearOfTheTills()); });
}

void BM_SearchNaive(benchmark::State &state)
{
    const CashBook::Criteria c = lastYearOfTheTills();
    naive(state, QStringLiteral("WHERE hesap_adi LIKE ? AND date(tarih) BETWEEN ? AND ?"),
          {c.account + QLatin1Char('%'), DateText::isoDate(c.from), DateText::isoDate(c.to)});
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_DayNaive", BM_DayNaive)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DayOurs", BM_DayOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchNaive", BM_SearchNaive)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchOurs", BM_SearchOurs)->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv, {{"--entries", &g_entries}});
}
