/*
 * Writes a freedesktop autostart entry whose Exec line runs the configured call-logger command.
 * The entry goes into the given folder, or into the autostart folder under the user's config
 * location.
 */
#include "Autostart.h"

#include "ProcessLauncher.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace zozir {

QString Autostart::entryPath(const QString &folder)
{
    const QString dir = folder.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
                                  QStringLiteral("/autostart")
                            : folder;
    return QDir(dir).filePath(QStringLiteral("zozir-arama-kaydedici.desktop"));
}

bool Autostart::registerCallLogger(const QString &folder)
{
    const QString command = ProcessLauncher::command(ProcessLauncher::Program::CallLogger);
    // A newline in the command would end the Exec line and start new keys in the entry, so such a
    // command is refused.
    if (command.isEmpty() || command.contains(QLatin1Char('\n')))
        return false;
    const QString path = entryPath(folder);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Zozir Arama Kaydedici\n"
                           "Comment=Program kapalıyken gelen aramaları kaydeder\nExec=%1\n"
                           "Terminal=false\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
                .arg(command)
                .toUtf8());
    return f.commit();
}

} // namespace zozir
