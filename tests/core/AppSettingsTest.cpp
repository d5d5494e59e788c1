/*
 * Tests AppSettings against the default QSettings store. They check that release notes become due
 * only after the stored version differs from the built one, and stop being due once marked read.
 * They check that every typed setting declaration reads the literal key an existing settings file
 * already carries, falling back to its default when the key is absent. They also check that the
 * settings file and its folder end up owner-only, whether newly created or left looser by an
 * earlier version. All tests share one store, so each removes or clears what it wrote before
 * returning.
 */
#include "shell/AppSettings.h"
#include "TestDb.h"
#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>
#include <utility>

using namespace zozir;

TEST(AppSettings, ReleaseNotesAreDueOnceAfterAnUpdate)
{
    QSettings s;
    // Removing both keys first makes the run look like a first installation, whatever an earlier
    // run left behind.
    s.remove(QStringLiteral("Versiyon"));
    s.remove(QStringLiteral("oku"));
    // With no stored version, noteRunningVersion records the built one without making the notes
    // due.
    AppSettings::noteRunningVersion(); // first installation
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    // "0.0.9" only has to differ from the built version, so the next noteRunningVersion sees an
    // update.
    s.setValue(QStringLiteral("Versiyon"), QStringLiteral("0.0.9")); // an older program ran here
    AppSettings::noteRunningVersion();
    EXPECT_TRUE(AppSettings::releaseNotesDue());
    // By now noteRunningVersion has overwritten the stored version with the built one.
    EXPECT_EQ(AppSettings::installedVersion(), AppSettings::builtVersion());
    AppSettings::setReleaseNotesRead();
    // A later start with the same version must keep the read mark, so the notes stay not due.
    AppSettings::noteRunningVersion();
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    s.remove(QStringLiteral("Versiyon"));
    s.remove(QStringLiteral("oku"));
}

// The keys are a stored format: a settings file written before (by an earlier version or the
// installer) reads the same through the declarations, and one without a key reads the default.
TEST(AppSettings, DeclarationsReadTheKeysOfExistingFiles)
{
    // Each pair binds a declaration, held by reference, to the literal key expected in the file,
    // so the declarations themselves are exercised.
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
    // Clearing the whole store makes every declaration start unset, so isSet and the empty default
    // are checked before any write.
    QSettings().clear();
    for (const auto &[setting, key] : texts) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(setting.isSet());
        EXPECT_EQ(setting.value(), QString());
        // The written text carries its own key, so a declaration bound to a neighbouring key would
        // read a different value and fail.
        const QString written = QStringLiteral("değer ") + QString::fromLatin1(key);
        QSettings().setValue(QString::fromLatin1(key), written);
        EXPECT_EQ(setting.value(), written);
    }
    const SettingValue<int> &port = Settings::UpdateServer::port;
    EXPECT_EQ(port.value(), 3306);
    // The port is stored as the text "3307"; the int declaration must convert it, and 3306 is its
    // default when unset.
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
        // The members initialise in order, so the old umask is saved while 022 is set. Under 022,
        // group and other could read new files, so the 0600/0700 checks prove the code narrows the
        // modes itself. The destructor restores both values.
        mode_t mask = ::umask(022);
        QString organisation = QCoreApplication::organizationName();
        ~Restore()
        {
            QCoreApplication::setOrganizationName(organisation);
            ::umask(mask);
        }
    } restore;
    // A fresh organisation name sends QSettings to a folder that does not exist yet, which the
    // assertion below requires.
    QCoreApplication::setOrganizationName(QStringLiteral("ZozirIzin"));
    auto mode = [](const QString &path) {
        struct stat st = {};
        // Returns only the permission bits, or -1 if stat fails, so a missing path fails the
        // comparisons instead of matching.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString file = QSettings().fileName();
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();

    AppSettings::noteRunningVersion();
    QSettings().setValue(QStringLiteral("guncelleme/sifre"), QStringLiteral("gizli"));
    // sync forces the write, so the file exists on disk before its mode is read.
    QSettings().sync();
    EXPECT_EQ(mode(file), 0600);
    EXPECT_EQ(mode(folder), 0700);

    // One written by an earlier version is tightened at the next start and stays so.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    // 0644 is owner read/write plus group and other read, the looser mode the next start must
    // tighten.
    ASSERT_EQ(mode(file), 0644);
    AppSettings::noteRunningVersion();
    EXPECT_EQ(mode(file), 0600);
    QSettings().setValue(QStringLiteral("guncelleme/sifre"), QStringLiteral("yeni"));
    // A later write and sync must keep 0600 and still store the new value.
    QSettings().sync();
    EXPECT_EQ(mode(file), 0600);
    EXPECT_EQ(QSettings().value(QStringLiteral("guncelleme/sifre")).toString(),
              QStringLiteral("yeni"));

    // Removing the folder lets the next run find it absent again.
    QDir(folder).removeRecursively();
}
