#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zozir {

// A believable dealer's database: subscribers with Turkish names, addresses and phones,
// cylinders and carboys with their empties, the till and two vehicles, groups,
// neighbourhoods, and some calls today; optionally a year of business before today. Also feeds
// the benchmarks at large sizes. Everything is one transaction, written through the posting
// services where the program has them.
class DemoData
{
public:
    struct Options
    {
        int subscribers = 400;
        int callsToday = 25;
        int pastCalls = 0;   // spread over the days before today
        int ordersToday = 0; // order lines of today, some delivered, some announced
        // A year of business ending today: order lines delivered and pending, collections,
        // reminders, deposits, the cash book, stock receipts and loads, cheques, complaints,
        // calls and messages. The program's demo; the tests keep the small set.
        bool year = false;
        unsigned seed = 1234;
        bool withUser = true;
    };

    // Fills a freshly created database. Answers the generated password of the user "demo"
    // (empty when no user was made). Throws DbError.
    static QString create(const QSqlDatabase &db, const Options &options);
    static QString create(const QSqlDatabase &db) { return create(db, Options{}); }
};

} // namespace zozir
