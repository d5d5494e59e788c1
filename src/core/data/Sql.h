#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantList>

namespace zozir {

// The one way statements run: prepared, every outside value bound, failures thrown as DbError.
namespace Sql {

enum class Dialect { SQLite, MariaDB };
Dialect dialectOf(const QSqlDatabase &db);

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first row, or an empty record when there is none.
QSqlRecord row(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first column of every row, as texts (pick lists).
QStringList texts(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Rows affected by an update or delete.
int execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// A typed start of a text as a LIKE pattern, compared with `LIKE ? ESCAPE '!'`: the text's
// own %, _ and '!' are letters, not wildcards. '!' needs no escaping of its own in either
// dialect's literals.
QString likePrefix(const QString &text);

} // namespace Sql

// All of a posting or none of it. SQLite takes the write lock at the start (BEGIN IMMEDIATE)
// so two seats never deadlock half-way; anything not committed is rolled back on scope exit.
// One opened while another is open on the same connection is a savepoint inside it: its
// rollback undoes only its own rows, and nothing is stored before the outer one commits. So a
// batch (the demo's year) runs whole postings in one transaction.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    void close();

    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost
    bool m_open = false;
};

} // namespace zozir
