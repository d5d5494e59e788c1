#pragma once

#include "Sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <string_view>

namespace zozir {

// Turkish alphabetical order: A B C Ç D E F G Ğ H I İ J K L M N O Ö P R S Ş T U Ü V Y Z (Q W X
// in their Latin places), without regard to case as Turkish folds it (i ↔ İ, ı ↔ I). Blanks and
// punctuation come first, then numbers, then letters, then every other character by its code.
// A run of digits counts as its number ("Blok 2" before "Blok 10"). Other accented Latin
// letters (â, é, ñ, ...) sort with their plain letter.
//
// SQLite sorts by it through the collation registered on every connection the program opens
// (Database::open), used only in ORDER BY clauses: no table, column or index is declared with
// it, so the database file stays usable by tools that do not know it (docs/ARCHITECTURE.md).
namespace TurkishCollation {

// The name SQL uses: `ORDER BY adi COLLATE TURKCE`.
inline constexpr const char *Name = "TURKCE";

// Negative, zero or positive as `a` sorts before, with or after `b`. UTF-8 (bytes that are not
// UTF-8 sort after every character, by their value); no allocation.
int compare(std::string_view a, std::string_view b);
// The same order over Qt's texts.
int compare(QStringView a, QStringView b);
inline bool lessThan(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

// Registers the collation on an open SQLite connection; false when the driver gives no handle.
// True on a server connection, whose own Turkish order needs nothing installed.
bool install(const QSqlDatabase &db);

// `column` in Turkish order in the statement's dialect: "adi COLLATE TURKCE" for SQLite,
// "natural_sort_key(adi) COLLATE utf8mb4_turkish_ci" for MariaDB. For ORDER BY only.
// Statements written with "COLLATE TURKCE" are turned into the MariaDB form by Sql::exec.
QString orderBy(const QString &column, Sql::Dialect dialect = Sql::Dialect::SQLite);
QString orderBy(const QString &column, const QSqlDatabase &db);
// A column of a table of the schema in its order: Turkish order for a text (Schema types T and
// M), as it is for numbers and dates. `expression` is what the statement names it by (an alias
// or a qualified name), the column itself when empty.
QString orderByColumn(const QString &table, const QString &column, const QString &expression = {},
                      Sql::Dialect dialect = Sql::Dialect::SQLite);

} // namespace TurkishCollation
} // namespace zozir
