#include "OwnConnection.h"

#include "DbError.h"
#include "Sql.h"

#include <QAtomicInt>

namespace zozir::OwnConnection {

bool possible(const QSqlDatabase &db)
{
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
            try {
                Sql::exec(own, QStringLiteral("PRAGMA busy_timeout=5000"));
            } catch (const DbError &) {
                // Without the wait a locked moment fails the work's statement, which says so.
            }
            work(own);
        }
        own.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

} // namespace zozir::OwnConnection
