// Moving a busy dealer's file (200 000 subscribers, 2 000 000 calls) to a shop's MariaDB
// server with `zozir --tasi`, against the naive copy (one INSERT per row, each committed on
// its own), measured on a sample and extrapolated. The server is a throw-away one of its own,
// started durable: every commit on disk, as a shop's server runs.
//   zozir_copy_bench [--subscribers N] [--calls N] [--port P] [--sample N]

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "demo/DemoData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace zozir;

namespace {

// The throw-away server's own account (tests/support/mariadb.sh makes it).
const char *const ServerUser = "zozir";
const char *const ServerPassword = "test-sifre";

// The script path is a compile-time string built from ZOZIR_SOURCE_DIR, so the script is read from
// that source tree at run time.
QString script()
{
    return QStringLiteral(ZOZIR_SOURCE_DIR "/tests/support/mariadb.sh");
}

// Runs the script under bash with this process's environment. ZOZIR_MARIADB_DURABLE=1 is added
// only when durable is set. The script's output goes straight to this process's own channels.
bool runScript(const QStringList &args, bool durable)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (durable)
        env.insert(QStringLiteral("ZOZIR_MARIADB_DURABLE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), QStringList{script()} + args);
    // Answers true only if bash finishes within 120 s, exits normally and returns code 0. A
    // timeout counts as failure.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void admin(int port, const QString &sql)
{
    const QString name = QStringLiteral("bench-admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QString::fromLatin1(ServerUser));
        db.setPassword(QString::fromLatin1(ServerPassword));
        if (!db.open())
            qFatal("MariaDB: %s", qPrintable(db.lastError().text()));
        Sql::exec(db, sql);
        db.close();
    }
    // removeDatabase comes after the inner block so that the QSqlDatabase handle is destroyed
    // first. Qt warns and keeps the connection if a handle to it still exists.
    QSqlDatabase::removeDatabase(name);
}

QString newDatabase(int port, const QString &name)
{
    admin(
        port,
        QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").arg(name));
    return QStringLiteral("mariadb://%1@127.0.0.1:%2/%3")
        .arg(QString::fromLatin1(ServerUser))
        .arg(port)
        .arg(name);
}

// The naive way: each row its own INSERT, committed on its own. Answers seconds per row over
// the first `sample` rows of the table (fewer when it has fewer).
double naivePerRow(const QSqlDatabase &from, const QSqlDatabase &to, const Schema::Table &t,
                   int sample, qint64 *done)
{
    // Column names are backquoted and one ? is made per column. The SELECT and the INSERT then
    // share the same column order.
    QStringList names, marks;
    for (const Schema::Column &c : t.columns) {
        names << QStringLiteral("`%1`").arg(c.name);
        marks << QStringLiteral("?");
    }
    // The SELECT is executed before the timer starts. Fetching each row with next() still falls
    // inside the timed loop.
    QSqlQuery read = Sql::exec(from, QStringLiteral("SELECT %1 FROM `%2` LIMIT %3")
                                         .arg(names.join(QLatin1Char(',')), t.name)
                                         .arg(sample));
    QSqlQuery insert(to);
    insert.prepare(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                       .arg(t.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    QElapsedTimer timer;
    timer.start();
    qint64 n = 0;
    while (read.next()) {
        // Values are bound by position, which relies on the shared column order of the SELECT and
        // the INSERT.
        for (int i = 0; i < names.size(); ++i)
            insert.bindValue(i, read.value(i));
        if (!insert.exec())
            qFatal("%s", qPrintable(insert.lastError().text()));
        ++n;
    }
    *done = n;
    // Example: 20 000 rows in 40 s give 0.002 s per row. An empty table answers 0 instead of
    // dividing by zero.
    return n > 0 ? double(timer.nsecsElapsed()) / 1e9 / double(n) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int subscribers = 200000, calls = 2000000, port = 33214, sample = 20000;
    // Each recognised flag consumes the following argument. A flag in last position is ignored,
    // and atoi turns a non-number into 0.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--subscribers"))
            subscribers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--calls"))
            calls = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--sample"))
            sample = std::atoi(argv[++i]);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
    {
        Database dm;
        QString error;
        if (!dm.open(file, &error))
            qFatal("%s", qPrintable(error));
        QElapsedTimer t;
        t.start();
        DemoData::Options o;
        o.subscribers = subscribers;
        o.pastCalls = calls;
        o.callsToday = 800;
        o.withUser = false;
        DemoData::create(dm.db(), o);
        std::printf("database: %d subscribers, %d calls, built in %.1f s\n", subscribers, calls,
                    double(t.elapsed()) / 1000.0);
    }

    const QString serverDir = dir.filePath(QStringLiteral("mariadb"));
    if (!runScript({QStringLiteral("start"), serverDir, QString::number(port)}, true))
        qFatal("MariaDB did not start on port %d", port);
    // Stop's destructor runs the stop script when main returns normally.
    struct Stop
    {
        QString dir;
        ~Stop() { runScript({QStringLiteral("stop"), dir}, false); }
    } stop{serverDir};

    // The tool's copy.
    const QString target = newDatabase(port, QStringLiteral("kopya"));
    // Only DatabaseCopy::copy is timed; creating the target database is not.
    QElapsedTimer t;
    t.start();
    const DatabaseCopy::Result r =
        DatabaseCopy::copy({file, {}}, {target, QString::fromLatin1(ServerPassword)});
    const double copySeconds = double(t.elapsed()) / 1000.0;
    if (!r.ok)
        qFatal("%s", qPrintable(r.error));
    // rows sums the source-side count of every table, so the rate is in rows of the SQLite file.
    qint64 rows = 0;
    for (const DatabaseCopy::TableCount &c : r.tables)
        rows += c.source;
    std::printf("zozir --tasi: %lld rows in %.1f s (%.0f rows/s; goal 180 s)\n", rows, copySeconds,
                double(rows) / copySeconds);

    // The naive copy on a sample of the two big tables, extrapolated to every row.
    const QString naive = newDatabase(port, QStringLiteral("tek_tek"));
    Database src, dst;
    QString error;
    if (!src.open(file, &error) || !dst.open(naive, &error, QString::fromLatin1(ServerPassword)))
        qFatal("%s", qPrintable(error));
    // Every schema table is emptied first, so the sampled inserts start from empty tables.
    for (const Schema::Table &tb : Schema::tables())
        Sql::exec(dst.db(), QStringLiteral("DELETE FROM `%1`").arg(tb.name));
    double naiveSeconds = 0;
    qint64 sampled = 0;
    double perRowBig = 0;
    // Each big table is timed on its first `sample` rows and scaled by its full COUNT(*). Example:
    // 0.5 ms per row over 2 000 000 calls gives 1000 s.
    for (const char *name : {"abone", "arayanlar"}) {
        qint64 n = 0;
        const double perRow =
            naivePerRow(src.db(), dst.db(), *Schema::table(QString::fromLatin1(name)), sample, &n);
        const qint64 total =
            Sql::scalar(src.db(),
                        QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(name)))
                .toLongLong();
        std::printf("naive %s: %.2f ms per row over %lld rows -> %.0f s for %lld rows\n", name,
                    perRow * 1000, n, perRow * double(total), total);
        naiveSeconds += perRow * double(total);
        sampled += total;
        // After the loop this holds the rate of arayanlar, the last table sampled. The remaining
        // tables are charged at that rate.
        perRowBig = perRow;
    }
    // The small tables at the calls' rate.
    naiveSeconds += perRowBig * double(rows - sampled);
    std::printf("naive copy (one INSERT per row, autocommit): about %.0f s (%.1f min) for %lld "
                "rows\n",
                naiveSeconds, naiveSeconds / 60, rows);
    // Estimated naive time over measured copy time. For example, 3000 s against 150 s prints
    // 20.0x.
    std::printf("speed-up: %.1fx\n", naiveSeconds / copySeconds);
    return 0;
}
