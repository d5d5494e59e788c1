/*
 * Checks typed quantities, counts and amounts against the dealer's limits and turns the text into
 * numbers. When a value is refused, the Turkish reason goes into an optional out-parameter. Each
 * parser checks the shape with a pattern, then converts, then tests the range.
 */
#include "Limits.h"

#include <QRegularExpression>
#include <cmath>

namespace zozir::Limits {

QString quantityMessage()
{
    return QStringLiteral("Miktar -100.000 ile 100.000 arasında olmalıdır.");
}

QString amountMessage()
{
    return QStringLiteral("Tutar en fazla 999.999.999,99 TL olabilir.");
}

bool quantityInRange(double quantity)
{
    // isfinite comes first so that NaN and infinities fail. The bound is inclusive, so exactly
    // ±100000 passes.
    return std::isfinite(quantity) && std::fabs(quantity) <= MaxQuantity;
}

bool amountInRange(Money amount)
{
    // Raw is in ten-thousandths: 1e9 × 10000 − 1 is 999.999.999,9999 TL, inclusive for both signs.
    return amount.raw() <= MaxAmountRaw && amount.raw() >= -MaxAmountRaw;
}

// Yields nullopt, which converts to any optional, so each parser refuses in one line; `why` may be
// null.
static std::nullopt_t refuse(QString *why, const QString &message)
{
    if (why)
        *why = message;
    return std::nullopt;
}

std::optional<double> parseQuantity(const QString &text, QString *why)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return refuse(why, QStringLiteral("Miktar bir sayı olmalıdır."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return refuse(why, QStringLiteral("Miktar bir sayı olmalıdır."));
    if (!quantityInRange(v))
        return refuse(why, quantityMessage());
    return v;
}

std::optional<qint64> parseCount(const QString &text, QString *why)
{
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return refuse(why, QStringLiteral("Adet bir tam sayı olmalıdır."));
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // A digit run too long for qint64 (ok is false) gets the range message, the same as "100001",
    // rather than the format message.
    if (!ok || !quantityInRange(double(v)))
        return refuse(why, quantityMessage());
    return v;
}

std::optional<Money> parseAmount(const QString &text, QString *why)
{
    bool ok = false;
    const Money m = Money::parse(text, &ok);
    if (!ok) {
        // Money::parse also refuses what Money cannot hold: a long run of digits is a number
        // too big, not a typing error.
        static const QRegularExpression longNumber(QStringLiteral("^[-+]?[0-9][0-9., ]{12,}$"));
        // For example, "1234567890123" gets the range message, while "12a" gets the general one.
        const bool tooBig = longNumber.match(text.trimmed()).hasMatch();
        return refuse(why, tooBig ? amountMessage() : QStringLiteral("Geçerli bir tutar giriniz."));
    }
    if (!amountInRange(m))
        return refuse(why, amountMessage());
    return m;
}

} // namespace zozir::Limits
