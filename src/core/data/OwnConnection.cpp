#include "OwnConnection.h"

#include "Database.h"
#include "DbError.h"
#include "Sql.h"

#include <QAtomicInt>

namespace zozir::OwnConnection {

bool possible(const QSqlDatabase &db)
{
    // A server database: the copy keeps host, user and password.
    if (Sql::dialectOf(db) == Sql::Dialect::MariaDB)
        return !db.databaseName().isEmpty();
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;
    const QString name = db.databaseName();
    return !name.isEmpty() && name != QLatin1String(":memory:") &&
           !name.startsWith(QLatin1String("file::memory:")) &&
           !db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_URI"));
}

bool run(const QString &source, const QString &prefix,
         const std::function<void(const QSqlDatabase &)> &work)
{
    static QAtomicInt serial;
    const QString name = prefix + QStringLiteral("-%1").arg(serial.fetchAndAddRelaxed(1) + 1);
    bool opened = false;
    {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(source, name);
        if (own.open()) {
            opened = true;
            if (Sql::dialectOf(own) == Sql::Dialect::MariaDB) {
                // The session every seat has; row locks wait as long as on the window's own.
                try {
                    Database::prepareServerSession(own);
                } catch (const DbError &) {
                    opened = false;
                }
            } else {
                try {
                    Sql::exec(own, QStringLiteral("PRAGMA busy_timeout=5000"));
                } catch (const DbError &) {
                    // Without the wait a locked moment fails the work's statement, which says so.
                }
            }
            if (opened) {
                try {
                    work(own);
                } catch (...) {
                    // The connection goes before the failure is passed on.
                    own.close();
                    own = QSqlDatabase();
                    QSqlDatabase::removeDatabase(name);
                    throw;
                }
            }
        }
        own.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

} // namespace zozir::OwnConnection
