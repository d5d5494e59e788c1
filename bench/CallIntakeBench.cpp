// A call arriving at a busy dealer: 200 000 subscribers and 2 000 000 logged calls.
//   zozir_bench [--subscribers N] [--calls N] [benchmark flags]
// The database is built once in a temporary folder (it takes a while) and reused by every case.
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "data/TurkishText.h"
#include "demo/DemoData.h"
#include "sales/DailySales.h"
#include "sales/SalePosting.h"
#include "subscribers/SubscriberRegister.h"

#include "BenchMain.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>

using namespace zozir;

namespace {

int g_subscribers = 200000;
int g_calls = 2000000;
int g_sales = 2000000;

struct World
{
    QTemporaryDir dir;
    Database dm;
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallerIdHost> host;
    QStringList numbers; // phones of existing subscribers, in the forms devices report

    World()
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
        o.withUser = false;
        DemoData::create(dm.db(), o);
        Sql::exec(dm.db(), QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "database: %d subscribers, %d calls, built in %.1f s\n", g_subscribers,
                     g_calls, double(t.elapsed()) / 1000.0);
        QSqlQuery q =
            Sql::exec(dm.db(), QStringLiteral("SELECT cep_tel FROM abone WHERE abone_no > 0 "
                                              "ORDER BY abone_no LIMIT 5000"));
        while (q.next())
            numbers << q.value(0).toString();
        intake = std::make_unique<CallerIntake>(dm);
        host = std::make_unique<CallerIdHost>(
            dm, *intake, DeviceSettings{{}, {}, QStringLiteral("zozir-bench")});
        dm.refreshTodaysCalls();
    }
};

World &world()
{
    static World w;
    return w;
}

// A full reload of today's list (a busy day: 800 calls so far). Runs before the calls below
// add to the day.
void BM_TodaysCallsRefresh(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state)
        w.dm.refreshTodaysCalls();
}
BENCHMARK(BM_TodaysCallsRefresh)->Unit(benchmark::kMicrosecond);

// The device's number to the logged row and the refreshed list of today's calls.
void BM_CallArrives(benchmark::State &state)
{
    World &w = world();
    size_t i = 0;
    for (auto _ : state) {
        const QString number =
            QStringLiteral("+90") + w.numbers[i++ % size_t(w.numbers.size())].mid(1);
        const QString error = w.host->receive({DeviceCall::Kind::MultiLine, number,
                                               QStringLiteral("1"), QStringLiteral("12/15 11:00")});
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["todays_calls"] = double(w.dm.todaysCalls()->rowCount());
}
BENCHMARK(BM_CallArrives)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Another program (a second seat, a backup, the sqlite3 tool) holds the write lock while a
// call arrives: the time the window thread spends on the call. The call waits a short moment,
// is then kept and shown, and is written once the lock is gone (outside the timing). The
// counter "naive_ms" is the same insert under the 5 s busy wait the program once had, which
// froze the window for that long and then lost the call.
void BM_CallWhileAnotherProgramWrites(benchmark::State &state)
{
    World &w = world();
    const QString other = QStringLiteral("bench_other_program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(w.dm.db().databaseName());
        db.open();
    }
    auto hold = [&] {
        QSqlQuery(QSqlDatabase::database(other)).exec(QStringLiteral("BEGIN IMMEDIATE"));
    };
    auto release = [&] { QSqlQuery(QSqlDatabase::database(other)).exec(QStringLiteral("COMMIT")); };
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hold();
        state.ResumeTiming();
        const QString error = w.host->receive(
            {DeviceCall::Kind::SingleLine, w.numbers[i++ % size_t(w.numbers.size())], {}, {}});
        state.PauseTiming();
        release();
        if (!error.isEmpty() || w.intake->waiting().size() != 1 || !w.intake->writeWaiting())
            state.SkipWithError("the call was not kept and written");
        state.ResumeTiming();
    }
    hold();
    QElapsedTimer naive;
    naive.start();
    Sql::exec(w.dm.db(), QStringLiteral("PRAGMA busy_timeout = 5000"));
    QSqlQuery q(w.dm.db());
    const bool written = q.exec(QStringLiteral("INSERT INTO arayanlar (tel) VALUES ('0')"));
    state.counters["naive_ms"] = double(naive.elapsed());
    state.counters["naive_written"] = written ? 1 : 0;
    Sql::exec(w.dm.db(), QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::BusyWaitMs));
    release();
    QSqlDatabase::removeDatabase(other);
}
BENCHMARK(BM_CallWhileAnotherProgramWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LookupIndexed(benchmark::State &state)
{
    World &w = world();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            w.intake->findSubscriber(w.numbers[i++ % size_t(w.numbers.size())]));
}
BENCHMARK(BM_LookupIndexed)->Unit(benchmark::kMicrosecond);

