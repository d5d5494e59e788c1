// Several seats on one MariaDB server: what a posting and a reversal cost one seat, and what
// four seats posting at once get through, on a durable server (every commit on disk) of its
// own: tests/support/mariadb.sh with ZOZIR_MARIADB_DURABLE=1 in a temporary folder, port
// 33213 (--port N), stopped at the end. 3 000 subscribers and 20 000 waiting lines over three
// products and four payment places (default sizes).
//   zozir_seats_bench [--subscribers N] [--lines N] [--seconds N] [--port N]
// Ours: SalePosting (the line locked, balances, stock and the cash row changed relative to what
// is stored, one transaction). The naive way beside it: the same posting with every running
// figure read, computed here and written back, without a lock: its time, and what it loses.
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Sql.h"
#include "sales/SalePosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace zozir;

namespace {

int g_subscribers = 3000;
int g_lines = 20000;
int g_seconds = 10;
int g_port = 33213;
// The number of threads in the concurrent runs. Each thread has its own connection.
constexpr int Seats = 4;
// Used both for the setup connection and for every Database::open.
const QString Password = QStringLiteral("test-sifre");
const QString Name = QStringLiteral("seats_bench");
const QStringList Products = {QStringLiteral("12 Kg Tüp"), QStringLiteral("Su"),
                              QStringLiteral("2 Kg Tüp")};
const QStringList Places = {QStringLiteral("Kasa"), QStringLiteral("Araç 1"),
                            QStringLiteral("Araç 2"), QStringLiteral("Araç 3")};

// Host, port and database name in the form that Database::open takes.
QString address()
{
    return QStringLiteral("mariadb://zozir@127.0.0.1:%1/%2").arg(g_port).arg(Name);
}

using Clk = std::chrono::steady_clock;
// Milliseconds since t on the steady clock, as a fraction.
double msSince(Clk::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clk::now() - t).count();
}

// ms is taken by value, so sorting leaves the caller's vector alone. With 500 runs, the median is
// element 250 and p95 is element min(499, 475) = 475.
void printTimes(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p95 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    std::printf("%-34s median %6.2f ms   p95 %6.2f ms   (%zu runs)\n", what, median, p95,
                ms.size());
}

// The server's own folder and process, gone at the end.
struct Server
{
    // Holds the server's data folder "m". The destructor body runs before members are destroyed,
    // so stop runs while this folder still exists.
    QTemporaryDir dir;
    QString script = QStringLiteral(ZOZIR_SOURCE_DIR "/tests/support/mariadb.sh");

    // Runs the script's start command with durable commits on. Its output goes straight to this
    // console. Start counts as successful only if the script ends within 120 000 ms with exit code
    // 0.
    bool start()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOZIR_MARIADB_DURABLE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"),
                {script, QStringLiteral("start"), dir.filePath(QStringLiteral("m")),
                 QString::number(g_port)});
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    // Runs on every return from main after the server object is made, including when start fails.
    ~Server()
    {
        QProcess::execute(QStringLiteral("bash"),
                          {script, QStringLiteral("stop"), dir.filePath(QStringLiteral("m"))});
    }
};

