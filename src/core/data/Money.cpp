/*
 * Implements the four-decimal fixed-point amount: reading from doubles, database values and typed
 * text, multiplying with a single half-to-even rounding, and formatting for display and plain
 * text. Intermediate results are computed in 128-bit integers and narrowed only through checked,
 * so overflow raises AmountOutOfRange instead of wrapping. divRoundHalfEven is the one rounding
 * shared by multiplication, extra parsed decimals and the two-decimal display.
 */
#include "Money.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zozir {

AmountOutOfRange::AmountOutOfRange()
    : DbError(QStringLiteral("Tutar çok büyük: bir tutar en fazla 99.999.999.999,99 TL olabilir. "
                             "İşlem yapılmadı."))
{
}

__int128 divRoundHalfEven(__int128 n, __int128 d)
{
    // Flipping both signs keeps the quotient and makes the divisor positive, so the floor step
    // below has to handle only a negative remainder.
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
    // Twice the remainder is compared with the divisor. Above half rounds up; exactly half rounds
    // up only when that makes the quotient even. For example, 25/10 gives 2 and 35/10 gives 4. For
    // −25/10 the floor step gives q=−3, r=5, and since −3 is odd the result is −2.
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q & 1) != 0))
        q += 1;
    return q;
}

Money Money::fromDouble(double value)
{
    // NaN and infinities read as zero instead of throwing.
    if (!std::isfinite(value))
        return {};
    // The check comes before the text conversion, which caps the whole part at eleven digits, so
    // raw cannot overflow int64 below.
    if (std::fabs(value) >= 1e11)
        throw AmountOutOfRange();
    // A stored 12.345 is 12.3449999...; scaling it by 10000 in doubles adds a rounding of its
    // own, which for large amounts lands on the wrong ten-thousandth. The shortest decimal
    // text that reads back as the same double is the amount that was written (in range it
    // has at most fifteen significant digits), so that text is rounded, exactly, to four
    // decimals.
    char text[400];
    // Fixed format without a precision gives the shortest text that reads back as the same double:
    // 12.345 becomes "12.345".
    const auto r =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    if (r.ec != std::errc())
        return {};
    const std::string_view digits(text, size_t(r.ptr - text));
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    int64_t raw = 0;
    // The whole digits and the first four fraction digits, padded with zeros, form raw: "12.345"
    // gives 123450.
    for (char c : whole)
        raw = raw * 10 + (c - '0');
    for (size_t i = 0; i < 4; ++i)
        raw = raw * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 4) {
        const std::string_view rest = fraction.substr(4);
        // Digits past the fourth decimal round up if the first one is above 5, or is 5 followed by
        // any nonzero digit. An exact half goes to even: "0.00005" stays 0, while "0.00015"
        // becomes raw 2.
        const bool aboveHalf =
            rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != rest.npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && (raw & 1) != 0))
            ++raw;
    }
    // The magnitude is rounded and then the sign applied, so rounding is symmetric. checked still
    // throws for a value such as 99999999999.99999, whose rounded raw reaches 1e15.
    return checked(value < 0 ? -raw : raw);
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
        // Integer values count as whole lira; lira throws beyond the range.
        return lira(value.toLongLong());
    default: {
        bool ok = false;
        // Any other type, strings included, goes through parse; unreadable text gives zero, not an
        // error.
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
    // "TL" is cut before the blanks are removed, so "1.234,50 TL" is read.
    if (t.endsWith(QLatin1String("TL"), Qt::CaseInsensitive))
        t.chop(2);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    if (t.isEmpty())
        return fail();
    bool negative = false;
    // Only one sign is taken off; a second one, as in "--5", fails the digit check later.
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
    // With a comma, the comma is the decimal mark and dots may appear only as thousands separators
    // to its left.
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
            // A leading dot, as in ".123,4", leaves an empty first group and is refused.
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
    // This catches a lone "," or "." left after the sign.
    if (whole.isEmpty() && fraction.isEmpty())
        return fail();
    for (QChar c : whole + fraction)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fail();
    // The whole part is limited to 18 digits so the products stay within 128 bits; the real range
    // is checked against MaxRaw below.
    if (whole.size() > 18)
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
        // At most eighteen fraction digits are allowed, so frac × Scale cannot overflow.
        if (fracScale > __int128(1000000000000000000LL))
            return fail();
    }
    // For example ",12345": 12345 × 10000 / 100000 is 1234.5, which rounds to even 1234, that is
    // 0,1234.
    raw += divRoundHalfEven(frac * Scale, fracScale);
    // Out-of-range text makes parse fail through ok instead of throwing.
    if (raw > MaxRaw)
        return fail();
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
    // For example 2,5 × 3,3333: 25000 × 33333 / 10000 is 83332.5, which rounds to even 83332, that
    // is 8,3332.
    return checked(divRoundHalfEven(__int128(m_raw) * factor.m_raw, Scale));
}

Money Money::mulDiv(int64_t numerator, int64_t denominator) const
{
    // For example 18% of 100 TL: 1000000 × 18 / 100 gives raw 180000.
    return checked(divRoundHalfEven(__int128(m_raw) * numerator, denominator));
}

static QString groupThousands(QString digits)
{
    // Dots are inserted from the right every three digits: "1234567" becomes "1.234.567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

QString Money::toDisplay() const
{
    // The amount is rounded to cents first, halves to even: raw 50 (0,0050) shows "0,00", and raw
    // 150 shows "0,02". A tiny negative amount that rounds to 0 cents shows with no minus.
    const int64_t cents = divRoundHalfEven(m_raw, 100);
    const bool negative = cents < 0;
    const uint64_t a = negative ? uint64_t(-cents) : uint64_t(cents);
    QString s = groupThousands(QString::number(a / 100)) + QLatin1Char(',') +
                QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + s : s;
}

QString Money::displayOf(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    try {
        return fromVariant(stored).toDisplay();
    } catch (const AmountOutOfRange &) {
        // A stored value beyond the range is shown with two decimals, a decimal point and no
        // grouping.
        return QString::number(stored.toDouble(), 'f', 2);
    }
}

QString Money::toPlain() const
{
    const bool negative = m_raw < 0;
    const uint64_t a = negative ? uint64_t(-m_raw) : uint64_t(m_raw);
    QString s = QString::number(a / Scale);
    // Trailing zeros of the fraction are trimmed: raw 12345000 gives "1234,5", and a whole amount
    // has no comma.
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
