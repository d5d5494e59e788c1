/*
 * Reads and writes the machine's QSettings values through the Settings keys: the installed version
 * and release-notes flag, and the backup folder and name. It also reads the release-notes text
 * from an RTF file. noteRunningVersion first restricts the settings file to its owner, then
 * compares the stored version with the one built into the program.
 */
#include "AppSettings.h"

#include "RtfText.h"
#include "data/AppPaths.h"
#include "data/OwnerOnly.h"
#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zozir::AppSettings {

void keepToOwner()
{
    const QString path = Settings::filePath();
    // When the file is missing and its folder cannot be made, nothing is created or tightened.
    if (!QFileInfo::exists(path) && !OwnerOnly::makeFolder(QFileInfo(path).absolutePath()))
        return;
    OwnerOnly::createFile(path);
    OwnerOnly::tighten(path);
}

QString builtVersion()
{
    // The version comes from the ZOZIR_VERSION macro, fixed when the program is compiled.
    return QStringLiteral(ZOZIR_VERSION);
}
QString installedVersion()
{
    return Settings::installedVersion.value();
}

void noteRunningVersion()
{
    keepToOwner();
    const QString before = Settings::installedVersion.value();
    if (before == builtVersion())
        return;
    Settings::installedVersion.setValue(builtVersion());
    // Example: an empty stored version (first run) stores "1", so the notes count as read; a
    // stored version that differs from the built one stores "0", and releaseNotesDue answers true
    // until setReleaseNotesRead.
    Settings::releaseNotesRead.setValue(before.isEmpty() ? QStringLiteral("1")
                                                         : QStringLiteral("0"));
}

bool releaseNotesDue()
{
    return Settings::releaseNotesRead.value() == QLatin1String("0");
}
void setReleaseNotesRead()
{
    Settings::releaseNotesRead.setValue(QStringLiteral("1"));
}

QString releaseNotes()
{
    QStringList files{AppPaths::file(QStringLiteral("versiyon.rtf")),
                      QDir(AppPaths::sharedDir()).filePath(QStringLiteral("versiyon.rtf"))};
#ifdef ZOZIR_NOTES_SOURCE
    if (AppPaths::inBuildTree())
        files << QStringLiteral(ZOZIR_NOTES_SOURCE);
#endif
    // The first file that opens and yields non-empty plain text wins; a file that cannot be opened
    // or holds only blank text falls through to the next.
    for (const QString &path : files) {
        QFile rtf(path);
        if (!rtf.open(QIODevice::ReadOnly))
            continue;
        const QString text = RtfText::toPlainText(rtf.readAll()).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString backupFolder()
{
    return Settings::backupFolder.value();
}
QString backupName()
{
    return Settings::backupName.value();
}
void setBackup(const QString &folder, const QString &name)
{
    Settings::backupFolder.setValue(folder);
    Settings::backupName.setValue(name);
}

} // namespace zozir::AppSettings
