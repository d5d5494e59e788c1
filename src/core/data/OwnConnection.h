#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zozir {

// Long work (an import, a price increase) runs on a thread with a connection of its own to the
// same database file, so the window stays answerable and its own short writes go on.
namespace OwnConnection {

// True when another connection can open what `db` holds: a file (not a test's memory) or a
// server database.
bool possible(const QSqlDatabase &db);

// On the calling thread: opens a copy of the connection named `source` under a fresh name
// starting with `prefix`, lets it wait up to 5 s for the window's short writes (a call being
// logged) instead of failing (on a server: the session every seat has), runs `work` on it and
// removes it. False when it could not be opened (nothing was run).
bool run(const QString &source, const QString &prefix,
         const std::function<void(const QSqlDatabase &)> &work);

} // namespace OwnConnection
} // namespace zozir
