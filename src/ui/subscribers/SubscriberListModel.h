#pragma once

#include "data/LazyListModel.h"
#include "subscribers/SubscriberRegister.h"

namespace zozir {

// The subscriber lists: rows are fetched as the view scrolls, so the whole register of a big
// dealer opens at once. A positive balance is white on red, balances bold.
class SubscriberListModel : public LazyListModel
{
    Q_OBJECT
public:
    using LazyListModel::LazyListModel;

    // Runs a list query; answers its row count (by its count query) or -1 when it has none.
    int show(const QSqlDatabase &db, const SubscriberRegister::Query &query);
    const SubscriberRegister::Query &current() const { return m_query; }
    int aboneNoAt(int row) const;
    int rowOf(int aboneNo); // fetching further as needed; -1 when not in the list
    // The same, looking first at the row he had before a reload (where he almost always still
    // is), so a long list is not read to its end.
    int rowOf(int aboneNo, int likelyRow);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    SubscriberRegister::Query m_query;
};

} // namespace zozir
