#include "InvoiceMath.h"

namespace zozir::InvoiceMath {

std::optional<InvoiceLine> line(const LineInput &, QString *)
{
    return std::nullopt;
}
Totals totals(const QList<InvoiceLine> &)
{
    return {};
}
int wrapPosition(const QString &text)
{
    return int(text.size());
}
QString amountInWords(Money, bool)
{
    return {};
}
QString numberText(Money amount)
{
    return amount.toDisplay();
}
QString currencyText(Money amount)
{
    return amount.toPlain();
}

} // namespace zozir::InvoiceMath
