#pragma once

#include <QSqlDatabase>

namespace zozir {

// Whether a Transaction (Sql.h) is open on the connection, a window waiting inside one say:
// watchers that poll leave the connection alone then.
bool transactionOpen(const QSqlDatabase &db);

} // namespace zozir
