#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zozir {

// A believable dealer's database: subscribers with Turkish names, addresses and phones,
// cylinders and carboys with their empties, the till and two vehicles, groups,
// neighbourhoods, and some calls today. Also feeds the benchmarks at large sizes.
class DemoData
{
public:
    struct Options
    {
        int subscribers = 400;
        int callsToday = 25;
        int pastCalls = 0;   // spread over the days before today
        int ordersToday = 0; // order lines of today, some delivered, some announced
        unsigned seed = 1234;
        bool withUser = true;
    };

    // Fills a freshly created database. Answers the generated password of the user "demo"
    // (empty when no user was made). Throws DbError.
    static QString create(const QSqlDatabase &db, const Options &options);
    static QString create(const QSqlDatabase &db) { return create(db, Options{}); }
};

} // namespace zozir