void makeDatabase()
{
    {
        // A connection with no database selected, so the bench database can be dropped and created
        // afresh. utf8mb4_bin makes text comparisons byte-wise.
        QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("a"));
        a.setHostName(QStringLiteral("127.0.0.1"));
        a.setPort(g_port);
        a.setUserName(QStringLiteral("zozir"));
        a.setPassword(Password);
        if (!a.open())
            qFatal("%s", qPrintable(a.lastError().text()));
        Sql::exec(a, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Name));
        Sql::exec(a, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                    "utf8mb4_bin")
                         .arg(Name));
        a.close();
    }
    // The inner scope has already released the handle. Qt warns if a connection that is still in
    // use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("a"));

    Database dm;
    QString error;
    if (!dm.open(address(), &error, Password))
        qFatal("%s", qPrintable(error));
    const QSqlDatabase db = dm.db();
    Transaction tx(db);
    // The tube links to its empty, which starts with 1 000 stock. The other three products start
    // at 1 000 000, the figure the final stock check counts down from.
    Sql::exec(db,
              QStringLiteral("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, "
                             "stok_durumu, bos_urun) VALUES (?, 850, 20, 'Adet', 1000000, "
                             "'12 Kg Boş Tüp'), ('12 Kg Boş Tüp', 0, 20, 'Adet', 1000, ''), "
                             "(?, 20, 1, 'Adet', 1000000, ''), (?, 300, 20, 'Adet', 1000000, "
                             "'')"),
              {Products[0], Products[1], Products[2]});
    // Only the first place, Kasa, is marked as the main depot.
    for (int i = 0; i < Places.size(); ++i)
        Sql::exec(db,
                  QStringLiteral("INSERT INTO hesaplar (hesap_adi, ana_depo, cins) VALUES "
                                 "(?, ?, 'TL')"),
                  {Places[i], i == 0 ? 1 : 0});
    QSqlQuery s(db);
    s.prepare(QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif, sonbakiye) VALUES "
                             "(?, ?, 'Ev', '1', ?)"));
    for (int no = 1; no <= g_subscribers; ++no) {
        s.addBindValue(no);
        s.addBindValue(QStringLiteral("ABONE %1").arg(no));
        // Opening balances of 0 to 60. lostBalances rebuilds them with the same no % 7 * 10
        // formula, so the two must change together.
        s.addBindValue(no % 7 * 10);
        if (!s.exec())
            qFatal("%s", qPrintable(s.lastError().text()));
    }
    QSqlQuery l(db);
    l.prepare(QStringLiteral("INSERT INTO satislar (abone_no, tarih, urun, miktar, "
                             "emanet_miktar, teslim_eden, odeme_sekli, durum, grup, alinan, "
                             "verildi) VALUES (?, '2026-12-15', ?, ?, ?, ?, 'Nakit', '1', 'Ev', "
                             "?, 'H')"));
    // The subscriber number always falls in 1..g_subscribers. The product changes every line. The
    // deposit is 0 on every fourth line. The place changes every three lines (i 0–2 Kasa, 3–5 Araç
    // 1). The amount paid runs 0 to 40, and every line waits as 'H'.
    for (int i = 0; i < g_lines; ++i) {
        const int q = 1 + i % 3;
        l.addBindValue(1 + (i * 7919) % g_subscribers);
        l.addBindValue(Products[i % Products.size()]);
        l.addBindValue(q);
        l.addBindValue(i % 4 == 0 ? 0 : q);
        l.addBindValue(Places[(i / 3) % Places.size()]);
        l.addBindValue(i % 5 * 10);
        if (!l.exec())
            qFatal("%s", qPrintable(l.lastError().text()));
    }
    tx.commit();
}

// Balances that differ from the opening plus the delivered lines' remainders: lost updates.
int lostBalances(const QSqlDatabase &db)
{
    // For each subscriber, the opening balance plus the remainders of its delivered lines is
    // compared with the stored balance. Both sides are rounded to 2 decimals, and the mismatches
    // are counted.
    return Sql::scalar(
               db, QStringLiteral("SELECT COUNT(*) FROM abone a WHERE ROUND(a.sonbakiye, 2) <> "
                                  "ROUND(a.abone_no % 7 * 10 + (SELECT COALESCE(SUM(s.kalan), 0) "
                                  "FROM satislar s WHERE s.abone_no = a.abone_no AND s.verildi = "
                                  "'E'), 2)"))
        .toInt();
}