int naiveLookup(const QSqlDatabase &db, const QString &number)
{
    static const QString naive = CallerIntake::lookupStatement().replace(
        QStringLiteral("FROM abone WHERE"), QStringLiteral("FROM abone NOT INDEXED WHERE"));
    QSqlQuery q = Sql::exec(db, naive, QVariantList(11, number));
    const int found = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return found;
}

// The same lookup scanning the table, as it would without the phone indexes. The counter
// "ratio" is the naive time over the indexed time, both measured here on the same numbers.
void BM_LookupNaive(benchmark::State &state)
{
    World &w = world();
    size_t i = 0;
    int64_t lookups = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(naiveLookup(w.dm.db(), w.numbers[i++ % size_t(w.numbers.size())]));
        ++lookups;
    }
    QElapsedTimer naive;
    naive.start();
    for (int k = 0; k < 20; ++k)
        naiveLookup(w.dm.db(), w.numbers[size_t(k)]);
    const double naiveNs = double(naive.nsecsElapsed()) / 20.0;
    QElapsedTimer indexed;
    indexed.start();
    for (int k = 0; k < 2000; ++k)
        w.intake->findSubscriber(w.numbers[size_t(k)]);
    const double indexedNs = double(indexed.nsecsElapsed()) / 2000.0;
    state.counters["ratio"] = naiveNs / indexedNs;
}
BENCHMARK(BM_LookupNaive)->Unit(benchmark::kMillisecond)->Iterations(20);

// The register's searches as the window runs them on every keystroke: the query, the first
// screen of rows (the list fetches the rest as it scrolls) and the count. Answers the count.
int runListQuery(const QSqlDatabase &db, const SubscriberRegister::Query &q)
{
    QSqlQuery rows = Sql::exec(db, q.sql, q.binds);
    int n = 0;
    while (n < 40 && rows.next())
        ++n;
    rows.finish();
    if (q.countSql.isEmpty())
        return n;
    return Sql::scalar(db, q.countSql, q.binds).toInt();
}

