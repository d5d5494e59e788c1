/*
 * Reads each product's stock and alarm level and lists those under their level in Turkish name
 * order; LowStockWatch compares one look's product names with the last look's. anyLow sets the
 * remembered names, and newlyLow compares against them and then replaces them, so a newlyLow
 * before any anyLow treats every low product as new.
 */
#include "StockWarning.h"

#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSqlQuery>
#include <cmath>

namespace zozir {

QVector<StockWarning::Low> StockWarning::lows() const
{
    QVector<Low> found;
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("SELECT urun_adi, stok_durumu, son_adet FROM urunler ORDER BY %1")
                  .arg(TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db)));
    while (q.next()) {
        const QVariant alarm = q.value(2);
        // An alarm level left empty means the dealer set none.
        if (alarm.isNull() || alarm.toString().trimmed().isEmpty())
            continue;
        // A null stock counts as 0, so an unstocked product with a positive alarm level is listed;
        // the stock is rounded to whole units only after the comparison.
        const double stock = q.value(1).isNull() ? 0.0 : q.value(1).toDouble();
        if (stock < alarm.toDouble())
            found.push_back({q.value(0).toString(), std::llround(stock)});
    }
    return found;
}

namespace {
QStringList namesOf(const QVector<StockWarning::Low> &lows)
{
    QStringList names;
    for (const StockWarning::Low &l : lows)
        names << l.product;
    return names;
}
} // namespace

bool LowStockWatch::anyLow()
{
    m_known = namesOf(StockWarning(m_db).lows());
    return !m_known.isEmpty();
}

bool LowStockWatch::newlyLow()
{
    const QStringList now = namesOf(StockWarning(m_db).lows());
    bool fresh = false;
    for (const QString &name : now)
        fresh = fresh || !m_known.contains(name);
    m_known = now;
    return fresh;
}

} // namespace zozir
