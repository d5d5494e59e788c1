#include "SubscriberListModel.h"

#include "data/DbError.h"
#include "data/Money.h"
#include "data/Sql.h"

#include <QBrush>
#include <QFont>
#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

static constexpr int BalanceColumn = 15;

int SubscriberListModel::show(const QSqlDatabase &db, const SubscriberRegister::Query &query)
{
    m_query = query;
    QSqlQuery q(db);
    if (!q.prepare(query.sql))
        throw DbError(q.lastError().text());
    for (const QVariant &v : query.binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text());
    setQuery(std::move(q));
    if (query.countSql.isEmpty())
        return -1;
    return Sql::scalar(db, query.countSql, query.binds).toInt();
}

int SubscriberListModel::aboneNoAt(int row) const
{
    return row >= 0 && row < rowCount() ? QSqlQueryModel::data(index(row, 0)).toInt() : -1;
}

int SubscriberListModel::rowOf(int aboneNo)
{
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
    while (likelyRow >= rowCount() && canFetchMore())
        fetchMore();
    if (aboneNoAt(likelyRow) == aboneNo)
        return likelyRow;
    return rowOf(aboneNo);
}

QVariant SubscriberListModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != BalanceColumn)
        return QSqlQueryModel::data(index, role);
    const QVariant stored = QSqlQueryModel::data(index, Qt::DisplayRole);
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
        return debt ? QBrush(Qt::red) : QVariant();
    case Qt::ForegroundRole:
        return debt ? QBrush(Qt::white) : QVariant();
    default:
        return QSqlQueryModel::data(index, role);
    }
}

QVariant SubscriberListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole &&
        section < SubscriberRegister::listCaptions().size())
        return SubscriberRegister::listCaptions().at(section);
    return QSqlQueryModel::headerData(section, o, role);
}

} // namespace zozir
