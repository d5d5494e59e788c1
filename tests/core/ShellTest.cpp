/*
 * Exercises the shell layer against the fresh database that DbTest provides. It covers login and
 * rights in Session, the growing wait after failed logins, import of the provisioning file,
 * launching configured programs and the autostart entry, backups, the update check, suggestion
 * links, RTF release notes and the settings file. Fixtures seed rows with exec and read them back
 * through scalar, rows or dm, so each check sees the database as stored. Settings tests work on
 * the process's own QSettings and remove or clear every key they touch, so the next test starts
 * with those keys absent.
 */
#include "TestDb.h"
#include "data/Obscure.h"
#include "data/PasswordHash.h"
#include "data/Settings.h"
#include "shell/AppSettings.h"
#include "shell/Autostart.h"
#include "shell/DatabaseBackup.h"
#include "shell/LoginDelay.h"
#include "shell/ProcessLauncher.h"
#include "shell/Provisioning.h"
#include "shell/Rights.h"
#include "shell/RtfText.h"
#include "shell/Session.h"
#include "shell/SuggestionLink.h"
#include "shell/UpdateCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QUrlQuery>
#include <sys/stat.h>
#include <type_traits>

using namespace zozir;
using namespace zozir::test;

// Users go straight into kullanicilar, so Session reads rows exactly as the table holds them,
// clear-text passwords included.
class SessionTest : public DbTest
{
protected:
    // Builds one insert with a "?" per column and binds every value, so names and passwords with
    // quotes reach the table unchanged. Each listed right column gets "1": rights {"ayarlar"}
    // gives the columns kullanici_adi,sifre,ayarlar and the marks ?,?,?.
    void addUser(const QString &name, const QString &storedPassword, const QStringList &rights = {})
    {
        QStringList cols = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
        QVariantList vals = {name, storedPassword};
        for (const QString &r : rights) {
            cols << r;
            vals << QStringLiteral("1");
        }
        // One placeholder per column keeps the column list and the value list paired.
        QStringList marks(cols.size(), QStringLiteral("?"));
        exec(QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                 .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
};

// A name or password full of SQL quote characters matches only as an exact bound value.
TEST_F(SessionTest, LoginChecksNameAndPasswordBound)
{
    addUser(QStringLiteral("O'Neil"), PasswordHash::hash(QStringLiteral("a'b\" OR 1=1 --")),
            {QStringLiteral("ayarlar")});
    addUser(QStringLiteral("kasa"), PasswordHash::hash(QStringLiteral("1234")));
    Session s(dm);
    struct Case
    {
        const char *name, *password;
        bool ok;
    };
    // The quote-laden name matches no row, "KASA" fails where "kasa" passes so the name is
    // compared case by case, and an empty password never logs in.
    const Case cases[] = {
        {"O'Neil", "a'b\" OR 1=1 --", true},
        {"O'Neil", "a'b", false},
        {"' OR '1'='1", "' OR '1'='1", false},
        {"kasa", "1234", true},
        {"KASA", "1234", false},
        {"kasa", "", false},
        {"", "", false},
    };
    // SCOPED_TRACE puts the case's name into any failure message from this loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.login(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.ok);
    }
    // A final good login leaves O'Neil as the session's user for the checks on name and rights.
    ASSERT_TRUE(s.login(QStringLiteral("O'Neil"), QStringLiteral("a'b\" OR 1=1 --")));
    EXPECT_EQ(s.loginName(), QStringLiteral("O'Neil"));
    // O'Neil was added with only the ayarlar column set, which grants Right::Settings; no other
    // right was set.
    EXPECT_TRUE(s.can(Right::Settings));
    EXPECT_FALSE(s.can(Right::Users));
    // Not a right: a check can only name a Right, and the column is none of theirs.
    static_assert(!std::is_invocable_v<decltype(&Session::can), const Session &, QString>);
    EXPECT_FALSE(Rights::isRight(QStringLiteral("sifre")));
}

// A password still stored as clear text is accepted on a correct login and replaced by a hash at
// that moment. After that, the same typed password is checked against the hash.
TEST_F(SessionTest, ClearTextPasswordIsAcceptedOnceAndHashed)
{
    addUser(QStringLiteral("eski"), QStringLiteral("parola'1"));
    Session s(dm);
    // A failed attempt leaves the clear-text row as it was, which the read of sifre confirms.
    EXPECT_FALSE(s.login(QStringLiteral("eski"), QStringLiteral("yanlış")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString(),
              QStringLiteral("parola'1"));
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    const QString stored = scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    // A second login proves the hashed row still accepts the original password.
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    // The hash itself typed as a password does not log in.
    EXPECT_FALSE(s.login(QStringLiteral("eski"), stored));
}

// With an empty user table, createFirstAdministrator makes a user who holds every right
// Rights::all lists and whose password is stored hashed.
TEST_F(SessionTest, FirstAdministratorGetsEveryRight)
{
    Session s(dm);
    EXPECT_FALSE(s.hasUsers());
    s.createFirstAdministrator(QStringLiteral("yönetici"), QStringLiteral("gizli"));
    EXPECT_TRUE(s.hasUsers());
    ASSERT_TRUE(s.login(QStringLiteral("yönetici"), QStringLiteral("gizli")));
    // Each entry pairs a Right with its column, and the column is streamed so a failing check
    // names it.
    for (const RightEntry &r : Rights::all())
        EXPECT_TRUE(s.can(r.right)) << r.column.toStdString();
    EXPECT_TRUE(
        PasswordHash::isHash(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString()));
}

// Session keeps the row it read at login, and changes in the table reach it only through reload.
TEST_F(SessionTest, RightsAreReadAsTheyStandAfterAReload)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")),
            {QStringLiteral("ayarlar")});
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    // This changes only the table: the Settings column is cleared and kasa_ana, the column of
    // Right::Cash, is set.
    exec(QStringLiteral("UPDATE kullanicilar SET ayarlar = '0', kasa_ana = '1'"));
    EXPECT_TRUE(s.can(Right::Settings)); // the loaded row holds until it is reloaded
    s.reload();
    EXPECT_FALSE(s.can(Right::Settings));
    EXPECT_TRUE(s.can(Right::Cash));
    // Only "1" grants.
    exec(QStringLiteral("UPDATE kullanicilar SET kasa_ana = 'True'"));
    s.reload();
    // "True" is not "1", so after the reload Cash is refused.
    EXPECT_FALSE(s.can(Right::Cash));
}

