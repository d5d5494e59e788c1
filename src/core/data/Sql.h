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
// The few SQLite spellings the core writes in MariaDB's form (the Turkish order); the text
// unchanged on SQLite. exec() applies it; statements prepared elsewhere call it themselves.
QString forDialect(const QString &sql, Dialect dialect);
// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first row, or an empty record when there is none.
QSqlRecord row(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first column of every row, as texts (pick lists).
QStringList texts(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Rows affected by an update or delete.
int execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// A row of nothing but defaults ("INSERT ... DEFAULT VALUES" in SQLite, "() VALUES ()" in
// MariaDB). `table` is a name of the schema, never an outside value.
void insertDefaults(const QSqlDatabase &db, const QString &table);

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
