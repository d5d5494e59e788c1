#include "Money.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace zozir {

int64_t divRoundHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { // C++ truncates toward zero: move to floor first
        q -= 1;
        r += d;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q & 1) != 0))
        q += 1;
    return int64_t(q);
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // A stored 12.345 is 12.3449999...: rounding the scaled value to the nearest integer
    // recovers the four-decimal amount that was written.
    const double scaled = value * double(Scale);
    double rounded = std::nearbyint(scaled); // default mode: to nearest, ties to even
    return fromRaw(int64_t(rounded));
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return lira(value.toLongLong());
    default: {
        bool ok = false;
        Money m = parse(value.toString(), &ok);
        return ok ? m : Money{};
    }
    }
}

Money Money::parse(const QString &input, bool *ok)
{
    auto fail = [ok]() {
        if (ok)
            *ok = false;
        return Money{};
    };
    QString t = input.trimmed();
    if (t.endsWith(QLatin1String("TL"), Qt::CaseInsensitive))
        t.chop(2);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    if (t.isEmpty())
        return fail();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    QString whole;
    QString fraction;
    const int commas = int(t.count(QLatin1Char(',')));
    const int dots = int(t.count(QLatin1Char('.')));
    if (commas > 1)
        return fail();
    if (commas == 1) {
        const int c = int(t.indexOf(QLatin1Char(',')));
        whole = t.left(c);
        fraction = t.mid(c + 1);
        if (dots > 0) {
            // Thousands dots must group by three: "1.234,5" yes, "12.34,5" no.
            const QStringList groups = whole.split(QLatin1Char('.'));
            for (int i = 1; i < groups.size(); ++i)
                if (groups[i].size() != 3)
                    return fail();
            if (groups[0].isEmpty())
                return fail();
            whole.remove(QLatin1Char('.'));
        }
    } else if (dots == 1) {
        const int d = int(t.indexOf(QLatin1Char('.')));
        whole = t.left(d);
        fraction = t.mid(d + 1);
    } else if (dots > 1) {
        const QStringList groups = t.split(QLatin1Char('.'));
        for (int i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return fail();
        whole = t;
        whole.remove(QLatin1Char('.'));
    } else {
        whole = t;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return fail();
    for (QChar c : whole + fraction)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fail();
    if (whole.size() > 14)
        return fail();
    __int128 raw = 0;
    for (QChar c : whole)
        raw = raw * 10 + (c.unicode() - '0');
    raw *= Scale;
    // Up to four decimals exactly; further digits round half to even.
    __int128 frac = 0;
    __int128 fracScale = 1;
    for (QChar c : fraction) {
        frac = frac * 10 + (c.unicode() - '0');
        fracScale *= 10;
        if (fracScale > __int128(1000000000000000000LL))
            return fail();
    }
    raw += divRoundHalfEven(frac * Scale, fracScale);
    if (ok)
        *ok = true;
    return fromRaw(int64_t(negative ? -raw : raw));
}

Money Money::times(double factor) const
{
    // Quantities hold at most four decimals: as fixed point the product is exact before the
    // one rounding.
    return times(fromDouble(factor));
}

Money Money::times(Money factor) const
{
    return fromRaw(divRoundHalfEven(__int128(m_raw) * factor.m_raw, Scale));
}

Money Money::mulDiv(int64_t numerator, int64_t denominator) const
{
    return fromRaw(divRoundHalfEven(__int128(m_raw) * numerator, denominator));
}

static QString groupThousands(QString digits)
{
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

QString Money::toDisplay() const
{
    const int64_t cents = divRoundHalfEven(m_raw, 100);
    const bool negative = cents < 0;
    const uint64_t a = negative ? uint64_t(-cents) : uint64_t(cents);
    QString s = groupThousands(QString::number(a / 100)) + QLatin1Char(',') +
                QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + s : s;
}

QString Money::toPlain() const
{
    const bool negative = m_raw < 0;
    const uint64_t a = negative ? uint64_t(-m_raw) : uint64_t(m_raw);
    QString s = QString::number(a / Scale);
    uint64_t frac = a % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char(',') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

} // namespace zozir
