#pragma once

#include <QString>
#include <QStringList>

namespace zozir {

template <typename T> class SettingValue;

// The helper programs around the system (backup, update, device test, remote support, the
// companion call logger) are commands configured in the program's settings, group
// "programlar". They start detached, so the program keeps the focus; one that is not
// configured does nothing, one that is configured but cannot start says so.
class ProcessLauncher
{
public:
    enum class Program { Backup, Update, DeviceTest, Support, CallLogger, Help };

    static const SettingValue<QString> &setting(Program p); // Settings::Programs
    static QString command(Program p);
    // Starts the configured command with the given arguments after its own.
    static bool start(Program p, const QStringList &arguments = {});
};

} // namespace zozir
