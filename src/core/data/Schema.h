#pragma once

#include "Sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace zozir {

// The tables of the database file with their exact names, the indexes of the hot paths, the
// one-row tables a new database needs, and the forward migrations.
class Schema
{
public:
    struct Column
    {
        QString name;
        QString type; // K auto key, P typed integer key, I, R, D date-time, B, T[n] text, M memo
        QString defaultValue; // SQL literal, empty for none
    };
    struct Table
    {
        QString name;
        std::vector<Column> columns;
    };

    static const std::vector<Table> &tables();
    static const Table *table(const QString &name);
    static QStringList indexStatements(Sql::Dialect dialect);
    static QStringList searchIndexStatements(Sql::Dialect dialect);
    static QStringList addressIndexStatements(Sql::Dialect dialect);
    static QString createStatement(const Table &t, Sql::Dialect dialect);

    // The version a database of this build has. Each step of migrate() raises it by one.
    static int currentVersion();
    static int version(const QSqlDatabase &db);
    // Creates a new database or brings an older one up to date, in one transaction.
    static void migrate(const QSqlDatabase &db);

    // abone_grid list columns in their order, and their default widths.
    static const QStringList &gridColumns();
    static const std::vector<int> &gridDefaultWidths();

private:
    static void createAll(const QSqlDatabase &db);
    static void seedOneRowTables(const QSqlDatabase &db);
};

} // namespace zozir
