/*
 * Adds subscriber handling on top of the lazily fetched list model. show runs the list query and
 * takes the total from a separate count query. rowOf finds a subscriber number by fetching further
 * batches until it is found or the query runs out. data restyles only the balance column and
 * passes every other column and role through unchanged. Column 0 holds the subscriber number that
 * aboneNoAt reads.
 */
#include "SubscriberListModel.h"

#include "data/DbError.h"
#include "data/Money.h"

#include <QBrush>
#include <QFont>

namespace zozir {

// Position of the balance in the list query's columns; only this column gets money formatting and
// the debt colours.
static constexpr int BalanceColumn = 15;

int SubscriberListModel::show(const QSqlDatabase &db, const SubscriberRegister::Query &query)
{
    // Kept so current() can hand the same query back, e.g. to reorder it on a header click.
    m_query = query;
    run(db, query.sql, query.binds);
    // The count comes from its own query, so it does not depend on how many rows have been fetched
    // so far.
    return SubscriberRegister(db).count(query);
}

int SubscriberListModel::aboneNoAt(int row) const
{
    // Rows outside the fetched range, including -1 from an invalid index, give -1.
    return row >= 0 && row < rowCount() ? LazyListModel::data(index(row, 0)).toInt() : -1;
}

int SubscriberListModel::rowOf(int aboneNo)
{
    // When the scan reaches the last fetched row it fetches one more batch; -1 comes back when
    // nothing more can be fetched or a fetch added no rows, which keeps the loop from running
    // forever.
    for (int r = 0;; ++r) {
        if (r >= rowCount()) {
            if (!canFetchMore())
                return -1;
            fetchMore();
            if (r >= rowCount())
                return -1;
        }
        if (aboneNoAt(r) == aboneNo)
            return r;
    }
}

int SubscriberListModel::rowOf(int aboneNo, int likelyRow)
{
    // Fetches until likelyRow is loaded or the query is exhausted, then falls back to the full
    // scan from row 0.
    while (likelyRow >= rowCount() && canFetchMore())
        fetchMore();
    if (aboneNoAt(likelyRow) == aboneNo)
        return likelyRow;
    return rowOf(aboneNo);
}

QVariant SubscriberListModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != BalanceColumn)
        return LazyListModel::data(index, role);
    const QVariant stored = LazyListModel::data(index, Qt::DisplayRole);
    // A null balance converts to 0, so it is not debt; e.g. 12.50 is shown white on red, while 0
    // and -3 are not.
    const bool debt = stored.toDouble() > 0;
    switch (role) {
    case Qt::DisplayRole:
        return Money::displayOf(stored.isNull() ? QVariant(0) : stored);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::BackgroundRole:
        // An empty QVariant leaves the view's default colours.
        return debt ? QBrush(Qt::red) : QVariant();
    case Qt::ForegroundRole:
        return debt ? QBrush(Qt::white) : QVariant();
    default:
        return LazyListModel::data(index, role);
    }
}

QVariant SubscriberListModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Sections past the end of the caption list fall back to the base class header.
    if (o == Qt::Horizontal && role == Qt::DisplayRole &&
        section < SubscriberRegister::listCaptions().size())
        return SubscriberRegister::listCaptions().at(section);
    return LazyListModel::headerData(section, o, role);
}

} // namespace zozir
