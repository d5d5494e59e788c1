#pragma once

#include "data/OrderState.h"
#include "sales/Collections.h"

#include <QString>

namespace zozir::SaleLines {

// `satislar` holds more than sales of products: a collection ("Borç Ödeme") is a line born
// delivered, a debt reminder ("Borç Hatırlatma") a waiting line, and older databases carry
// price differences ("Zam Farkı"). A product is a row of `urunler`; the report figures of
// products count delivered lines of products only, and a money report shows collections
// apart, as collections. Conditions over the alias of `satislar`, as SQL text for the
// viewer's queries (fixed words only, nothing typed).

inline QString delivered(const QString &alias)
{
    return alias + QStringLiteral(".verildi = ") + OrderStates::sqlLiteral(OrderState::Delivered);
}

inline QString ofProduct(const QString &alias)
{
    return alias + QStringLiteral(".urun IN (SELECT urun_adi FROM urunler)");
}

inline QString collection(const QString &alias)
{
    return alias + QStringLiteral(".urun = '") + Collections::PaymentProduct + QLatin1Char('\'');
}

} // namespace zozir::SaleLines
