/*
 * Starts the helper programs whose commands are kept in the settings. Each Program maps to its own
 * setting, and that setting's text is trimmed and split into a program and its arguments. The
 * program then starts detached, with the caller's arguments after the configured ones. An empty
 * command returns false with no message; a start that fails shows a warning and also returns
 * false.
 */
#include "ProcessLauncher.h"

#include "data/Messages.h"
#include "data/Settings.h"
#include <QProcess>

namespace zozir {

const SettingValue<QString> &ProcessLauncher::setting(Program p)
{
    switch (p) {
    case Program::Backup:
        return Settings::Programs::backup;
    case Program::Update:
        return Settings::Programs::update;
    case Program::DeviceTest:
        return Settings::Programs::deviceTest;
    case Program::Support:
        return Settings::Programs::support;
    case Program::CallLogger:
        return Settings::Programs::callLogger;
    case Program::Help:
        return Settings::Programs::help;
    }
    // Every enumerator returns above; this return only gives the function a reference on every
    // path.
    Q_UNREACHABLE();
    return Settings::Programs::help;
}

QString ProcessLauncher::command(Program p)
{
    return setting(p).value().trimmed();
}

bool ProcessLauncher::start(Program p, const QStringList &arguments)
{
    // splitCommand keeps double-quoted parts whole, so `"a b" -q` gives the program "a b" and the
    // argument "-q"; a trimmed empty or blank command gives an empty list.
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
