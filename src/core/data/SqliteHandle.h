#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace zozir {

// The SQLite connection under a Qt one, for what Qt's driver does not offer (a collation,
// column names without running, interrupting); null on any other database.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

} // namespace zozir
