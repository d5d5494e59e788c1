#include "FirmSearch.h"

#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QSqlQuery>

namespace zozir {

namespace {

// A prefix for LIKE: the typed text's own %, _ and the escape letter are letters, not
// wildcards. '!' escapes, as it needs no escaping of its own in either dialect's literals.
QString prefixPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return escaped + QLatin1Char('%');
}

} // namespace

QList<FirmSearch::Firm> FirmSearch::find(const QString &prefix) const
{
    // Both sides folded alike, so "ist" finds "İSTANBUL GAZ" and "ıspart" "ISPARTA SU".
    QString sql = QStringLiteral("SELECT abone_no, firma_adi FROM abone "
                                 "WHERE TRIM(COALESCE(firma_adi, '')) <> ''");
    QVariantList binds;
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '!'")
                   .arg(Schema::searchFoldExpression(QStringLiteral("firma_adi")));
        binds << prefixPattern(TurkishText::searchFold(prefix));
    }
    sql += QStringLiteral(" ORDER BY ") +
           TurkishCollation::orderBy(QStringLiteral("firma_adi"), m_db) +
           QStringLiteral(", abone_no");
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    QList<Firm> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

} // namespace zozir
