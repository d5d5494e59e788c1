#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zozir {

// The firms among the subscribers ("Firma Ara"): the rows of `abone` with a firm name, found by
// the start of that name. A firm is identified by its `abone_no`.
class FirmSearch
{
public:
    struct Firm
    {
        int aboneNo = -1;
        QString firmaAdi;
        bool operator==(const Firm &) const = default;
    };

    explicit FirmSearch(QSqlDatabase db) : m_db(std::move(db)) {}

    // The firms whose name starts with `prefix`, compared as Turkish folds case (i/İ, ı/I are
    // one letter, as in the subscriber search), in Turkish order of the name, then by number.
    // An empty prefix lists every firm; names of blanks only are no firm.
    QList<Firm> find(const QString &prefix) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