// The same posting done the naive way: the running figures read, added to here and written
// back, no lock, one transaction.
void naivePost(const QSqlDatabase &db, qint64 no)
{
    Transaction tx(db);
    const QSqlRecord line =
        Sql::row(db, QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {no});
    // A line already delivered is left as it is.
    if (line.value(QStringLiteral("verildi")).toString() == QLatin1String("E"))
        return;
    const int abone = line.value(QStringLiteral("abone_no")).toInt();
    const QString product = line.value(QStringLiteral("urun")).toString();
    const double q = line.value(QStringLiteral("miktar")).toDouble();
    // The total is price × quantity in double, then turned into Money. The remainder is the total
    // minus what was paid. For example, 850 × 2 = 1700, minus 30 gives 1670.
    const double price =
        Sql::scalar(db, QStringLiteral("SELECT fiyati FROM urunler WHERE urun_adi = ?"), {product})
            .toDouble();
    const Money total = Money::fromDouble(price * q);
    const Money kalan = total - Money::fromVariant(line.value(QStringLiteral("alinan")));
    const Money balance = Money::fromVariant(
        Sql::scalar(db, QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = ?"), {abone}));
    // Stock moves only for lines delivered from Places[0], the one account marked as the main
    // depot.
    if (line.value(QStringLiteral("teslim_eden")).toString() == Places[0]) { // the main depot
        // The stock is read here and written back as an absolute value. A change another seat
        // writes between the read and the write is replaced by this one.
        const double stock = Sql::scalar(db,
                                         QStringLiteral("SELECT stok_durumu FROM urunler "
                                                        "WHERE urun_adi = ?"),
                                         {product})
                                 .toDouble();
        Sql::exec(db, QStringLiteral("UPDATE urunler SET stok_durumu = ? WHERE urun_adi = ?"),
                  {stock - q, product});
    }
    // The new balance, computed here, replaces whatever is stored at the moment of writing.
    Sql::exec(db, QStringLiteral("UPDATE abone SET sonbakiye = ? WHERE abone_no = ?"),
              {(balance + kalan).toVariant(), abone});
    Sql::exec(db,
              QStringLiteral("UPDATE satislar SET verildi = 'E', tutar = ?, kdv_tutar = ?, kalan = "
                             "? WHERE satis_no = ?"),
              {total.toVariant(), total.toVariant(), kalan.toVariant(), no});
    tx.commit();
}

// done counts finished postings, busy counts DbErrors caught, and seconds is wall time from the
// start of the run.
struct Run
{
    int done = 0;
    int busy = 0;
    double seconds = 0;
};

// Seats threads, each with its own connection, posting lines taken from one shared list for
// the given time.
Run fourSeats(const std::vector<qint64> &lines, bool naive)
{
    // next++ hands each index to exactly one seat, so no line is posted twice within a run.
    std::atomic<size_t> next{0};
    std::atomic<int> done{0}, busy{0};
    const auto start = Clk::now();
    const auto until = start + std::chrono::seconds(g_seconds);
    std::vector<std::thread> seats;
    for (int s = 0; s < Seats; ++s)
        seats.emplace_back([&] {
            // Each thread opens its own connection, since a Qt SQL connection is used only from
            // the thread that made it.
            Database dm;
            QString error;
            if (!dm.open(address(), &error, Password))
                qFatal("%s", qPrintable(error));
            const SalePosting posting(dm.db());
            while (Clk::now() < until) {
                const size_t i = next++;
                if (i >= lines.size())
                    break;
                try {
                    if (naive)
                        naivePost(dm.db(), lines[i]);
                    else if (posting.post(lines[i]) != SalePosting::Result::Done)
                        continue;
                    ++done;
                } catch (const DbError &) {
                    ++busy;
                }
            }
        });
    for (auto &t : seats)
        t.join();
    // The seconds include each seat opening its connection.
    return {done.load(), busy.load(), msSince(start) / 1000};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Flags are read in pairs from argv[1]. An unknown flag prints the usage and exits with 2. A
    // trailing argument without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        int *v = flag == "--subscribers" ? &g_subscribers
                 : flag == "--lines"     ? &g_lines
                 : flag == "--seconds"   ? &g_seconds
                 : flag == "--port"      ? &g_port
                                         : nullptr;
        if (!v) {
            std::fprintf(stderr, "zozir_seats_bench [--subscribers N] [--lines N] [--seconds N] "
                                 "[--port N]\n");
            return 2;
        }
        *v = std::atoi(argv[i + 1]);
    }
    // The clock is fixed to the same day as the lines' tarih.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
    Server server;
    if (!server.start()) {
        std::fprintf(stderr, "MariaDB did not start\n");
        return 1;
    }
    makeDatabase();
    std::printf("durable MariaDB, %d subscribers, %d lines, %d seats for %d s\n", g_subscribers,
                g_lines, Seats, g_seconds);

    std::vector<qint64> lines;
    {
        Database dm;
        QString error;
        if (!dm.open(address(), &error, Password))
            qFatal("%s", qPrintable(error));
        const QSqlDatabase db = dm.db();
        // All line numbers in ascending order. finish releases the result set before the same
        // connection runs other queries.
        QSqlQuery q =
            Sql::exec(db, QStringLiteral("SELECT satis_no FROM satislar ORDER BY satis_no"));
        while (q.next())
            lines.push_back(q.value(0).toLongLong());
        q.finish();

        // One seat: a line posted, then reversed, one at a time.
        const SalePosting posting(db);
        std::vector<double> post, reverse;
        // Up to 500 lines, or a quarter of them if fewer. With the defaults, min(500, 5 000) =
        // 500.
        const size_t single = std::min<size_t>(500, lines.size() / 4);
        for (size_t i = 0; i < single; ++i) {
            const auto t = Clk::now();
            // The same lines are posted and then reversed one at a time. The results are not
            // checked.
            posting.post(lines[i]);
            post.push_back(msSince(t));
        }
        for (size_t i = 0; i < single; ++i) {
            const auto t = Clk::now();
            posting.reverse(lines[i]);
            reverse.push_back(msSince(t));
        }
        printTimes("post one line (one seat)", post);
        printTimes("reverse one line (one seat)", reverse);
        // Those lines are dropped, so the concurrent runs take only lines that single-seat phase
        // never touched.
        lines.erase(lines.begin(), lines.begin() + long(single));

        // The rest is split in half, 9 750 lines each by default. The naive run comes second, so
        // its lostBalances count also includes anything left by the first run.
        const std::vector<qint64> ours(lines.begin(), lines.begin() + long(lines.size() / 2));
        const std::vector<qint64> naive(lines.begin() + long(lines.size() / 2), lines.end());
        const Run r = fourSeats(ours, false);
        std::printf("ours:  %d seats posting at once      %7.1f postings/s  (%d in %.1f s, %d "
                    "refused busy)\n",
                    Seats, r.done / r.seconds, r.done, r.seconds, r.busy);
        std::printf("       balances that lost an update: %d of %d\n", lostBalances(db),
                    g_subscribers);
        const Run n = fourSeats(naive, true);
        std::printf("naive: %d seats, read-modify-write   %7.1f postings/s  (%d in %.1f s, %d "
                    "refused busy)\n",
                    Seats, n.done / n.seconds, n.done, n.seconds, n.busy);
        std::printf("       balances that lost an update: %d of %d\n", lostBalances(db),
                    g_subscribers);
        // The water product is compared at the main depot: the stored stock against 1 000 000
        // minus the quantity of water lines marked delivered from Kasa.
        const double stock = Sql::scalar(db,
                                         QStringLiteral("SELECT stok_durumu FROM urunler "
                                                        "WHERE urun_adi = ?"),
                                         {Products[1]})
                                 .toDouble();
        const double sold =
            Sql::scalar(db,
                        QStringLiteral("SELECT COALESCE(SUM(miktar), 0) FROM satislar WHERE "
                                       "verildi = 'E' AND urun = ? AND teslim_eden = ?"),
                        {Products[1], Places[0]})
                .toDouble();
        std::printf("       main depot stock of %s: %.0f, lines say %.0f\n",
                    qPrintable(Products[1]), stock, 1000000 - sold);
    }
    return 0;
}
