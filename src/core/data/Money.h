#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace zozir {

// Four-decimal fixed-point amount (ten-thousandths of a lira). Every product or quotient is
// rounded to four decimals, halves to even, so sums never drift the way doubles do.
class Money
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static Money fromDouble(double value);
    static Money fromVariant(const QVariant &value); // NULL and unreadable values are 0
    // Reads a typed or reported amount: decimal comma (Turkish) or a single decimal point,
    // thousands dots, blanks and a trailing "TL". Sets ok to false for anything else.
    static Money parse(const QString &text, bool *ok = nullptr);
    static constexpr Money lira(int64_t whole) { return fromRaw(whole * Scale); }

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    QVariant toVariant() const { return toDouble(); }
    constexpr bool isZero() const { return m_raw == 0; }

    // "1.234,50": thousands dots, decimal comma, two decimals (lists and prints).
    QString toDisplay() const;
    // "1234,5": shortest Turkish decimal form without thousands separators.
    QString toPlain() const;

    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money operator-() const { return fromRaw(-m_raw); }
    Money &operator+=(Money o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    // Multiplication by a quantity or factor, rounded to four decimals, halves to even.
    Money times(double factor) const;
    Money times(Money factor) const; // both fixed point: exact before the one rounding
    // this × numerator / denominator with one rounding at the end (percentages).
    Money mulDiv(int64_t numerator, int64_t denominator) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    int64_t m_raw = 0;
};

// Integer division of a 128-bit value rounding halves to even.
int64_t divRoundHalfEven(__int128 numerator, __int128 denominator);

} // namespace zozir
