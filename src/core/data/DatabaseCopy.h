#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace zozir {

// Moves a dealer's whole database between a file and a server (`zozir --tasi KAYNAK HEDEF`):
// into an empty target only, every table with its keys, the derived data (account totals,
// the search) made by the target itself, and the row counts compared at the end.
class DatabaseCopy
{
public:
    struct TableCount
    {
        QString table;
        qint64 source = 0;
        qint64 target = 0;
    };
    // A text column of the target made wider so the source's longest text fits.
    struct Widened
    {
        QString table;
        QString column;
        int from = 0;
        int to = 0;
    };
    struct Result
    {
        bool ok = false;
        QString error; // Turkish, when !ok
        QList<TableCount> tables;
        QList<Widened> widened;
        // The per-table report the tool prints.
        QString summary() const;
    };
    // Called as rows arrive: the table being copied, its rows copied so far and its total.
    using Progress = std::function<void(const QString &table, qint64 done, qint64 total)>;

    struct Endpoint
    {
        QString location; // a file path or mariadb://USER@HOST[:PORT]/NAME
        QString password; // the server's; never logged
    };

    // The largest number of rows one INSERT carries (fewer for wide tables, so the bound values
    // stay within what both databases take in one statement).
    static constexpr int BatchRows = 500;

    static Result copy(const Endpoint &source, const Endpoint &target,
                       const Progress &progress = {});
};

} // namespace zozir
