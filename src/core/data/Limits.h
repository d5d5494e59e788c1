#pragma once

#include "Money.h"

#include <QString>
#include <optional>

namespace zozir {

// What a dealer can type: a line's quantity and a count of containers up to 100.000 either
// way, an amount (price, payment, discount, received, balance) up to 999.999.999,99 TL either
// way. A barcode scanned into the wrong box, or a slip of the finger, is refused with a message
// before anything is written; sums of many lines stay far inside Money's range.
namespace Limits {

inline constexpr double MaxQuantity = 100000;
inline constexpr int64_t MaxAmountRaw = 1'000'000'000LL * Money::Scale - 1;

QString quantityMessage(); // "Miktar -100.000 ile 100.000 arasında olmalıdır."
QString amountMessage();   // "Tutar en fazla 999.999.999,99 TL olabilir."

bool quantityInRange(double quantity);
bool amountInRange(Money amount);

// A typed quantity: digits, a leading minus, one decimal comma or point. Nothing when it is no
// number or out of range; `why` then holds the Turkish message.
std::optional<double> parseQuantity(const QString &text, QString *why = nullptr);
// A typed whole count of containers, the same range.
std::optional<qint64> parseCount(const QString &text, QString *why = nullptr);
// A typed amount (Money::parse forms). Nothing when unreadable or out of range.
std::optional<Money> parseAmount(const QString &text, QString *why = nullptr);

} // namespace Limits
} // namespace zozir