// Each login makes sure subscriber 0 exists with fixed values and restores them if they were
// changed.
TEST_F(SessionTest, LoginEnsuresThePseudoSubscriber)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    // Exactly one row for abone_no 0, named "Kayıtlı Değil".
    auto row = rows(QStringLiteral("SELECT adi, grup, aktif FROM abone WHERE abone_no = 0"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    // A changed row 0 is put right at the next login.
    exec(QStringLiteral(
        "UPDATE abone SET adi = 'X', aktif = '1', cep_tel = '05321234567' WHERE abone_no = 0"));
    // The second login puts the name back, sets aktif to "0" and empties cep_tel.
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    row = rows(QStringLiteral("SELECT adi, aktif, cep_tel FROM abone WHERE abone_no = 0"));
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("0"));
    EXPECT_EQ(row[0].value(2).toString(), QString());
}

// Up to two failures cost nothing. The third costs 1 second and each further one doubles it: 4
// gives 2, 5 gives 4, 6 gives 8, 7 gives 16. From 8 on the wait stays at 30, where doubling would
// give 32.
TEST(LoginDelay, WaitsGrowAfterTheThirdFailureAndACorrectLoginStartsOver)
{
    const std::pair<int, int> schedule[] = {{0, 0}, {1, 0},  {2, 0},  {3, 1},  {4, 2},  {5, 4},
                                            {6, 8}, {7, 16}, {8, 30}, {9, 30}, {40, 30}};
    for (const auto &[failures, seconds] : schedule)
        EXPECT_EQ(LoginDelay::delayAfter(failures), seconds) << failures << " hatalı giriş";

    // The clock is handed in as a callable, so the test moves time by changing this variable.
    qint64 clock = 5000;
    LoginDelay delay([&] { return clock; });
    delay.failed();
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 0);
    // The third failure at 5000 ms sets a wait of 1000 ms, which ends at 6000.
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 1000);
    // At 5999 ms one millisecond is left.
    clock += 999;
    EXPECT_EQ(delay.remainingSeconds(), 1); // said in whole seconds, never "0 saniye"
    // At 6000 ms the wait has just run out.
    clock += 1;
    EXPECT_EQ(delay.remainingMs(), 0);
    // The fourth failure waits 2000 ms.
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 2000);
    // A good login drops the count and any wait still running.
    delay.succeeded();
    EXPECT_EQ(delay.remainingMs(), 0);
    delay.failed(); // the first of a new series
    EXPECT_EQ(delay.remainingMs(), 0);
}

