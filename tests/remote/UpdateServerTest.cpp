/*
 * Tests UpdateCheck against a live MariaDB. publish rewrites a release table on the test server,
 * and newerReleases then counts this program's rows numbered above a version text. The count is
 * checked both by calling newerReleases directly and through a worker that answers with the
 * finished signal. Connections that fail give -1 instead of a count.
 */
#include "shell/UpdateCheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace zozir;

namespace {

UpdateCheck::Server server()
{
    // The same host:port reading as the other server tests; the database, user and password are
    // the test server's fixed ones.
    const QStringList hostPort = qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    return {hostPort.value(0), hostPort.value(1).toInt(), QStringLiteral("guncelleme"),
            QStringLiteral("zozir"), QStringLiteral("test-sifre")};
}

// The maker's release table as the update server keeps it.
void publish(const QList<std::pair<QString, int>> &releases)
{
    // Each call drops and recreates guncellemeler_yeni, so only the releases given here exist; the
    // "kurulum" connection is removed once the block has closed its handle.
    const UpdateCheck::Server s = server();
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("kurulum"));
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE IF EXISTS guncellemeler_yeni")));
        ASSERT_TRUE(q.exec(
            QStringLiteral("CREATE TABLE guncellemeler_yeni (program VARCHAR(30), surum INT)")));
        for (const auto &[program, release] : releases) {
            q.prepare(
                QStringLiteral("INSERT INTO guncellemeler_yeni (program, surum) VALUES (?, ?)"));
            q.addBindValue(program);
            q.addBindValue(release);
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kurulum"));
}

} // namespace

TEST(UpdateServer, CountsNewerReleasesOfThisProgram)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZOZIR_TEST_MARIADB"));
    // "0.1.0" is 100, so 101 and 10203 are newer while 99 and 100 are not, and the other program's
    // 99999 is ignored: 2. "1.2.3" finds none, so its number is at least 10203.
    publish({{QStringLiteral("vavov_uzo"), 99},
             {QStringLiteral("vavov_uzo"), 100},
             {QStringLiteral("vavov_uzo"), 101},
             {QStringLiteral("vavov_uzo"), 10203},
             {QStringLiteral("baska_program"), 99999}});
    EXPECT_EQ(UpdateCheck::releaseNumber(QStringLiteral("0.1.0")), 100);
    EXPECT_EQ(UpdateCheck::newerReleases(server(), QStringLiteral("0.1.0")), 2);
    EXPECT_EQ(UpdateCheck::newerReleases(server(), QStringLiteral("1.2.3")), 0);

    // Through the worker thread, as the main window asks at start.
    UpdateCheck check;
    // -99 cannot be a real answer, since -1 means failure and 0 is a valid count.
    int answer = -99;
    QObject::connect(&check, &UpdateCheck::finished, [&](int n) { answer = n; });
    // start reports whether the check began; the count arrives later through finished.
    ASSERT_TRUE(check.start(server(), QStringLiteral("0.1.0")));
    QDeadlineTimer deadline(10000);
    while (answer == -99 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(answer, 2);
}

TEST(UpdateServer, WrongCredentialsSayNothing)
{
    UpdateCheck::Server s = server();
    s.password = QStringLiteral("yanlış");
    // A wrong password and a missing database both give -1, not 0, so a caller can tell no answer
    // apart from no newer release.
    EXPECT_EQ(UpdateCheck::newerReleases(s, QStringLiteral("0.1.0")), -1);
    s = server();
    s.database = QStringLiteral("olmayan_veritabani");
    EXPECT_EQ(UpdateCheck::newerReleases(s, QStringLiteral("0.1.0")), -1);
}
