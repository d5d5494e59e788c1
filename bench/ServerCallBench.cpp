// Calls on a shared server database: 200 000 subscribers and 2 000 000 logged calls on a
// MariaDB server of its own (durable settings), two seats.
//   zozir_server_call_bench [--subscribers N] [--calls N] [--rings N] [--follows N]
// Prints, in milliseconds:
//   - a call from the device to its logged row through the caller-ID path of the seat with the
//     device (lookup, insert, commit, today's list and card row): median and p95;
//   - the time until the other seat's call follower has the call in its list: median, p95, max;
//   - one look of the follower when nothing changed (what every seat costs the server);
// and beside them the naive ways: the lookup without the phone indexes, and following by
// reloading today's whole list at every look.
#include "callerid/CallFollower.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace zozir;

namespace {

constexpr int Port = 33215;
const char *const Password = "test-sifre";

struct Figures
{
    std::vector<double> ms;
    double at(double q)
    {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    }
    void print(const char *what)
    {
        std::printf("%-58s median %8.3f  p95 %8.3f  max %8.3f  (n=%zu)\n", what, at(0.5), at(0.95),
                    at(1.0), ms.size());
    }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// tests/support/mariadb.sh with a durable server: "start DIR PORT" or "stop DIR".
bool script(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOZIR_MARIADB_DURABLE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(ZOZIR_SOURCE_DIR "/tests/support/mariadb.sh")} + args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The register and the call log, built on the server itself from the Sequence engine's
// number tables: one statement each, no row crosses the network.
void build(const QSqlDatabase &db, int subscribers, int calls, const QDate &today)
{
    run(db, QStringLiteral(
                "INSERT INTO abone (abone_no, adi, soyadi, telefon, cep_tel, grup, aktif, "
                "mahalle, cadde) SELECT seq, CONCAT('ADI', seq % 997), CONCAT('SOYADI', seq % "
                "1499), CONCAT('0212', LPAD(seq, 7, '0')), CONCAT('0532', LPAD(seq, 7, '0')), "
                "'Ev', '1', CONCAT('MAHALLE', seq % 40), CONCAT('CADDE', seq % 300) "
                "FROM seq_1_to_%1")
                .arg(subscribers));
    // Past calls over two years, every fifth one from a number nobody has.
    const int chunk = 500000;
    for (int from = 1; from <= calls; from += chunk) {
        const int to = std::min(calls, from + chunk - 1);
        run(db,
            QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, kayit, saat) "
                           "SELECT IF(seq % 5 = 0, 'Kayıtlı Değil', CONCAT('ADI', seq % 997)), "
                           "IF(seq % 5 = 0, CONCAT('0555', LPAD(seq, 7, '0')), "
                           "CONCAT('0532', LPAD(seq % %3 + 1, 7, '0'))), "
                           "DATE_FORMAT(DATE_SUB('%4', INTERVAL 1 + seq % 730 DAY), '%d.%m.%Y'), "
                           "IF(seq % 5 = 0, '0', seq % %3 + 1), '', "
                           "CONCAT(LPAD(8 + seq % 11, 2, '0'), ':', LPAD(seq % 60, 2, '0')) "
                           "FROM seq_%1_to_%2")
                .arg(from)
                .arg(to)
                .arg(subscribers)
                .arg(today.toString(Qt::ISODate)));
    }
    // A busy morning: 800 calls so far today.
    run(db, QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, kayit, saat) "
                           "SELECT CONCAT('ADI', seq % 997), CONCAT('0532', LPAD(seq * 7 % %1 + "
                           "1, 7, '0')), '%2', seq * 7 % %1 + 1, '', CONCAT(LPAD(8 + seq DIV "
                           "300, 2, '0'), ':', LPAD(seq % 60, 2, '0')) FROM seq_1_to_800")
                .arg(subscribers)
                .arg(DateText::shortDate(today)));
    run(db, QStringLiteral("ANALYZE TABLE abone, arayanlar"));
}

