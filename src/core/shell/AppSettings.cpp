#include "AppSettings.h"

#include "data/OwnerOnly.h"

#include <QFileInfo>
#include <QSettings>

namespace zozir::AppSettings {

void keepToOwner()
{
    const QString path = QSettings().fileName();
    if (!QFileInfo::exists(path) && !OwnerOnly::makeFolder(QFileInfo(path).absolutePath()))
        return;
    OwnerOnly::createFile(path);
    OwnerOnly::tighten(path);
}

QString builtVersion()
{
    return QStringLiteral(ZOZIR_VERSION);
}
QString installedVersion()
{
    return QSettings().value(QStringLiteral("Versiyon")).toString();
}

void noteRunningVersion()
{
    keepToOwner();
    QSettings s;
    const QString before = s.value(QStringLiteral("Versiyon")).toString();
    if (before == builtVersion())
        return;
    s.setValue(QStringLiteral("Versiyon"), builtVersion());
    s.setValue(QStringLiteral("oku"), before.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool releaseNotesDue()
{
    return QSettings().value(QStringLiteral("oku")).toString() == QLatin1String("0");
}
void setReleaseNotesRead()
{
    QSettings().setValue(QStringLiteral("oku"), QStringLiteral("1"));
}

QString backupFolder()
{
    return QSettings().value(QStringLiteral("Yedek")).toString();
}
QString backupName()
{
    return QSettings().value(QStringLiteral("Yedek_adi")).toString();
}
void setBackup(const QString &folder, const QString &name)
{
    QSettings s;
    s.setValue(QStringLiteral("Yedek"), folder);
    s.setValue(QStringLiteral("Yedek_adi"), name);
}

} // namespace zozir::AppSettings
