#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include <QSqlDatabase>
#include <QTemporaryFile>

namespace zozir {

class Database;

// A consistent copy of the open database, taken while it is in use (the program's own backup
// when no backup program is configured).
class DatabaseBackup
{
public:
    // Writes "<name>_<yyyy-MM-dd>.db" (with the time added when that exists) into the folder;
    // a server database is dumped by the server's dump tool into "<name>_<yyyy-MM-dd>.sql" of
    // the same scheme, as one transaction. Answers the file written, or an empty text and a
    // Turkish message in error; a failed backup leaves no file behind.
    static QString write(Database &dm, const QString &folder, const QString &name,
                         const QDateTime &when, QString *error = nullptr);

    // The dump tool: `mariadb-dump`, else `mysqldump`, from the PATH, unless set (tests, a
    // machine with the tool elsewhere). Empty restores the search.
    static void setDumpProgram(const QString &program);
    static QString dumpProgram();
};

// The server's client tools read the connection, password included, from an option file
// passed as --defaults-extra-file: a command line shows in every user's process list. The
// file is the owner's alone and is removed with this object.
class ClientOptionFile
{
public:
    // The connection's host, port, user and password; false when the file cannot be written.
    bool write(const QSqlDatabase &db);
    // "--defaults-extra-file=<path>", the first argument the tool must get.
    QString argument() const;
    ~ClientOptionFile();

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace zozir
