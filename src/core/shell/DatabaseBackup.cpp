#include "DatabaseBackup.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/OwnConnection.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

// A server database copied into a database file of the same tables, which the program opens
// as it opens its own: the rows of one moment (one snapshot read on a connection of its own),
// written in one transaction. The file's triggers rebuild its search text and account totals.
static void copyFromServer(Database &dm, const QString &path)
{
    Database copy;
    QString why;
    if (!copy.open(path, &why))
        throw DbError(why);
    const QSqlDatabase to = copy.db();
    const bool opened = OwnConnection::run(
        dm.db().connectionName(), QStringLiteral("zozir-yedek"), [&](const QSqlDatabase &from) {
            Sql::exec(from,
                      QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            Sql::exec(from, QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));
            Transaction tx(to);
            for (const Schema::Table &t : Schema::tables()) {
                QStringList columns;
                bool keyed = false;
                for (const Schema::Column &c : t.columns) {
                    columns << QLatin1Char('`') + c.name + QLatin1Char('`');
                    keyed = keyed || c.type.startsWith(QLatin1Char('K')) ||
                            c.type.startsWith(QLatin1Char('P'));
                }
                // A table without a key keeps the numbers its rows are named by.
                if (!keyed)
                    columns.prepend(QStringLiteral("rowid"));
                const QString list = columns.join(QStringLiteral(", "));
                Sql::exec(to, QStringLiteral("DELETE FROM `%1`").arg(t.name));
                QSqlQuery read =
                    Sql::exec(from, QStringLiteral("SELECT %1 FROM `%2`").arg(list, t.name));
                QSqlQuery write(to);
                if (!write.prepare(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                                       .arg(t.name, list,
                                            QStringList(columns.size(), QStringLiteral("?"))
                                                .join(QLatin1Char(',')))))
                    throw DbError(write.lastError().text());
                while (read.next()) {
                    for (int i = 0; i < columns.size(); ++i)
                        write.bindValue(i, read.value(i));
                    if (!write.exec())
                        throw DbError(write.lastError().text());
                }
            }
            tx.commit();
            Sql::exec(from, QStringLiteral("COMMIT"));
        });
    if (!opened)
        throw DbError(QStringLiteral("sunucuya ikinci bağlantı açılamadı."));
}

QString DatabaseBackup::write(Database &dm, const QString &folder, const QString &name,
                              const QDateTime &when, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Yedek alınamadı: ") + why;
        return QString();
    };
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return fail(QStringLiteral("yedek klasörü oluşturulamadı (%1).").arg(folder));
    QString base = name.trimmed();
    base.replace(QLatin1Char('/'), QLatin1Char('_')); // a name, never a path
    if (base.isEmpty())
        base = QStringLiteral("zurudu");
    const QDir dir(folder);
    QString path =
        dir.filePath(base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(".db"));
    if (QFile::exists(path))
        path = dir.filePath(base + QLatin1Char('_') +
                            when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                            QStringLiteral(".db"));
    if (QFile::exists(path))
        return fail(QStringLiteral("%1 zaten var.").arg(path));
    try {
        if (dm.isServer()) {
            copyFromServer(dm, path);
        } else {
            // One read transaction: the copy is the database as of one moment, WAL included.
            Sql::exec(dm.db(), QStringLiteral("VACUUM INTO ?"), {path});
        }
    } catch (const DbError &e) {
        QFile::remove(path);
        return fail(e.message());
    }
    return path;
}

} // namespace zozir