// Writes the provisioning file, config.dll, into the test folder, where import reads it.
class ProvisioningTest : public DbTest
{
protected:
    QString path() { return dir.filePath(QStringLiteral("config.dll")); }
    // Overwrites the whole file. A failed ASSERT here returns only from this helper, not from the
    // test.
    void write(const QByteArray &content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(ProvisioningTest, NineLinesGoToTheSettingsRow)
{
    write("BAYI-42\nzq}db\nk{ser\np@ss'w\nh0st\nevet\nmail@ornek.com.tr\nposta "
          "şifresi\npop.ornek.com.tr\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    // bayi_kodu is stored obscured: accountShow gives back the text, and the stored value differs
    // from it.
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("BAYI-42"));
    EXPECT_NE(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("BAYI-42"));
    EXPECT_EQ(a.value(QStringLiteral("alan3")).toString(),
              QStringLiteral("zq}db")); // stored as it came
    EXPECT_EQ(a.value(QStringLiteral("alan1")).toString(), QStringLiteral("k{ser"));
    EXPECT_EQ(a.value(QStringLiteral("alan2")).toString(), QStringLiteral("p@ss'w"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("h0st"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(), QStringLiteral("evet"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
              QStringLiteral("posta şifresi"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_pop3")).toString()),
              QStringLiteral("pop.ornek.com.tr"));
    // A successful import deletes the file.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProvisioningTest, EmptyLinesKeepValuesButTheSwitchIsAlwaysWritten)
{
    exec(QStringLiteral("UPDATE admin SET alan4 = 'eski', test = 'evet', bayi_kodu = 'x'"));
    write("\n\n\n\nyeni\n\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("x"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("yeni"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(),
              QString()); // an empty sixth line clears it
}

// No file gives NoFile. A directory under the name gives Unreadable, stays in place and writes
// nothing.
TEST_F(ProvisioningTest, MissingOrUnreadableFileImportsNothing)
{
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::NoFile);
    // Something that exists under the name but cannot be read as a file (even by root).
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Unreadable);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(dm.setting(QStringLiteral("bayi_kodu")).toString(), QString());
}

TEST_F(ProvisioningTest, RefusedWriteLeavesTheFile)
{
    // A Turkish Windows file: the original bytes stay until an import commits.
    const QByteArray content = "KOD-\xDE\xDD\xDEL\xDD\r\nx\r\ny\r\nz\r\nw\r\nevet\r\n";
    write(content);
    // The trigger aborts every UPDATE on admin, so the import cannot commit and returns Failed.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Failed);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
    // asidePath names the place the file is moved to while an import runs. A failed import leaves
    // nothing there and the file keeps its original bytes.
    EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // Once the trigger is gone, the same bytes import, are read as Windows-1254, and the file is
    // removed.
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    EXPECT_EQ(Obscure::accountShow(dm.setting(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("KOD-ŞİŞLİ"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProvisioningTest, TurkishWindowsAndUtf8FilesReadAsWritten)
{
    // Windows-1254 is told from UTF-8 by validity alone; every secret reads back as written
    // after its trip through the settings row.
    const QByteArray cp1254Lines[] = {"KOD-\xDE\xDD\xDEL\xDD", "a\xF0\xFD",
                                      "\xFEifre-\xD0\xDC\xC7\xD6\xFD"};
    const QByteArray utf8Lines[] = {"KOD-ŞİŞLİ", "ağı", "şifre-ĞÜÇÖı"};
    // Builds a nine-line file: l[0] first, l[1] second, then three fixed lines, "evet" sixth, the
    // mail account seventh, l[2] eighth and the POP server ninth. start is a prefix such as a BOM
    // and end is the line ending.
    auto file = [](const QByteArray(&l)[3], const QByteArray &end, const QByteArray &start) {
        return start + l[0] + end + l[1] + end + "u" + end + "p" + end + "h" + end + "evet" + end +
               "posta@örnek.com.tr" + end + l[2] + end + "pop.ornek.com.tr" + end;
    };
    // In the Windows-1254 cases the ö of the mail address becomes a single byte too, so those
    // files carry no UTF-8 sequence at all.
    const std::pair<const char *, QByteArray> cases[] = {
        {"UTF-8", file(utf8Lines, "\n", "")},
        {"UTF-8, BOM, CRLF", file(utf8Lines, "\r\n", "\xEF\xBB\xBF")},
        {"Windows-1254, CRLF", file(cp1254Lines, "\r\n", "").replace("ö", "\xF6")},
        {"Windows-1254, LF", file(cp1254Lines, "\n", "").replace("ö", "\xF6")},
    };
    // Each case overwrites the file, imports it and checks that the file and any aside copy are
    // gone.
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        write(bytes);
        EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
        const QSqlRecord a = dm.adminRow();
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
                  QStringLiteral("KOD-ŞİŞLİ"));
        EXPECT_EQ(a.value(QStringLiteral("alan3")).toString(), QStringLiteral("ağı"));
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_kullanici")).toString()),
                  QStringLiteral("posta@örnek.com.tr"));
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
                  QStringLiteral("şifre-ĞÜÇÖı"));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
        // Emptying these columns keeps a case's values from standing in for the next case's.
        exec(QStringLiteral("UPDATE admin SET bayi_kodu = '', alan3 = '', mail_sifre = ''"));
    }
}

TEST_F(ProvisioningTest, FileMovedAsideByAnInterruptedStartComesFirst)
{
    // A start that ended while importing left its file aside; the supplier's newer file since
    // then wins.
    {
        // The aside file holds ESKI first, "hayir" sixth and "eski şifre" eighth.
        QFile older(Provisioning::asidePath(path()));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("ESKI\n\n\n\n\nhayir\n\neski şifre\n");
    }
    write("YENI\n\n\n\n\nevet\n");
    // The result matches importing the aside file and then the newer one: YENI and "evet" win, and
    // the older password stays because the newer file has no eighth line.
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("YENI"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
              QStringLiteral("eski şifre"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(), QStringLiteral("evet"));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
}

// Removes the programlar group after each test, so a command configured here does not reach other
// tests.
class LauncherTest : public DbTest
{
protected:
    // DbTest::TearDown runs after the settings cleanup.
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("programlar"));
        DbTest::TearDown();
    }
};

// The script writes each argument it receives, followed by "|", to args.txt.
TEST_F(LauncherTest, ConfiguredCommandGetsItsArgumentsMissingDoesNothing)
{
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString script = dir.filePath(QStringLiteral("yedek.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QString::arg fills %1 with the output path. %s is left for printf, which prints each
        // argument followed by a bar.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1\"\n").arg(out).toUtf8());
    }
    // Owner-only read, write and execute, so the launcher can run the script.
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // setting returns the stored value the launcher reads the command from.
    ProcessLauncher::setting(ProcessLauncher::Program::Backup).setValue(script);
    EXPECT_TRUE(ProcessLauncher::start(
        ProcessLauncher::Program::Backup,
        {QStringLiteral("-u"), QStringLiteral("WC"), QStringLiteral("a b;rm x")}));
    // The program runs on its own, so the test polls until the output file has content.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out) && QFile(out).size() > 0; }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("-u|WC|a b;rm x|")); // arguments stay whole, never run
    // Not configured: nothing happens, nothing is said. Configured but missing: it says so.
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
    EXPECT_TRUE(messages.shown.isEmpty());
    ProcessLauncher::setting(ProcessLauncher::Program::Support)
        .setValue(QStringLiteral("/yok/destek"));
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
    // Each shown message is recorded as title, a bar, then text.
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Dikkat|Program başlatılamadı: /yok/destek")});
}

// An autostart entry is written only when a call logger command is configured.
TEST_F(LauncherTest, CallLoggerStartsWithTheDesktop)
{
    const QString folder = dir.filePath(QStringLiteral("autostart"));
    EXPECT_FALSE(Autostart::registerCallLogger(folder)); // nothing configured: no entry
    EXPECT_FALSE(QFile::exists(Autostart::entryPath(folder)));
    ProcessLauncher::setting(ProcessLauncher::Program::CallLogger)
        .setValue(QStringLiteral("/opt/zozir/arama-kaydedici --dosya telefon.dll"));
    // The Exec line carries the configured command as it stands, arguments included.
    EXPECT_TRUE(Autostart::registerCallLogger(folder));
    QFile f(Autostart::entryPath(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Line feeds on both sides make the check match a whole Exec line.
    EXPECT_TRUE(f.readAll().contains("\nExec=/opt/zozir/arama-kaydedici --dosya telefon.dll\n"));
}

// A backup is a database file that opens on its own and holds the rows of the live one.
TEST_F(SessionTest, BackupIsAConsistentCopy)
{
    addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("ALİ")}});
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    QString error;
    // The file is named after the given name, an underscore, the day of now and ".db". On failure
    // the path is empty and error says why.
    const QString first = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("/dükkan_2026-12-15.db")));
    const QString second = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    EXPECT_NE(second, first); // the same day twice keeps both
    // The copy is opened as a separate Database and read through Sql::scalar.
    Database copy;
    ASSERT_TRUE(copy.open(first));
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                  .toString(),
              QStringLiteral("ALİ"));
    // A name cannot lead outside the folder.
    const QString sneaky =
        DatabaseBackup::write(dm, folder, QStringLiteral("../dışarı"), now, &error);
    // Whatever path comes back for "../dışarı" still starts with the folder and a slash.
    EXPECT_TRUE(sneaky.startsWith(folder + QLatin1Char('/'))) << sneaky.toStdString();
    // A folder that cannot be made gives an empty path and an error beginning "Yedek alınamadı".
    EXPECT_TRUE(DatabaseBackup::write(dm, QStringLiteral("/proc/yok/olmaz"), QStringLiteral("x"),
                                      now, &error)
                    .isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Yedek alınamadı")));
}

// Without a server start returns false. With an unreachable one it returns at once and later
// reports -1 through finished.
TEST(UpdateCheck, DeadOrMissingServerNeverHoldsTheStart)
{
    UpdateCheck check;
    EXPECT_FALSE(check.start({}, QStringLiteral("1.0"))); // not configured: nothing at all
    // A loopback port with nobody listening: refused at once.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    UpdateCheck::Server server{QStringLiteral("127.0.0.1"), port, QStringLiteral("guncelleme"),
                               QStringLiteral("u"), QStringLiteral("p")};
    QElapsedTimer t;
    t.start();
    // finished does not deliver 99 in this case, so the wait runs until the signal has arrived.
    int answer = 99;
    QObject::connect(&check, &UpdateCheck::finished, [&](int n) { answer = n; });
    EXPECT_TRUE(check.start(server, QStringLiteral("1.0")));
    EXPECT_LT(t.elapsed(), 1000); // the start itself returns at once
    // Allows up to 10000 ms for the refused connection to be reported.
    ASSERT_TRUE(waitFor([&] { return answer != 99; }, 10000));
    EXPECT_EQ(answer, -1);
}

// clean folds Turkish letters to ASCII, escapes the XML special characters as entities and turns
// CR LF into one blank.
TEST(SuggestionLink, ValuesArePlainEscapedAndEncoded)
{
    EXPECT_EQ(SuggestionLink::clean(QStringLiteral("Öz & Şahin <Gaz> \"İyi\" 'su'\r\nÇığ")),
              QStringLiteral("Oz &amp; Sahin &lt;Gaz&gt; &quot;Iyi&quot; &apos;su&apos; Cig"));
    // url appends sub.php to the base and adds the fixed ne item. The values go in cleaned and
    // percent-encoded.
    const QUrl url = SuggestionLink::url(QStringLiteral("https://ornek.com.tr/"),
                                         {QStringLiteral("10482"), QStringLiteral("SELİM"),
                                          QStringLiteral("A&B GAZ"), QStringLiteral("0216"),
                                          QStringLiteral("İSTANBUL")});
    EXPECT_EQ(url.path(), QStringLiteral("/sub.php"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ne")), QStringLiteral("oneri_sikayet_formu"));
    // After full decoding the field still reads "&amp;", so the escaping from clean survives the
    // URL encoding.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("firma_adi"), QUrl::FullyDecoded),
              QStringLiteral("A&amp;B GAZ"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("sehir"), QUrl::FullyDecoded),
              QStringLiteral("ISTANBUL"));
    // An empty base gives an invalid URL.
    EXPECT_FALSE(SuggestionLink::url(QString(), {}).isValid());
}

TEST(RtfText, ReadsReleaseNotes)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl "
        ";\\red255\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\viewkind4\\uc1\\pard\\b S\\'fcr\\'fcm 0.1.0\\b0\\par\n"
        "- Arayan numaralar art\\'fdk \\'fclke koduyla da bulunuyor.\\par\n"
        "\\tab Yeni: \\u304?stanbul \\{kapal\\'fd\\}\\par\n{\\pict\\pngblip 89504e47}}";
    EXPECT_EQ(RtfText::toPlainText(rtf),
              QStringLiteral("Sürüm 0.1.0\n- Arayan numaralar artık ülke koduyla da bulunuyor.\n"
                             "\tYeni: İstanbul {kapalı}"));
    EXPECT_EQ(RtfText::toPlainText(""), QString());
}

// Release notes are due only when an older stored version is replaced by the running one, until
// they are marked read.
TEST(AppSettings, ReleaseNotesAreDueOnceAfterAnUpdate)
{
    QSettings s;
    // Starting with neither key makes the first call count as a fresh installation.
    s.remove(QStringLiteral("Versiyon"));
    s.remove(QStringLiteral("oku"));
    AppSettings::noteRunningVersion(); // first installation
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    s.setValue(QStringLiteral("Versiyon"), QStringLiteral("0.0.9")); // an older program ran here
    AppSettings::noteRunningVersion();
    EXPECT_TRUE(AppSettings::releaseNotesDue());
    // noteRunningVersion stores the built version in place of the older one.
    EXPECT_EQ(AppSettings::installedVersion(), AppSettings::builtVersion());
    AppSettings::setReleaseNotesRead();
    AppSettings::noteRunningVersion();
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    s.remove(QStringLiteral("Versiyon"));
    // Leaves no keys behind for later tests.
    s.remove(QStringLiteral("oku"));
}

// The keys are a stored format: a settings file written before (by an earlier version or the
// installer) reads the same through the declarations, and one without a key reads the default.
TEST(AppSettings, DeclarationsReadTheKeysOfExistingFiles)
{
    // Each declaration is paired with the key earlier files use for it.
    const std::pair<const SettingValue<QString> &, const char *> texts[] = {
        {Settings::installedVersion, "Versiyon"},
        {Settings::releaseNotesRead, "oku"},
        {Settings::backupFolder, "Yedek"},
        {Settings::backupName, "Yedek_adi"},
        {Settings::Programs::backup, "programlar/yedek"},
        {Settings::Programs::update, "programlar/guncelle"},
        {Settings::Programs::deviceTest, "programlar/cihaz_test"},
        {Settings::Programs::support, "programlar/destek"},
        {Settings::Programs::callLogger, "programlar/arama_kaydedici"},
        {Settings::Programs::help, "programlar/yardim"},
        {Settings::Programs::report, "programlar/rapor"},
        {Settings::UpdateServer::host, "guncelleme/host"},
        {Settings::UpdateServer::database, "guncelleme/veritabani"},
        {Settings::UpdateServer::user, "guncelleme/kullanici"},
        {Settings::UpdateServer::password, "guncelleme/sifre"},
        {Settings::Contact::phone, "iletisim/telefon"},
        {Settings::Contact::email, "iletisim/eposta"},
        {Settings::Contact::webSite, "iletisim/web_sitesi"},
        {Settings::Devices::microphoneCommand, "cihaz/mikrofon_komutu"},
        {Settings::Devices::usbSource, "cihaz/usb_kaynagi"},
        {Settings::Map::address, "harita/adres"},
        {Settings::Map::key, "harita/anahtar"},
    };
    // With every key cleared, each declaration reports not set and reads empty.
    QSettings().clear();
    for (const auto &[setting, key] : texts) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(setting.isSet());
        EXPECT_EQ(setting.value(), QString());
        // The value includes its key, so each key gets its own text and a mix-up between two
        // declarations shows.
        const QString written = QStringLiteral("değer ") + QString::fromLatin1(key);
        QSettings().setValue(QString::fromLatin1(key), written);
        EXPECT_EQ(setting.value(), written);
    }
    const SettingValue<int> &port = Settings::UpdateServer::port;
    // With no key stored the port reads 3306, and a stored "3307" is read as the number.
    EXPECT_EQ(port.value(), 3306);
    QSettings().setValue(QStringLiteral("guncelleme/port"), QStringLiteral("3307"));
    EXPECT_EQ(port.value(), 3307);
    QSettings().clear();
}

