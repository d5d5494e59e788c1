#pragma once

#include <QDate>
#include <QString>

namespace zozir {

class Database;

// A consistent copy of the open database, taken while it is in use (the program's own backup
// when no backup program is configured).
class DatabaseBackup
{
public:
    // Writes "<name>_<yyyy-MM-dd>.db" (with the time added when that exists) into the folder.
    // Answers the file written, or an empty text and a Turkish message in error.
    static QString write(Database &dm, const QString &folder, const QString &name,
                         const QDateTime &when, QString *error = nullptr);
};

} // namespace zozir
