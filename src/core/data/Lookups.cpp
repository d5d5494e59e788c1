/*
 * Builds one SELECT per lookup list from a fixed table of table, column, entry key and optional
 * flag column. The query is shaped by the caller's order, blank and repeat options, and the texts
 * come back in the order the rows arrive. Only payment places carry a flag. For that list the flag
 * is tested row by row, and repeats are dropped in code instead of by DISTINCT.
 */
#include "Lookups.h"

#include "Flags.h"
#include "Sql.h"
#include "TurkishCollation.h"

#include <QSet>
#include <QSqlQuery>

namespace zozir {

namespace {

// These names are spliced into the SQL text, not bound, so they must stay compile-time literals.
struct Source
{
    const char *table;
    const char *column;
    const char *entryKey;
    const char *flag; // a Boolean column that must be set, or nullptr
};

Source sourceOf(Lookups::List which)
{
    switch (which) {
    case Lookups::List::Products:
        return {"urunler", "urun_adi", "id", nullptr};
    case Lookups::List::Units:
        return {"birim", "birim", "rowid", nullptr};
    case Lookups::List::Places:
        return {"hesaplar", "hesap_adi", "hesap_no", nullptr};
    case Lookups::List::PaymentPlaces:
        return {"hesaplar", "hesap_adi", "hesap_no", "odeme_yeri"};
    case Lookups::List::PaymentKinds:
        return {"odeme_sekli", "odeme_sekli", "rowid", nullptr};
    case Lookups::List::Groups:
        return {"gruplar", "grup_adi", "rowid", nullptr};
    case Lookups::List::Neighbourhoods:
        return {"mahalle", "mahalle_adi", "rowid", nullptr};
    case Lookups::List::Brands:
        return {"alinan_damacana", "markasi", "rowid", nullptr};
    }
    // This line is reached only for a value outside the enum, and it then lists units.
    return {"birim", "birim", "rowid", nullptr};
}

} // namespace

QStringList Lookups::list(List which, const Shape &shape) const
{
    const Source s = sourceOf(which);
    const QString column = QLatin1String(s.column);
    // A flagged list is filtered here (the flag has the loose Boolean reading of Flags), so
    // its repeats are dropped here too.
    const bool flagged = s.flag != nullptr;
    QString sql = QStringLiteral("SELECT ");
    // With the flag selected as well, DISTINCT would keep a name once per distinct flag value, for
    // example both 1 and "True". So repeats of a flagged list are removed in the loop.
    if (shape.distinct && !flagged)
        sql += QStringLiteral("DISTINCT ");
    sql += column;
    if (flagged)
        sql += QStringLiteral(", ") + QLatin1String(s.flag);
    sql += QStringLiteral(" FROM ") + QLatin1String(s.table);
    if (shape.filledOnly)
        sql += QStringLiteral(" WHERE COALESCE(%1, '') <> ''").arg(column);
    // AsStored adds no ORDER BY, so the order is whatever the database returns.
    if (shape.order == Order::ByName)
        sql += QStringLiteral(" ORDER BY ") + TurkishCollation::orderBy(column, m_db);
    else if (shape.order == Order::ByEntry)
        sql += QStringLiteral(" ORDER BY ") + QLatin1String(s.entryKey);

    QStringList out;
    QSqlQuery q = Sql::exec(m_db, sql);
    QSet<QString> seen;
    while (q.next()) {
        const QString text = q.value(0).toString();
        if (flagged) {
            // Rows whose flag reads false under Flags::boolean (NULL, 0, other text) are skipped
            // before the repeat check. That way an unflagged copy of a name never hides a flagged
            // one.
            if (!Flags::boolean(q.value(1)))
                continue;
            if (shape.distinct && seen.contains(text))
                continue;
            seen.insert(text);
        }
        out << text;
    }
    return out;
}

QString Lookups::placeMobile(const QVariant &place) const
{
    // The place is matched by its name (hesap_adi), bound as a value.
    return Sql::scalar(m_db, QStringLiteral("SELECT ceptel FROM hesaplar WHERE hesap_adi = ?"),
                       {place})
        .toString();
}

} // namespace zozir
