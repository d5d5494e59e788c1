#include "data/Money.h"
#include "TestText.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace zozir;
using namespace zozir::test;

TEST(Money, ParsesTypedAndReportedAmounts)
{
    struct Case
    {
        const char *text;
        bool ok;
        int64_t raw;
    };
    const Case cases[] = {
        {"12,5", true, 125000},
        {"12.5", true, 125000},
        {"1.234,56", true, 12345600},
        {"1.234.567", true, 12345670000},
        {"1.234,5 TL", true, 12345000},
        {" 7 ", true, 70000},
        {"-3,25", true, -32500},
        {"0,00005", true, 0},
        {"0,00015", true, 2},
        {"0,00025", true, 2},
        {"0,12345", true, 1234},
        {",5", true, 5000},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"12.34,5", false, 0},
        {"1.2.3", false, 0},
        {"12a", false, 0},
        {"TL", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        const Money m = Money::parse(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(m.raw(), c.raw);
        }
    }
}

TEST(Money, RoundsHalvesToEven)
{
    struct Case
    {
        int64_t n, d, expected;
    };
    const Case cases[] = {{5, 2, 2},   {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4}, {1, 3, 0},  {2, 3, 1},
                          {-2, 3, -1}, {25, 10, 2}, {35, 10, 4}, {26, 10, 3}, {5, -2, -2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.d);
        EXPECT_EQ(divRoundHalfEven(c.n, c.d), c.expected);
    }
    // 0.0001 × 0.5 = 0.00005: exactly half a unit, goes to the even 0.
    EXPECT_EQ(Money::fromRaw(1).times(Money::fromRaw(5000)).raw(), 0);
    EXPECT_EQ(Money::fromRaw(3).times(Money::fromRaw(5000)).raw(), 2);
    // 850 × 0.95 stays exact in fixed point.
    EXPECT_EQ(Money::lira(850).mulDiv(95, 100), Money::parse(QStringLiteral("807,5")));
    // Quantity × price: 3 × 12,3456 and 1.5 × 0,0001 (half of 0.0003 -> 0.0002).
    EXPECT_EQ(Money::parse(QStringLiteral("12,3456")).times(3.0).raw(), 370368);
    EXPECT_EQ(Money::fromRaw(3).times(0.5).raw(), 2);
}

TEST(Money, ReadsStoredDoublesWithoutDrift)
{
    // Floating-point columns give back 0.1 + 0.2 = 0.30000000000000004 and similar.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    EXPECT_EQ(Money::fromDouble(12.345).raw(), 123450);
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1.250,75"))).raw(), 12507500);
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::lira(100));
}

TEST(Money, EveryAmountInRangeReadsBackAsWritten)
{
    // Stored in REAL columns and read back: no ten-thousandth gained or lost, up to the top of
    // the range, where scaling the double by 10000 used to round to a neighbour.
    std::vector<int64_t> raws = {
        Money::MaxRaw, Money::MaxRaw - 1, 999'999'999'999'995, 123'456'789'012'345, 1, 5, 50000, 0};
    std::mt19937_64 random(20261215);
    for (int64_t top = 10; top <= Money::MaxRaw; top *= 10)
        for (int i = 0; i < 2000; ++i)
            raws.push_back(int64_t(random() % uint64_t(top)));
    for (int64_t raw : raws)
        for (int64_t r : {raw, -raw}) {
            ASSERT_EQ(Money::fromDouble(Money::fromRaw(r).toDouble()).raw(), r) << r;
            ASSERT_EQ(Money::fromVariant(QVariant(Money::fromRaw(r).toDouble())).raw(), r) << r;
        }
}

TEST(Money, RefusesToLeaveItsRangeInsteadOfWrapping)
{
    const Money top = Money::fromRaw(Money::MaxRaw);
    EXPECT_THROW(top + Money::fromRaw(1), AmountOutOfRange);
    EXPECT_THROW(-top - Money::fromRaw(1), AmountOutOfRange);
    EXPECT_THROW(Money::lira(850).times(3'000'000'000.0), AmountOutOfRange);
    EXPECT_THROW(Money::lira(99'999'999'999).times(Money::lira(2)), AmountOutOfRange);
    EXPECT_THROW(Money::lira(99'999'999'999).mulDiv(3, 1), AmountOutOfRange);
    EXPECT_THROW(Money::lira(100'000'000'000), AmountOutOfRange);
    Money sum = top;
    EXPECT_THROW(sum += top, AmountOutOfRange);
    EXPECT_EQ(sum, top); // unchanged after the refusal
    // A stored amount beyond the range (written by another tool, or by the overflow of an older
    // version) is refused, never read as a neighbouring value.
    EXPECT_THROW(Money::fromDouble(178'364'151'952'109.9549), AmountOutOfRange);
    EXPECT_THROW(Money::fromVariant(QVariant(-1e15)), AmountOutOfRange);
    EXPECT_THROW(Money::fromVariant(QVariant(qlonglong(1'000'000'000'000'000))), AmountOutOfRange);
    // Typed: beyond the range is no amount; a list cell still shows the stored number.
    bool ok = true;
    Money::parse(QStringLiteral("100.000.000.000"), &ok);
    EXPECT_FALSE(ok);
    Money::parse(QStringLiteral("99.999.999.999,9999"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s(Money::displayOf(QVariant(2.5e13))), "25000000000000.00");
    EXPECT_EQ(s(Money::displayOf(QVariant(1234.5))), "1.234,50");
    EXPECT_EQ(s(Money::displayOf(QVariant())), "");
}

TEST(Money, ShowsTurkishFormats)
{
    EXPECT_EQ(s(Money::parse(QStringLiteral("1234,5")).toDisplay()), "1.234,50");
    EXPECT_EQ(s(Money::parse(QStringLiteral("-1234567,891")).toDisplay()), "-1.234.567,89");
    EXPECT_EQ(s(Money::parse(QStringLiteral("0,005")).toDisplay()), "0,00"); // half to even
    EXPECT_EQ(s(Money::parse(QStringLiteral("0,015")).toDisplay()), "0,02");
    EXPECT_EQ(s(Money::parse(QStringLiteral("1250,5")).toPlain()), "1250,5");
    EXPECT_EQ(s(Money::lira(-7).toPlain()), "-7");
}
