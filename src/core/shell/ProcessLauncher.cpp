#include "ProcessLauncher.h"

#include "data/Messages.h"
#include <QProcess>
#include <QSettings>

namespace zozir {

QString ProcessLauncher::settingKey(Program p)
{
    switch (p) {
    case Program::Backup:
        return QStringLiteral("programlar/yedek");
    case Program::Update:
        return QStringLiteral("programlar/guncelle");
    case Program::DeviceTest:
        return QStringLiteral("programlar/cihaz_test");
    case Program::Support:
        return QStringLiteral("programlar/destek");
    case Program::CallLogger:
        return QStringLiteral("programlar/arama_kaydedici");
    case Program::Help:
        return QStringLiteral("programlar/yardim");
    }
    return {};
}

QString ProcessLauncher::command(Program p)
{
    return QSettings().value(settingKey(p)).toString().trimmed();
}

bool ProcessLauncher::start(Program p, const QStringList &arguments)
{
    const QStringList parts = QProcess::splitCommand(command(p));
    if (parts.isEmpty())
        return false;
    // Arguments are passed as a list, never through a shell.
    if (QProcess::startDetached(parts.first(), parts.mid(1) + arguments))
        return true;
    Messages::instance().warning(QStringLiteral("Dikkat"),
                                 QStringLiteral("Program başlatılamadı: ") + parts.first());
    return false;
}

} // namespace zozir
