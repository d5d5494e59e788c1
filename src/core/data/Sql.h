#pragma once

#include "DbError.h"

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
// Column `c` of the current row. The server's driver hands some texts over as bytes (a long
// text of a binary collation, group_concat); the schema holds no binary data, so bytes are
// read as UTF-8 text.
QVariant value(const QSqlQuery &q, int c);

// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first row, or an empty record when there is none.
QSqlRecord row(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The first column of every row, as texts (pick lists).
QStringList texts(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Rows affected by an update or delete.
int execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// " FOR UPDATE" on the server: a row read so stays this transaction's until it ends, and a
// second seat reading it the same way waits, then reads what the first one left. Empty on
// SQLite, where BEGIN IMMEDIATE already lets one writer in at a time.
QString forUpdate(const QSqlDatabase &db);
// The first row of `sql` (a SELECT) read under that lock; an empty record when there is none.
QSqlRecord lockedRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// One writer at a time for the rest of the transaction, for the few writes that first find a
// row missing and then add it (the day's first cash row, a number taken as "highest + 1"):
// under READ COMMITTED no gap is locked, so the settings row is, on the server. Nothing more
// on SQLite.
void takeWriteTurn(const QSqlDatabase &db);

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
    // Whether a transaction is open on this connection (in this thread).
    static bool isOpen(const QSqlDatabase &db);

    // Runs `work` (which opens its own Transaction) once more when the server undid it as a
    // deadlock's victim: nothing of it was kept, so running it again is safe. Inside an outer
    // transaction the error rises instead, since the outer one was undone as well.
    template<class F> static auto retried(const QSqlDatabase &db, F &&work)
    {
        const bool outer = isOpen(db);
        try {
            return work();
        } catch (const DbError &e) {
            if (outer || e.kind() != DbError::Kind::Deadlock)
                throw;
        }
        return work();
    }

private:
    void close();

    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost
    bool m_open = false;
};

} // namespace zozir
