// The configured programs: started with their arguments, and the call logger also from the
// desktop's autostart.
#include "shell/ProcessLauncher.h"
#include "TestDb.h"
#include "data/Settings.h"
#include "shell/Autostart.h"

#include <QFile>
#include <QSettings>

using namespace zozir;
using namespace zozir::test;

// Fixture on the test database whose TearDown also clears the program paths the tests store, so a
// path set in one test never reaches the next.
class LauncherTest : public DbTest
{
protected:
    void TearDown() override
    {
        // Removes the "programlar" settings group before the base teardown runs.
        QSettings().remove(QStringLiteral("programlar"));
        DbTest::TearDown();
    }
};

TEST_F(LauncherTest, ConfiguredCommandGetsItsArgumentsMissingDoesNothing)
{
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // The script prints each argument followed by '|' into out, so the file shows exactly where
    // each argument began and ended.
    const QString script = dir.filePath(QStringLiteral("yedek.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1\"\n").arg(out).toUtf8());
    }
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ProcessLauncher::setting(ProcessLauncher::Program::Backup).setValue(script);
    EXPECT_TRUE(ProcessLauncher::start(
        ProcessLauncher::Program::Backup,
        {QStringLiteral("-u"), QStringLiteral("WC"), QStringLiteral("a b;rm x")}));
    // start returns before the script has written anything, so the test waits until the file has
    // content instead of reading it at once.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out) && QFile(out).size() > 0; }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("-u|WC|a b;rm x|")); // arguments stay whole, never run
    // Not configured: nothing happens, nothing is said. Configured but missing: it says so.
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
    EXPECT_TRUE(messages.shown.isEmpty());
    // A path that is set but names no file is the case that is reported, unlike the unset one just
    // above.
    ProcessLauncher::setting(ProcessLauncher::Program::Support)
        .setValue(QStringLiteral("/yok/destek"));
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
    // Shown messages are recorded as "title|text"; the text names the configured path.
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Dikkat|Program başlatılamadı: /yok/destek")});
}

TEST_F(LauncherTest, CallLoggerStartsWithTheDesktop)
{
    const QString folder = dir.filePath(QStringLiteral("autostart"));
    // With no CallLogger path set, registerCallLogger returns false and writes no entry file.
    EXPECT_FALSE(Autostart::registerCallLogger(folder)); // nothing configured: no entry
    EXPECT_FALSE(QFile::exists(Autostart::entryPath(folder)));
    ProcessLauncher::setting(ProcessLauncher::Program::CallLogger)
        .setValue(QStringLiteral("/opt/zozir/arama-kaydedici --dosya telefon.dll"));
    EXPECT_TRUE(Autostart::registerCallLogger(folder));
    QFile f(Autostart::entryPath(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole configured command line, its arguments included, becomes the entry's Exec line
    // unchanged.
    EXPECT_TRUE(f.readAll().contains("\nExec=/opt/zozir/arama-kaydedici --dosya telefon.dll\n"));
}
