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

} // namespace Sql

// All of a posting or none of it. SQLite takes the write lock at the start (BEGIN IMMEDIATE)
// so two seats never deadlock half-way; anything not committed is rolled back on scope exit.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace zozir
