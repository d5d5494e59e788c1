#pragma once

#include "DbError.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace zozir {

// An amount beyond what Money holds. It rises like a failed statement, so the posting around
// it is rolled back and the operator sees the message.
class AmountOutOfRange : public DbError
{
public:
    AmountOutOfRange();
};

// Four-decimal fixed-point amount (ten-thousandths of a lira). Every product or quotient is
// rounded to four decimals, halves to even, so sums never drift the way doubles do.
//
// Range: ±99.999.999.999,9999 TL. Amounts live in REAL columns, and a double keeps fifteen
// significant digits exactly, so every amount in range is read back as it was written.
// Arithmetic that would leave the range throws AmountOutOfRange instead of wrapping.
class Money
{
public:
    static constexpr int64_t Scale = 10000;
    static constexpr int64_t MaxRaw = 999'999'999'999'999; // 99.999.999.999,9999

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    // The four-decimal amount a stored double stands for. Throws AmountOutOfRange beyond the
    // range; NaN and infinities read as 0.
    static Money fromDouble(double value);
    static Money fromVariant(const QVariant &value); // NULL and unreadable values are 0
    // Reads a typed or reported amount: decimal comma (Turkish) or a single decimal point,
    // thousands dots, blanks and a trailing "TL". Sets ok to false for anything else, and for
    // an amount beyond the range.
    static Money parse(const QString &text, bool *ok = nullptr);
    static constexpr Money lira(int64_t whole)
    {
        if (whole > MaxRaw / Scale || whole < -(MaxRaw / Scale))
            throw AmountOutOfRange();
        return fromRaw(whole * Scale);
    }
    static constexpr bool inRange(int64_t raw) { return raw <= MaxRaw && raw >= -MaxRaw; }

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    QVariant toVariant() const { return toDouble(); }
    constexpr bool isZero() const { return m_raw == 0; }

    // "1.234,50": thousands dots, decimal comma, two decimals (lists and prints).
    QString toDisplay() const;
    // "1234,5": shortest Turkish decimal form without thousands separators.
    QString toPlain() const;
    // A stored amount for a list cell: toDisplay(), or for a value beyond the range (written
    // by another tool) the plain number, so a list never fails on one bad row. NULL is empty.
    static QString displayOf(const QVariant &stored);

    Money operator+(Money o) const { return checked(__int128(m_raw) + o.m_raw); }
    Money operator-(Money o) const { return checked(__int128(m_raw) - o.m_raw); }
    Money operator-() const { return fromRaw(-m_raw); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Multiplication by a quantity or factor, rounded to four decimals, halves to even.
    Money times(double factor) const;
    Money times(Money factor) const; // both fixed point: exact before the one rounding
    // this × numerator / denominator with one rounding at the end (percentages).
    Money mulDiv(int64_t numerator, int64_t denominator) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    static Money checked(__int128 raw)
    {
        if (raw > MaxRaw || raw < -MaxRaw)
            throw AmountOutOfRange();
        return fromRaw(int64_t(raw));
    }

    int64_t m_raw = 0;
};

// Integer division of a 128-bit value rounding halves to even. The quotient must fit in 64 bits;
// Money checks its range before narrowing.
__int128 divRoundHalfEven(__int128 numerator, __int128 denominator);

} // namespace zozir
