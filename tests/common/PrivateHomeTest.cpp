// Every test process keeps its settings, data and cache in a home of its own: nothing lands in
// the user's home, and tests running side by side (ctest -j) never share a settings file.
#include "PrivateHome.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zozir::test::PrivateHome;

namespace {

// Gives the path of the home that main made for this process, or an empty string if there is none,
// which makes every inside() check fail.
QString ownHome()
{
    const PrivateHome *home = PrivateHome::current();
    return home ? QString::fromStdString(home->path()) : QString();
}

// The slash keeps a sibling that only shares the prefix from matching, and the folder itself does
// not count. An empty folder never matches, so a missing home cannot let every path pass.
bool inside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

TEST(PrivateHomeTest, SettingsAndFoldersStayInsideThisProcessHome)
{
    const QString home = ownHome();
    ASSERT_FALSE(home.isEmpty());
    QSettings settings;
    settings.setValue(QStringLiteral("deneme/pid"), QCoreApplication::applicationPid());
    // sync writes the value out, so the settings file must already exist on disk when its path is
    // checked.
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
    EXPECT_TRUE(inside(settings.fileName(), home)) << settings.fileName().toStdString();
    EXPECT_TRUE(QFileInfo::exists(settings.fileName()));
    for (const auto location :
         {QStandardPaths::ConfigLocation, QStandardPaths::GenericConfigLocation,
          QStandardPaths::AppDataLocation, QStandardPaths::GenericDataLocation,
          QStandardPaths::CacheLocation, QStandardPaths::GenericCacheLocation,
          QStandardPaths::RuntimeLocation, QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // HomeLocation is the home itself, and every other location is a folder below it.
        EXPECT_TRUE(path == home || inside(path, home))
            << int(location) << " " << path.toStdString();
    }
    // For the test that starts this one in two processes side by side.
    RecordProperty("home", home.toStdString());
    // Both values are stored as properties of this test in the JSON report, where the next test
    // reads them back.
    RecordProperty("settings", settings.fileName().toStdString());
}

TEST(PrivateHomeTest, TwoProcessesNeverShareAHomeAndLeaveNothingBehind)
{
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    // The same executable runs twice, each run filtered to the test above and writing its own
    // report. Both runs start before either is waited on, so they run side by side.
    QProcess runs[2];
    for (int i = 0; i < 2; ++i)
        runs[i].start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=PrivateHomeTest."
                                      "SettingsAndFoldersStayInsideThisProcessHome"),
                       QStringLiteral("--gtest_output=json:") +
                           reports.filePath(QStringLiteral("%1.json").arg(i))});
    QString homes[2], files[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i].waitForFinished(60000));
        ASSERT_EQ(runs[i].exitCode(), 0) << runs[i].readAllStandardOutput().toStdString();
        QFile report(reports.filePath(QStringLiteral("%1.json").arg(i)));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        // With the filter, each report holds one suite with one test, and its recorded properties
        // sit as keys on that test's object.
        const QJsonObject test = QJsonDocument::fromJson(report.readAll())
                                     .object()[QStringLiteral("testsuites")][0]
                                     .toObject()[QStringLiteral("testsuite")][0]
                                     .toObject();
        homes[i] = test[QStringLiteral("home")].toString();
        files[i] = test[QStringLiteral("settings")].toString();
        ASSERT_FALSE(homes[i].isEmpty());
        EXPECT_TRUE(inside(files[i], homes[i]));
        // A child inherits this process's environment but still makes a home of its own, inside
        // the TMPDIR that this home set.
        EXPECT_NE(homes[i], ownHome());
        // Removed when the process ended.
        EXPECT_FALSE(QFileInfo::exists(homes[i])) << homes[i].toStdString();
    }
    EXPECT_NE(homes[0], homes[1]);
    EXPECT_NE(files[0], files[1]);
    // Neither child uses this process's own settings file either.
    EXPECT_NE(files[0], QSettings().fileName());
}
