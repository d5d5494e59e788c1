#pragma once

#include <QString>

namespace zozir {

// The companion call logger starts with the desktop session, so calls are logged into the
// offline call file whenever the program is closed: a freedesktop autostart entry.
class Autostart
{
public:
    // Writes the entry when a logger command is configured; any error is ignored (answers
    // false). `folder` defaults to the user's autostart folder.
    static bool registerCallLogger(const QString &folder = {});
    static QString entryPath(const QString &folder = {});
};

} // namespace zozir