// The LIKE search the folded search text replaced, built here to measure against: each text
// box a prefix LIKE on `abone`, tried in the typed, Turkish upper and Turkish lower forms, on
// case-insensitive indexes of the searched columns (which fold plain Latin letters only).
namespace like {

void ensureIndexes(const QSqlDatabase &db)
{
    static bool made = false;
    if (made)
        return;
    for (const char *c : {"adi", "adi2", "soyadi", "soyadi2", "firma_adi", "grup", "mahalle",
                          "cadde", "sokak", "apartman", "site_adi"})
        Sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_like_%1` ON `abone` (`%1` "
                                     "COLLATE NOCASE)")
                          .arg(QString::fromLatin1(c)));
    Sql::exec(db, QStringLiteral("ANALYZE"));
    made = true;
}

QString prefix(const QString &text)
{
    QString e = text;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e + QLatin1Char('%');
}

QString condition(const QStringList &columns, const QString &value, QVariantList &binds)
{
    auto asciiFolded = [](QString t) {
        for (QChar &ch : t)
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + 32);
        return t;
    };
    QStringList variants, seen;
    for (const QString &v : {value, TurkishText::upper(value), TurkishText::lower(value)})
        if (!seen.contains(asciiFolded(v))) {
            seen << asciiFolded(v);
            variants << v;
        }
    QStringList any;
    for (const QString &c : columns)
        for (const QString &v : variants) {
            any << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(c);
            binds << prefix(v);
        }
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString phoneCondition(const QString &digits, QVariantList &binds)
{
    QStringList any;
    QStringList phones = {"telefon", "cep_tel", "telefon2"};
    for (int i = 3; i <= 10; ++i)
        phones << QStringLiteral("telefon%1").arg(i);
    for (const QString &c : phones) {
        any << QStringLiteral("(%1 >= ? AND %1 < ? AND %1 <> '')").arg(c);
        binds << digits << digits + QChar(0xFFFF);
    }
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

SubscriberRegister::Query query(const QStringList &where, const QVariantList &binds)
{
    const QString condition = where.isEmpty()
                                  ? QString()
                                  : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    return {QStringLiteral("SELECT abone_no, adi, soyadi, firma_adi, telefon, mahalle, cadde, "
                           "site_adi, blok, sokak, apartman, no1, abonelik, kat, grup, sonbakiye "
                           "FROM abone ") +
                condition,
            QStringLiteral("SELECT COUNT(*) FROM abone ") + condition, binds};
}

SubscriberRegister::Query combined(const SubscriberRegister::Filter &f)
{
    QStringList where;
    QVariantList binds;
    auto add = [&](const QStringList &columns, const QString &value) {
        if (!value.isEmpty())
            where << condition(columns, value, binds);
    };
    add({QStringLiteral("firma_adi")}, f.firma);
    add({QStringLiteral("adi"), QStringLiteral("adi2")}, f.adi);
    add({QStringLiteral("soyadi"), QStringLiteral("soyadi2")}, f.soyadi);
    if (!f.telefon.isEmpty())
        where << phoneCondition(f.telefon, binds);
    add({QStringLiteral("grup")}, f.grup);
    return query(where, binds);
}

// The desk's address boxes and balance range (the ones measured here).
SubscriberRegister::Query advanced(const SubscriberRegister::Advanced &f)
{
    QStringList where = {QStringLiteral("aktif = '1'")};
    QVariantList binds;
    const std::pair<const char *, QString> boxes[] = {{"mahalle", f.mahalle},
                                                      {"cadde", f.cadde},
                                                      {"sokak", f.sokak},
                                                      {"apartman", f.apartman},
                                                      {"site_adi", f.site}};
    for (const auto &[column, value] : boxes)
        if (!value.isEmpty())
            where << condition({QString::fromLatin1(column)}, value, binds);
    bool okFrom = false, okTo = false;
    const qlonglong from = f.bakiyeFrom.toLongLong(&okFrom);
    const qlonglong to = f.bakiyeTo.toLongLong(&okTo);
    if (okFrom && okTo) {
        // As it ran before the balance index existed: the + keeps that index out of its plan.
        where << QStringLiteral("+sonbakiye BETWEEN ? AND ?");
        binds << from << to;
    }
    SubscriberRegister::Query q = query(where, binds);
    q.sql += QStringLiteral(" ORDER BY abone_no");
    return q;
}

} // namespace like

// Both searches measured against their LIKE counterparts: the counter "ratio" is the LIKE
// query's time over ours, each run here on the same filter; "rows" is the count shown.
void measureAgainstLike(benchmark::State &state, const QSqlDatabase &db,
                        const SubscriberRegister::Query &ours,
                        const SubscriberRegister::Query &theirs)
{
    like::ensureIndexes(db);
    int count = 0;
    for (auto _ : state)
        count = runListQuery(db, theirs);
    // Each side for a fifth of a second at least, so a slow neighbour on the machine evens out.
    auto perRun = [&](const SubscriberRegister::Query &q) {
        QElapsedTimer t;
        t.start();
        int runs = 0;
        while (runs < 5 || t.nsecsElapsed() < 200000000) {
            runListQuery(db, q);
            ++runs;
        }
        return double(t.nsecsElapsed()) / runs;
    };
    const double theirsNs = perRun(theirs);
    state.counters["ratio"] = theirsNs / perRun(ours);
    state.counters["rows"] = double(count);
    if (runListQuery(db, ours) != count)
        state.SkipWithError("the two searches count differently");
}

SubscriberRegister::Filter registerFilter(int64_t which)
{
    SubscriberRegister::Filter f;
    switch (which) {
    case 0:
        f.adi = QStringLiteral("AYŞ");
        break;
    case 1:
        f.adi = QStringLiteral("MEH"), f.soyadi = QStringLiteral("KA");
        break;
    case 2:
        f.telefon = QStringLiteral("0532");
        break;
    case 3:
        f.firma = QStringLiteral("öz");
        break;
    }
    return f;
}

void BM_RegisterSearch(benchmark::State &state)
{
    World &w = world();
    const auto q = SubscriberRegister::combined(registerFilter(state.range(0)));
    int count = 0;
    for (auto _ : state)
        count = runListQuery(w.dm.db(), q);
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_RegisterSearch)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_RegisterSearchLike(benchmark::State &state)
{
    World &w = world();
    const auto f = registerFilter(state.range(0));
    measureAgainstLike(state, w.dm.db(), SubscriberRegister::combined(f), like::combined(f));
}
BENCHMARK(BM_RegisterSearchLike)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_RegisterNumberBox(benchmark::State &state)
{
    World &w = world();
    int n = 1;
    int count = 0;
    for (auto _ : state)
        count = runListQuery(
            w.dm.db(), SubscriberRegister::byNumber(QString::number(n++ % g_subscribers + 1)));
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_RegisterNumberBox)->Unit(benchmark::kMicrosecond);

// "Temizle": every active subscriber, as the window shows them each time it opens.
void BM_RegisterAllActive(benchmark::State &state)
{
    World &w = world();
    int count = 0;
    for (auto _ : state)
        count = runListQuery(w.dm.db(), SubscriberRegister::activeList(QString()));
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_RegisterAllActive)->Unit(benchmark::kMillisecond);

// The register sorted by a column title click: every active subscriber by name (Arg 0) or by
// neighbourhood (Arg 1) in Turkish order, first screen and count. "binary" is the same list in
// SQLite's byte order, as it was sorted before (the name index gives that order unsorted).
void BM_RegisterByName(benchmark::State &state)
{
    World &w = world();
    const QString column = state.range(0) == 0 ? QStringLiteral("adi") : QStringLiteral("mahalle");
    const auto q = SubscriberRegister::activeList(column);
    int count = 0;
    for (auto _ : state)
        count = runListQuery(w.dm.db(), q);
    state.counters["rows"] = double(count);
    SubscriberRegister::Query binary = q;
    binary.sql.replace(QStringLiteral(" COLLATE TURKCE"), QString());
    QElapsedTimer t;
    t.start();
    int runs = 0;
    while (runs < 3 || t.nsecsElapsed() < 200000000) {
        runListQuery(w.dm.db(), binary);
        ++runs;
    }
    state.counters["binary_ms"] = double(t.nsecsElapsed()) / runs / 1e6;
}
BENCHMARK(BM_RegisterByName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Two years of order lines, day after day as a dealer writes them, spread over the demo
// subscribers, made in one statement.
void fillSales(const QSqlDatabase &db)
{
    Transaction tx(db);
    Sql::exec(
        db,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO satislar (abone_no, tarih, saati, urun, miktar, emanet_miktar, "
            "teslim_eden, "
            "odeme_sekli, verildi, durum, grup, alinan, birim_fiyati, tutar, kdv_tutar, kalan) "
            "SELECT 1 + i % ?, date('2026-12-15', '-' || (699 - (i - 1) * 700 / ?) || ' days'), "
            "'10:00', "
            "CASE i % 3 WHEN 0 THEN '19 Lt Damacana Su' ELSE '12 Kg Tüp' END, 1 + i % 3, 1, "
            "CASE i % 2 WHEN 0 THEN 'Araç 1' ELSE 'Kasa' END, 'Nakit', 'E', '1', 'Ev', 0, 0, 0, 0, "
            "0 FROM n"),
        {g_sales, g_subscribers, g_sales});
    tx.commit();
    Sql::exec(db, QStringLiteral("ANALYZE"));
}

// Posting a waiting line and reversing it again, on a database of two million order lines:
// each is one transaction touching the line, deposits, stock, balance and the day's cash row.
World &worldWithSales()
{
    World &w = world();
    static bool filled = false;
    if (!filled) {
        QElapsedTimer t;
        t.start();
        fillSales(w.dm.db());
        std::fprintf(stderr, "order lines: %d, made in %.1f s\n", g_sales,
                     double(t.elapsed()) / 1000.0);
        filled = true;
    }
    return w;
}

void BM_PostAndReverse(benchmark::State &state)
{
    World &w = worldWithSales();
    const SalePosting posting(w.dm.db());
    std::vector<qint64> lines;
    for (int i = 0; i < 200; ++i) {
        Sql::exec(
            w.dm.db(),
            QStringLiteral(
                "INSERT INTO satislar (abone_no, tarih, saati, urun, miktar, emanet_miktar, "
                "teslim_eden, odeme_sekli, durum, grup, alinan) VALUES (?, '2026-12-15', '11:00', "
                "'12 Kg Tüp', 2, 1, ?, 'Nakit', '1', 'Ev', 850)"),
            {1 + i * 97 % g_subscribers,
             i % 2 ? QStringLiteral("Kasa") : QStringLiteral("Araç 1")});
        lines.push_back(Sql::scalar(w.dm.db(), QStringLiteral("SELECT MAX(satis_no) FROM satislar"))
                            .toLongLong());
    }
    size_t i = 0;
    for (auto _ : state) {
        const qint64 no = lines[i++ % lines.size()];
        if (posting.post(no) != SalePosting::Result::Done ||
            posting.reverse(no) != SalePosting::Result::Done)
            state.SkipWithError("posting failed");
    }
    state.counters["order_lines"] = double(
        Sql::scalar(w.dm.db(), QStringLiteral("SELECT COUNT(*) FROM satislar")).toLongLong());
}
BENCHMARK(BM_PostAndReverse)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The desk's day list: the selection with its first screen of lines, the six totals and the
// product pieces, as every reload of "Günlük Satışlar" runs them. Arg: days back from today.
void BM_DayOrderList(benchmark::State &state)
{
    World &w = worldWithSales();
    const DailySales daily(w.dm.db());
    DailySales::Filter f;
    f.day = QDate(2026, 12, 15).addDays(-state.range(0));
    const auto selection = DailySales::day(f);
    int lines = 0;
    for (auto _ : state) {
        QSqlQuery rows = Sql::exec(w.dm.db(), selection.sql(), selection.binds);
        int n = 0;
        while (n < 40 && rows.next())
            ++n;
        rows.finish();
        const DailySales::Totals t = daily.totals(selection);
        benchmark::DoNotOptimize(daily.productPieces(f.day));
        lines = t.lines;
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_DayOrderList)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// The desk's subscriber search by an address piece ("Mahalle" prefix), alone and with the
// balance range, which stays a condition on `abone`.
SubscriberRegister::Advanced deskFilter(int64_t which)
{
    SubscriberRegister::Advanced f;
    f.mahalle = QStringLiteral("çam");
    if (which == 1)
        f.bakiyeFrom = QStringLiteral("1000"), f.bakiyeTo = QStringLiteral("2000");
    return f;
}

void BM_DeskSearch(benchmark::State &state)
{
    World &w = world();
    const auto q = SubscriberRegister::advanced(deskFilter(state.range(0)));
    int count = 0;
    for (auto _ : state)
        count = runListQuery(w.dm.db(), q);
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_DeskSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeskSearchLike(benchmark::State &state)
{
    World &w = world();
    const auto f = deskFilter(state.range(0));
    measureAgainstLike(state, w.dm.db(), SubscriberRegister::advanced(f), like::advanced(f));
}
BENCHMARK(BM_DeskSearchLike)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    return runBenchmarks(
        argc, argv,
        {{"--subscribers", &g_subscribers}, {"--calls", &g_calls}, {"--sales", &g_sales}});
}
