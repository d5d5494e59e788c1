#pragma once

#include "data/SnapshotModel.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zozir {

class Database;

// The calls of one day with their callers' addresses (the call-and-sale window's "Arayanlar"),
// and the deletions of calls.
class CallList
{
public:
    explicit CallList(Database &dm);

    SnapshotModel &model() { return m_model; }
    QDate day() const { return m_day; }

    // The day's calls joined with their subscribers, latest first; `satis_var` is 1 for a
    // registered caller who has an order line that day.
    void load(const QDate &day);
    void reload() { load(m_day); }
    // " Arayan Sayısı : 12 kişi aradı."
    QString countText() const;

    // One call; the shared list of today's calls follows.
    void remove(qint64 kimlik);
    // Every call, or with `keepRecent` the calls of this month and the month before stay.
    int removeAll(bool keepRecent);

    // The newest call of any day that matched a subscriber (its Kimlik); 0 when there is none.
    qint64 latestMatchedCall() const;

    // "Aramayanlar Raporu": the calls joined with the active subscribers.
    static QString reportQuery();

private:
    Database &m_dm;
    SnapshotModel m_model;
    QDate m_day;
};

} // namespace zozir
