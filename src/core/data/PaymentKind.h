#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace zozir {

// The payment kinds the program itself acts on. `odeme_sekli` is a list the dealer edits, so a
// line may carry any text; only these two have a meaning: cash is the default of a new order
// and of a reminder, and a credit sale is received nothing and is what the credit SMS reminds.
enum class PaymentKind { Cash, Credit };

// The one place that knows their stored texts (which are also what the dealer sees).
namespace PaymentKinds {

inline QString toStored(PaymentKind k)
{
    switch (k) {
    case PaymentKind::Cash:
        return QStringLiteral("Nakit");
    case PaymentKind::Credit:
        return QStringLiteral("Veresiye");
    }
    return {};
}

// Any other text of the dealer's list answers nothing.
inline std::optional<PaymentKind> fromStored(const QString &text)
{
    for (PaymentKind k : {PaymentKind::Cash, PaymentKind::Credit})
        if (text == toStored(k))
            return k;
    return std::nullopt;
}
inline std::optional<PaymentKind> fromStored(const QVariant &v)
{
    return fromStored(v.toString());
}

} // namespace PaymentKinds
} // namespace zozir
