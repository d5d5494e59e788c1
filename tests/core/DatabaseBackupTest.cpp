/*
 * Tests for DatabaseBackup::write on both backends. On a file database the backup is a dated file
 * copy that opens as a database. On the server backend the backup is a dump made by a client tool
 * through a temporary option file. ServerBackupTest points TMPDIR at a folder of its own, so every
 * test can check that no option file is left behind and that failures leave no backup. Dumps are
 * restored with the 'mariadb' client through the same option-file mechanism. A last test checks
 * that such a file carries a password full of special characters intact.
 */
#include "shell/DatabaseBackup.h"
#include "SessionFixture.h"
#include "data/DatabaseAddress.h"

#include <QDir>
#include <QProcess>

using namespace zozir;
using namespace zozir::test;

TEST_F(SessionTest, BackupIsAConsistentCopy)
{
    // The server backend writes a dump instead of a copy, so this file-only test skips there.
    if (onServer())
        GTEST_SKIP() << "a server database is dumped, not copied: ServerBackup tests cover it";
    addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("ALİ")}});
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    QString error;
    // The name, the day taken from the fixture's clock and '.db' form the file name; a failure
    // leaves an empty path and fills error.
    const QString first = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("/dükkan_2026-12-15.db")));
    // A second backup on the same day must not overwrite the first, so it gets a different path.
    const QString second = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    EXPECT_NE(second, first); // the same day twice keeps both
    Database copy;
    ASSERT_TRUE(copy.open(first));
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                  .toString(),
              QStringLiteral("ALİ"));
    // A name cannot lead outside the folder.
    const QString sneaky =
        DatabaseBackup::write(dm, folder, QStringLiteral("../dışarı"), now, &error);
    // A name containing '../' must still yield a path inside the folder.
    EXPECT_TRUE(sneaky.startsWith(folder + QLatin1Char('/'))) << sneaky.toStdString();
    // A folder that cannot be created gives an empty path and an error starting with the shown
    // prefix.
    EXPECT_TRUE(DatabaseBackup::write(dm, QStringLiteral("/proc/yok/olmaz"), QStringLiteral("x"),
                                      now, &error)
                    .isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Yedek alınamadı")));
}

namespace {

// The server's client tool, run as the program runs it: the connection in an option file.
// Answers its exit code; `output` gets what it printed.
int runClient(const QSqlDatabase &connection, const QStringList &arguments,
              const QString &input = {}, QString *output = nullptr)
{
    ClientOptionFile options;
    // The option file holds the connection's settings so they never appear on the command line;
    // without it the client is not run.
    if (!options.write(connection))
        return -1;
    QProcess client;
    // An input file is fed to the client as standard input; this is how a dump is restored.
    if (!input.isEmpty())
        client.setStandardInputFile(input);
    // The option-file argument goes ahead of the caller's arguments.
    client.start(QStringLiteral("mariadb"), QStringList{options.argument()} + arguments);
    // Waits up to 120000 ms, two minutes; a client that takes longer counts as failed.
    if (!client.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    // A crashed client returns −1 instead of an exit code that happens to be set.
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover dot-named file still counts.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Server-only fixture: it redirects TMPDIR into the test's folder so that temporary option files
// land where the tests can see them.
class ServerBackupTest : public SessionTest
{
protected:
    QString tmp;
    // The previous TMPDIR, put back in TearDown so later tests in the process use the normal
    // temporary folder.
    QByteArray oldTmp;
    void SetUp() override
    {
        // A skip in SetUp still leads to TearDown, which checks the same condition before undoing
        // anything.
        if (!TestBackend::onServer())
            GTEST_SKIP() << "needs the test server (ZOZIR_TEST_BACKEND)";
        SessionTest::SetUp();
        // The option files go here, so the test sees that none is left behind.
        tmp = dir.filePath(QStringLiteral("gecici"));
        QDir().mkpath(tmp);
        oldTmp = qgetenv("TMPDIR");
        // Set after SessionTest::SetUp, so only what the test body does uses this folder.
        qputenv("TMPDIR", tmp.toUtf8());
    }
    void TearDown() override
    {
        if (!TestBackend::onServer())
            return;
        // An unset TMPDIR is unset again instead of being left as an empty value.
        if (oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
        // Clears any dump program a test set so the next test uses the default.
        DatabaseBackup::setDumpProgram({});
        SessionTest::TearDown();
    }
    qint64 count(const QSqlDatabase &d, const QString &table)
    {
        // The table name is backquoted for the server and inserted as text, since a table name
        // cannot be a bound value.
        return Sql::scalar(d, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)).toLongLong();
    }
};

TEST_F(ServerBackupTest, DumpRestoresIntoAFreshDatabase)
{
    // Letters outside ASCII in the name check that the dump keeps the text encoding.
    addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("ŞÜKRÜ ÇİĞDEM")},
                      {QStringLiteral("telefon"), QStringLiteral("2125550005")}});
    addSubscriber(6, {{QStringLiteral("adi"), QStringLiteral("İLKAY")}});
    addUser(QStringLiteral("ayşe"), QStringLiteral("gizli"));
    // Three calls with the times 10:00, 10:01 and 10:02, so arayanlar has several rows to count
    // after the restore.
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, saat) "
                            "VALUES ('ŞÜKRÜ', '2125550005', '15.12.2026', '5', ?)"),
             {QStringLiteral("10:0%1").arg(i)});
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    QString error;
    const QString first = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // A server backup ends in '.sql' instead of '.db'.
    EXPECT_TRUE(first.endsWith(QStringLiteral("/dükkan_2026-12-15.sql"))) << first.toStdString();
    const QString second = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    EXPECT_NE(second, first); // the same day twice keeps both
    // Exactly two files: the option file used for the dump must not have been written into the
    // backup folder.
    EXPECT_EQ(filesIn(folder).size(), 2);
    // The redirected temporary folder must be empty after both dumps, so each option file was
    // removed.
    EXPECT_TRUE(filesIn(tmp).isEmpty()) << filesIn(tmp).join(u' ').toStdString();
    // The dump must be readable by neither group nor others.
    EXPECT_EQ(QFile::permissions(first) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // A new empty database on the server; its name is taken from the address and given to the
    // client after '--'.
    const QString restored = backend.create(dir);
    const QString name = DatabaseAddress::parse(restored).name;
    // The dump is piped into the client as standard input; exit code 0 means every statement ran.
    ASSERT_EQ(runClient(db(), {QStringLiteral("--"), name}, first), 0);
    Database copy;
    ASSERT_TRUE(copy.open(restored, &error, TestBackend::password())) << error.toStdString();
    // Row counts of these five tables must match between the original and the restored copy.
    for (const char *table : {"abone", "arayanlar", "kullanicilar", "admin", "surum"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        EXPECT_EQ(count(copy.db(), t), count(db(), t));
    }
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                  .toString(),
              QStringLiteral("ŞÜKRÜ ÇİĞDEM"));
    // The folded search columns are computed again, not lost.
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT COUNT(*) FROM abone WHERE telefon = ?"),
                          {QStringLiteral("2125550005")})
                  .toInt(),
              1);
}

