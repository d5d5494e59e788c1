/*
 * Replaces the rows of rapor_suz with the given keys, in their order, in one transaction. Both
 * fill overloads go through write. The first passes no callable, so only abone_no is written and
 * aktif_mi stays NULL. The second always passes one, using "never active" in place of an empty
 * callable, so every row gets "1" or "0".
 */
#include "ReportSelection.h"

#include "DbError.h"
#include "Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

namespace {

void write(const QSqlDatabase &db, const QList<qint64> &keys,
           const std::function<bool(qint64)> &active)
{
    // An empty key list still deletes the old rows and commits, which leaves an empty selection.
    Transaction t(db);
    Sql::exec(db, QStringLiteral("DELETE FROM rapor_suz"));
    // One prepared statement for the whole list: a register of many thousands is handed over
    // at once.
    QSqlQuery insert(db);
    // This picks the statement: with a callable, both columns are bound; without one, only the
    // key.
    const bool marked = bool(active);
    if (!insert.prepare(
            marked ? QStringLiteral("INSERT INTO rapor_suz (abone_no, aktif_mi) VALUES (?, ?)")
                   : QStringLiteral("INSERT INTO rapor_suz (abone_no) VALUES (?)")))
        throw DbError(insert.lastError().text());
    const QString yes = QStringLiteral("1");
    const QString no = QStringLiteral("0");
    for (qint64 key : keys) {
        insert.bindValue(0, key);
        if (marked)
            insert.bindValue(1, active(key) ? yes : no);
        if (!insert.exec())
            throw DbError(insert.lastError().text());
    }
    insert.finish();
    t.commit();
}

} // namespace

void ReportSelection::fill(const QSqlDatabase &db, const QList<qint64> &keys)
{
    write(db, keys, {});
}

void ReportSelection::fill(const QSqlDatabase &db, const QList<qint64> &keys,
                           const std::function<bool(qint64)> &active)
{
    write(
        db, keys, active ? active : [](qint64) { return false; });
}

} // namespace zozir