TEST(AppSettings, SettingsFileIsTheOwnersAlone)
{
    // The update server's password lives in it. A settings folder of its own, made at the first
    // start, whatever the umask.
    struct Restore
    {
        mode_t mask = ::umask(022);
        QString organisation = QCoreApplication::organizationName();
        ~Restore()
        {
            QCoreApplication::setOrganizationName(organisation);
            ::umask(mask);
        }
    } restore;
    // A new organisation name moves QSettings to a folder that must not exist yet.
    QCoreApplication::setOrganizationName(QStringLiteral("ZozirIzin"));
    // Returns the file's permission bits, or -1 when stat fails.
    auto mode = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString file = QSettings().fileName();
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();

    // Under umask 022 a plain new file would be 0644, so 0600 and 0700 show the modes are set by
    // the code.
    AppSettings::noteRunningVersion();
    QSettings().setValue(QStringLiteral("guncelleme/sifre"), QStringLiteral("gizli"));
    QSettings().sync();
    EXPECT_EQ(mode(file), 0600);
    EXPECT_EQ(mode(folder), 0700);

    // One written by an earlier version is tightened at the next start and stays so.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(mode(file), 0644);
    AppSettings::noteRunningVersion();
    EXPECT_EQ(mode(file), 0600);
    // A later write and sync keep the tightened mode and the new value.
    QSettings().setValue(QStringLiteral("guncelleme/sifre"), QStringLiteral("yeni"));
    QSettings().sync();
    EXPECT_EQ(mode(file), 0600);
    EXPECT_EQ(QSettings().value(QStringLiteral("guncelleme/sifre")).toString(),
              QStringLiteral("yeni"));

    // Removes the organisation's folder so the next run again starts without it.
    QDir(folder).removeRecursively();
}