TEST_F(ServerBackupTest, FailuresSaySoAndLeaveNoFile)
{
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    struct Case
    {
        const char *what;
        // Breaks the freshly opened seat in one particular way before the backup is tried.
        std::function<void(Database &)> spoil;
    };
    const Case cases[] = {
        {"no dump tool",
         [](Database &) { DatabaseBackup::setDumpProgram(QStringLiteral("/yok/mariadb-dump")); }},
        {"the server refuses the password",
         [](Database &seat) {
             // The password changed on the server since this seat connected.
             QSqlDatabase d = seat.db();
             // QSqlDatabase copies share one connection, so the new password reaches the seat's
             // own connection and the next option file written from it.
             d.setPassword(QStringLiteral("yanlış-şifre"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Database seat;
        QString error;
        ASSERT_TRUE(seat.open(dm.path(), &error, TestBackend::password())) << error.toStdString();
        // Each case opens a seat of its own, so a changed password cannot leak into the fixture's
        // dm.
        c.spoil(seat);
        error.clear();
        EXPECT_TRUE(
            DatabaseBackup::write(seat, folder, QStringLiteral("dükkan"), now, &error).isEmpty());
        // The user sees a message with a fixed prefix followed by the cause.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Yedek alınamadı: "))) << error.toStdString();
        // The message must not contain the literal 'test-sifre'.
        EXPECT_FALSE(error.contains(QStringLiteral("test-sifre")));
        // A failed dump must leave neither a partial backup in the folder nor an option file in
        // the temporary folder.
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(u' ').toStdString();
        EXPECT_TRUE(filesIn(tmp).isEmpty()) << filesIn(tmp).join(u' ').toStdString();
        // Reset inside the loop so the second case runs with the default dump program again.
        DatabaseBackup::setDumpProgram({});
    }
}

TEST_F(ServerBackupTest, OptionFileCarriesAnyPassword)
{
    // Characters an option file reads specially: comment, quotes, escape, spaces.
    const QString password = QStringLiteral("a#b \"c\\d' ;e ğüşİ\\");
    // The process id makes the user name distinct between test runs that share one server.
    const QString user = QStringLiteral("zozir_yedek_%1").arg(QCoreApplication::applicationPid());
    // Any user of the same name left by an earlier run is dropped before it is made again.
    TestBackend::admin([&](const QSqlDatabase &a) {
        Sql::exec(a, QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(user));
        // CREATE USER takes no bound value: the test's own constant, quoted here.
        QString quoted = password;
        // Backslashes are doubled before quotes are escaped; the other order would double the
        // backslashes the quote escaping adds.
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        Sql::exec(a, QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(user, quoted));
    });
    // A connection of its own, under a separate name, so that the fixture's connection keeps its
    // user and password.
    QSqlDatabase connection =
        QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("secenek-dosyasi"));
    connection.setHostName(db().hostName());
    connection.setPort(db().port());
    connection.setUserName(user);
    connection.setPassword(password);
    QString who;
    // With -N the client prints no column header, so the output is only CURRENT_USER()'s value.
    const int rc = runClient(
        connection,
        {QStringLiteral("-N"), QStringLiteral("-e"), QStringLiteral("SELECT CURRENT_USER()")}, {},
        &who);
    // The handle is released before removeDatabase so that Qt does not warn of a connection still
    // in use.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("secenek-dosyasi"));
    // The user is dropped before the checks so that it is removed however they turn out.
    TestBackend::admin([&](const QSqlDatabase &a) {
        Sql::exec(a, QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(user));
    });
    EXPECT_EQ(rc, 0);
    // CURRENT_USER() answers user@host, so a login made with the file's password shows as this
    // user.
    EXPECT_TRUE(who.startsWith(user + QLatin1Char('@'))) << who.toStdString();
}
