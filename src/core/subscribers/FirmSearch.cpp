/*
 * Lists the subscribers that have a firm name, optionally only those whose name starts with a
 * prefix. It builds one SELECT that compares a database-side fold of `firma_adi` with the same
 * fold applied to the typed text, and takes its ordering from the Turkish collation helper for the
 * open connection.
 */
#include "FirmSearch.h"

#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QSqlQuery>

namespace zozir {

QList<FirmSearch::Firm> FirmSearch::find(const QString &prefix) const
{
    // Both sides folded alike, so "ist" finds "İSTANBUL GAZ" and "ıspart" "ISPARTA SU".
    QString sql = QStringLiteral("SELECT abone_no, firma_adi FROM abone "
                                 "WHERE TRIM(COALESCE(firma_adi, '')) <> ''");
    QVariantList binds;
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '!'")
                   .arg(Schema::searchFoldExpression(QStringLiteral("firma_adi")));
        // The folded prefix goes through Sql::likePrefix to become the bound LIKE pattern, and the
        // query declares '!' as its escape character.
        binds << Sql::likePrefix(TurkishText::searchFold(prefix));
    }
    // abone_no breaks ties between equal names, so the order is the same on every call.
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
