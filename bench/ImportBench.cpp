// "Abone Aktar": a new dealer's list of 20 000 subscribers into a register that already holds
// some (default 20 000).
//   zozir_import_bench [--subscribers N] [--rows N] [benchmark flags]
// Ours: the file read, every row checked against the stored phones read once, written in one
// transaction through the register's batch (the save's checks, one statement prepared once).
// The naive way beside it: each row's phones looked up on their own (the record window's
// duplicate check) and each row saved in its own transaction; it runs over a hundredth of the
// rows, and its counter gives the time the whole file would take.
#include "callerid/CallerNumber.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "subscribers/PhoneDuplicates.h"
#include "subscribers/SubscriberImport.h"
#include "subscribers/SubscriberRegister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zozir;

namespace {

int g_subscribers = 20000;
int g_rows = 20000;

struct World
{
    QTemporaryDir dir;
    Database dm;
    int serial = 0; // keeps each run's phones new

    World()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QString error;
        if (!dm.open(dir.filePath(QStringLiteral("bench.db")), &error))
            qFatal("%s", qPrintable(error));
        DemoData::Options o;
        o.subscribers = g_subscribers;
        o.callsToday = 0;
        o.withUser = false;
        DemoData::create(dm.db(), o);
        Sql::exec(dm.db(), QStringLiteral("ANALYZE"));
    }

    // A spreadsheet's file: names, a mobile and a landline, an address, a group, a balance.
    QByteArray file(int rows)
    {
        QByteArray text = "Adı;Soyadı;Cep Tel;Telefon;Mahalle;Sokak;Apartman;Kat;Daire;Grup;"
                          "Bakiye\r\n";
        for (int i = 0; i < rows; ++i, ++serial)
            text += QStringLiteral("Ayşe %1;Yıldırım;0549 %2;0312 %3;Cumhuriyet;Gül Sk.;\"Lale; "
                                   "Apt.\";3;7;Ev;%4,50\r\n")
                        .arg(serial)
                        .arg(serial, 7, 10, QLatin1Char('0'))
                        .arg(serial, 7, 10, QLatin1Char('0'))
                        .arg(serial % 300)
                        .toUtf8();
        return text;
    }
};

World &world()
{
    static World w;
    return w;
}

void BM_ImportNaive(benchmark::State &state)
{
    World &w = world();
    const int rows = int(state.range(0));
    const auto table = SubscriberImport::read(w.file(rows));
    SubscriberImport::Options o;
    o.mapping = SubscriberImport::guessMapping(table.rows.front().cells);
    const SubscriberRegister reg(w.dm.db());
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (size_t r = 1; r < table.rows.size(); ++r) {
            const QStringList &cells = table.rows[r].cells;
            bool known = false;
            for (int c = 0; c < cells.size(); ++c)
                if (SubscriberImport::isPhone(o.mapping.at(c)))
                    known = known || PhoneDuplicates::find(w.dm.db(),
                                                           CallerNumber::reported(cells.at(c)))
                                         .has_value();
            if (known)
                continue;
            QSqlRecord d = reg.newRow(Clock::now());
            for (int c = 0; c < cells.size(); ++c)
                if (!o.mapping.at(c).isEmpty())
                    d.setValue(o.mapping.at(c), SubscriberImport::isPhone(o.mapping.at(c))
                                                    ? CallerNumber::reported(cells.at(c))
                                                    : cells.at(c));
            reg.save(d, -1);
        }
    }
    // The measured time scaled to the whole file.
    state.counters["s_whole_file"] = double(t.elapsed()) / 1000.0 * g_rows / rows;
    state.counters["rows"] = rows;
}

void BM_ImportOurs(benchmark::State &state)
{
    World &w = world();
    const int rows = int(state.range(0));
    const QByteArray bytes = w.file(rows);
    int added = 0;
    for (auto _ : state) {
        const auto table = SubscriberImport::read(bytes);
        SubscriberImport::Options o;
        o.mapping = SubscriberImport::guessMapping(table.rows.front().cells);
        const SubscriberImport imp(w.dm.db());
        const auto plan = imp.plan(table, o);
        added = imp.write(plan, o, false).added;
    }
    state.counters["rows"] = rows;
    state.counters["added"] = added; // a row whose phone a demo subscriber has is left out
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--subscribers" || a == "--rows") && i + 1 < argc) {
            (a == "--rows" ? g_rows : g_subscribers) = std::atoi(argv[++i]);
            continue;
        }
        rest.push_back(argv[i]);
    }
    benchmark::RegisterBenchmark("BM_ImportNaive", BM_ImportNaive)
        ->Arg(std::max(1, g_rows / 100))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ImportOurs", BM_ImportOurs)
        ->Arg(g_rows)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
