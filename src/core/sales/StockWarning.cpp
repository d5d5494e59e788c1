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
        const double stock = q.value(1).isNull() ? 0.0 : q.value(1).toDouble();
        if (stock < alarm.toDouble())
            found.push_back({q.value(0).toString(), std::llround(stock)});
    }
    return found;
}

} // namespace zozir
