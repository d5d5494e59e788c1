#pragma once

#include "Sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

namespace zozir {

// The tables of the database file with their exact names, the indexes of the hot paths, the
// subscriber search text, the one-row tables a new database needs, and the forward migrations.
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
    static QString createStatement(const Table &t, Sql::Dialect dialect);

    // The subscriber search. `abone_ara` holds, per subscriber, the folded text of every
    // searched column behind its field mark; triggers keep it in step with `abone` however a row
    // is written. The table and its triggers:
    static QStringList searchStatements(Sql::Dialect dialect);
    // The SQL that folds `operand` (a column or "?") as TurkishText::searchFold folds typed text.
    static QString searchFoldExpression(const QString &operand);
    // Field-prefix boxes as one condition. Each box is (column, typed text), every filled one
    // must match (AND); "adi" also finds adi2, "soyadi" soyadi2. activeOnly leaves out rows
    // whose `aktif` is not '1'.
    struct TextSearch
    {
        QString join;      // appended to "... FROM abone"
        QString condition; // the WHERE condition, binding `binds`
        QString countFrom; // counts the matches without reading `abone` (with `condition` alone)
        QString order;     // the order the matches come in without sorting: by abone_no
        QVariantList binds;
    };
    // On MariaDB the boxes are prefix LIKEs on the hidden folded columns of `abone` (no join).
    static TextSearch textSearch(const QList<std::pair<QString, QString>> &boxes, bool activeOnly,
                                 Sql::Dialect dialect = Sql::Dialect::SQLite);

    // `hesap_toplam`, every account's running totals in Money's units, and the triggers on `gelir_gider`
    // that keep it:
    static QStringList accountTotalStatements(Sql::Dialect dialect);
    // Computes `hesap_toplam` again from the rows (after a bulk copy that left it out).
    static void fillAccountTotals(const QSqlDatabase &db);

    // The version a database of this build has. Each step of migrate() raises it by one.
    static int currentVersion();
    static int version(const QSqlDatabase &db);
    // PRAGMA user_version on a file, the `surum` row on a server.
    static void setVersion(const QSqlDatabase &db, int version);
    // Creates a new database or brings an older one up to date, in one transaction.
    static void migrate(const QSqlDatabase &db);

    // abone_grid list columns in their order, and their default widths.
    static const QStringList &gridColumns();
    static const std::vector<int> &gridDefaultWidths();

private:
    static void createAll(const QSqlDatabase &db);
    static void fillSearch(const QSqlDatabase &db);
    static void seedOneRowTables(const QSqlDatabase &db);
};

} // namespace zozir