int arg(int argc, char **argv, const char *flag, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int subscribers = arg(argc, argv, "--subscribers", 200000);
    const int calls = arg(argc, argv, "--calls", 2000000);
    const int rings = arg(argc, argv, "--rings", 500);
    const int follows = arg(argc, argv, "--follows", 40);

    QTemporaryDir home;
    const QString serverDir = home.filePath(QStringLiteral("mariadb"));
    if (!script({QStringLiteral("start"), serverDir, QString::number(Port)}))
        qFatal("MariaDB did not start");
    struct Stop
    {
        QString dir;
        ~Stop() { script({QStringLiteral("stop"), dir}); }
    } stop{serverDir};

    const QString name = QStringLiteral("zozir_cagri_bench");
    {
        QSqlDatabase admin =
            QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("bench_admin"));
        admin.setHostName(QStringLiteral("127.0.0.1"));
        admin.setPort(Port);
        admin.setUserName(QStringLiteral("zozir"));
        admin.setPassword(QString::fromLatin1(Password));
        if (!admin.open())
            qFatal("%s", qPrintable(admin.lastError().text()));
        run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        run(admin, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_bin")
                       .arg(name));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));

    const QDate today(2026, 12, 15);
    Clock::setFixed(QDateTime(today, QTime(11, 0)));
    const QString address = QStringLiteral("mariadb://zozir@127.0.0.1:%1/%2").arg(Port).arg(name);
    Database seat1, seat2;
    QString error;
    if (!seat1.open(address, &error, QString::fromLatin1(Password)))
        qFatal("%s", qPrintable(error));
    // Built through a connection of its own: one statement of the build runs longer than a
    // seat's read timeout.
    double buildMs = 0;
    {
        QSqlDatabase builder =
            QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("bench_build"));
        builder.setHostName(QStringLiteral("127.0.0.1"));
        builder.setPort(Port);
        builder.setUserName(QStringLiteral("zozir"));
        builder.setPassword(QString::fromLatin1(Password));
        builder.setDatabaseName(name);
        if (!builder.open())
            qFatal("%s", qPrintable(builder.lastError().text()));
        buildMs = timed([&] { build(builder, subscribers, calls, today); });
        builder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_build"));
    std::printf("database: %d subscribers, %d calls (+800 today), built on the server in %.1f s\n",
                subscribers, calls, buildMs / 1000.0);
    seat1.setSetting(QStringLiteral("adi"), QStringLiteral("1"));
    seat1.refreshTodaysCalls();
    if (!seat2.open(address, &error, QString::fromLatin1(Password)))
        qFatal("%s", qPrintable(error));

    CallerIntake intake(seat1);
    CallerIdHost host(seat1, intake, DeviceSettings{{}, {}, QStringLiteral("zozir-server-bench")});
    CallFollower follower(seat2);
    follower.start();

    std::mt19937 random(7);
    // A caller's number as stored: mostly subscribers, now and then a stranger.
    auto number = [&] {
        const int n = int(random() % unsigned(subscribers)) + 1;
        if (random() % 10 == 0)
            return QStringLiteral("0555%1").arg(9000000 + n % 999999, 7, 10, QLatin1Char('0'));
        return QStringLiteral("0532%1").arg(n, 7, 10, QLatin1Char('0'));
    };
    // As the multi-line box reports it.
    auto ring = [&] {
        const QString e =
            host.receive({DeviceCall::Kind::MultiLine, QStringLiteral("+90") + number().mid(1),
                          QStringLiteral("1"), QStringLiteral("12/15 11:00")});
        if (!e.isEmpty())
            qFatal("%s", qPrintable(e));
    };

    // Warm the caches and the prepared statements as a running program has them.
    for (int i = 0; i < 20; ++i)
        ring();
    follower.poll();

    Figures logged;
    for (int i = 0; i < rings; ++i)
        logged.ms.push_back(timed(ring));
    // The floor under it: one row inserted and committed, nothing looked up (the server's log
    // flush at every commit).
    Figures commitOnly;
    for (int i = 0; i < rings; ++i)
        commitOnly.ms.push_back(timed([&] {
            Transaction tx(seat1.db());
            Sql::exec(seat1.db(),
                      QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, saat) "
                                     "VALUES ('X', '0', ?, '0', '11:00')"),
                      {DateText::shortDate(today.addDays(-1))});
            tx.commit();
        }));
    follower.poll();

    // The other seat: from the commit to the row in its list, with the follower's own timer.
    Figures followed;
    for (int i = 0; i < follows; ++i) {
        // Calls come at any moment of the follower's period.
        QEventLoop pause;
        QTimer::singleShot(int(random() % unsigned(CallFollower::PollMs)), &pause,
                           &QEventLoop::quit);
        pause.exec();
        qint64 wanted = 0;
        bool seen = false;
        QEventLoop wait;
        const auto c = QObject::connect(&follower, &CallFollower::callsArrived, &wait,
                                        [&](const QList<LoggedCall> &arrived) {
                                            for (const LoggedCall &a : arrived)
                                                seen = seen || a.kimlik == wanted;
                                            if (seen)
                                                wait.quit();
                                        });
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        wanted = intake.take({number(), today, QStringLiteral("11:00"), {}, false}).kimlik;
        if (!seen)
            wait.exec();
        QObject::disconnect(c);
        if (!seen)
            qFatal("the other seat never saw call %lld", wanted);
        followed.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    follower.stop();

    Figures look, naiveLook;
    for (int i = 0; i < 200; ++i)
        look.ms.push_back(timed([&] { follower.poll(); }));
    for (int i = 0; i < 50; ++i)
        naiveLook.ms.push_back(timed([&] { seat2.refreshTodaysCalls(); }));

    // The lookup scanning the register, as without the phone indexes.
    const QString naiveSql = CallerIntake::lookupStatement().replace(
        QStringLiteral("FROM abone WHERE"), QStringLiteral("FROM abone USE INDEX () WHERE"));
    Figures indexedLookup, naiveLookup;
    for (int i = 0; i < 200; ++i) {
        const QString n = number();
        indexedLookup.ms.push_back(timed([&] { intake.findSubscriber(n); }));
    }
    for (int i = 0; i < 5; ++i) {
        const QString n = number();
        naiveLookup.ms.push_back(timed([&] {
            QSqlQuery q = Sql::exec(seat1.db(), naiveSql, QVariantList(11, n));
            q.next();
        }));
    }

    std::printf("\n");
    logged.print("call -> logged row (seat with the device)        [goal 5]");
    commitOnly.print("  of which the floor: a bare insert and commit");
    followed.print("call -> in the other seat's list (follower)   [goal 1000]");
    look.print("follower: one look, nothing new");
    naiveLook.print("naive follow: reload today's list at each look");
    indexedLookup.print("caller lookup, phone indexes");
    naiveLookup.print("naive caller lookup, no indexes (table scan)");
    std::printf("today's list: %d calls\n", seat2.todaysCalls()->rowCount());
    seat1.close();
    seat2.close();
    return 0;
}
