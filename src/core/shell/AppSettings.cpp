#include "AppSettings.h"

#include "RtfText.h"
#include "data/AppPaths.h"
#include "data/OwnerOnly.h"
#include "data/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace zozir::AppSettings {

void keepToOwner()
{
    const QString path = Settings::filePath();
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
    return Settings::installedVersion.value();
}

void noteRunningVersion()
{
    keepToOwner();
    const QString before = Settings::installedVersion.value();
    if (before == builtVersion())
        return;
    Settings::installedVersion.setValue(builtVersion());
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
    QFile rtf(AppPaths::file(QStringLiteral("versiyon.rtf")));
    if (rtf.open(QIODevice::ReadOnly)) {
        const QString text = RtfText::toPlainText(rtf.readAll()).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral(
        "Bu sürümde:\n"
        "- Abone kaydı, gelişmiş abone arama ve arayan numara tanıma\n"
        "- Arama ve satış masası: sipariş, araca bildirme, teslim, tahsilat, emanet ve borç "
        "hatırlatma\n"
        "- Sipariş fişi, etiket ve zarf yazdırma\n"
        "- Abone ve satış raporları; günlük, aylık ve yıllık grafikler\n"
        "- Örnek veritabanı: bir yıllık iş (zozir --demo)");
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
