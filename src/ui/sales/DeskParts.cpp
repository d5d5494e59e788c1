#include "DeskParts.h"

#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"

#include <QTableView>

namespace zozir {

QList<int> columnWidths(const QTableView *view, const QList<int> &defaults)
{
    const int n = view->model() ? view->model()->columnCount() : 0;
    if (n == 0)
        return defaults;
    QList<int> out;
    for (int c = 0; c < n; ++c)
        out << view->columnWidth(c);
    return out;
}

void setColumnWidths(QTableView *view, const QList<int> &widths)
{
    for (int c = 0; c < widths.size() && c < view->model()->columnCount(); ++c)
        if (widths[c] > 0)
            view->setColumnWidth(c, widths[c]);
}

void makeCurrent(Database &dm, int aboneNo)
{
    try {
        dm.currentSubscriber().select(aboneNo);
    } catch (const DbError &) {
        // The previous subscriber stays current.
    }
}

} // namespace zozir
