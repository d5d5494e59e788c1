#include "AppSettings.h"

#include <QSettings>

namespace zozir::AppSettings {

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
