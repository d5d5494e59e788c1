#pragma once

#include "data/SnapshotModel.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace zozir {

class Database;

// The call log as the call-history window queries it: one subscriber's calls, one day's calls
// or a search, re-sortable by a shown column. Every method that fails throws DbError and
// leaves the list empty.
class CallHistory
{
public:
    struct Column
    {
        QString name;
        QString title;
    };
    // The shown columns in their order; the only columns a list is ever sorted by.
    static const QList<Column> &columns();

    struct Search
    {
        QString aboneNo; // digits; equal
        QString adi;     // prefix
        QString tel;     // prefix
    };

    explicit CallHistory(Database &dm);

    SnapshotModel &model() { return m_model; }

    // Newest date text first.
    void loadSubscriber(int aboneNo);
    // `zaman` holds the date alone; latest time first.
    void loadDay(const QDate &day);
    // Every filled box must match; all rows when every box is empty. Oldest date text first.
    void search(const Search &s);
    // Re-runs the current list ordered by the shown column `column` (an index into columns()),
    // descending and ascending on successive calls. Answers the order applied; an unknown
    // column or no list yet changes nothing and answers std::nullopt.
    std::optional<Qt::SortOrder> sortBy(int column);

private:
    void run(const QString &where, const QVariantList &binds, const QString &order);

    Database &m_dm;
    SnapshotModel m_model;
    QString m_where;
    QVariantList m_binds;
    bool m_loaded = false;
};

} // namespace zozir
