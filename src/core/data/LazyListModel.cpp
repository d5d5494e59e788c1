/*
 * Prepares the statement in the connection's dialect, binds the values by position, executes it
 * and hands the live query to QSqlQueryModel, which fetches rows as they are needed.
 */
#include "LazyListModel.h"

#include "DbError.h"
#include "Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

void LazyListModel::run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    if (!q.prepare(Sql::forDialect(sql, Sql::dialectOf(db))))
        throw DbError(q.lastError().text());
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text());
    setQuery(std::move(q));
}

} // namespace zozir
