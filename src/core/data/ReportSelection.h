#pragma once

#include <QList>
#include <QSqlDatabase>
#include <functional>

namespace zozir {

// The selection a report program reads (`rapor_suz`): the keys of the rows to print, in
// order. Every window that prints a chosen set of rows writes it here, replacing the last.
namespace ReportSelection {

// One transaction: the old selection goes, the keys come in their order. Subscriber lists
// hand over subscriber numbers, the desk's printout its order-line numbers.
void fill(const QSqlDatabase &db, const QList<qint64> &keys);
// The same with each key's active mark (`aktif_mi`, "1" or "0").
void fill(const QSqlDatabase &db, const QList<qint64> &keys,
          const std::function<bool(qint64)> &active);

} // namespace ReportSelection
} // namespace zozir
