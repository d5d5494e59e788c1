/*
 * Checks DateText's writers for the dotted day-month-year form, the zero-padded time, and the ISO
 * date and date-time forms. It also covers strict parsing of the dotted form, dateOf on either
 * stored form, and the range isoDay gives for one day.
 */
#include "data/DateText.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

TEST(DateText, WritesAndReadsBothForms)
{
    const QDate d(2026, 12, 14);
    EXPECT_EQ(s(DateText::shortDate(d)), "14.12.2026");
    EXPECT_EQ(s(DateText::timeText(QTime(9, 5))), "09:05");
    EXPECT_EQ(s(DateText::isoDate(d)), "2026-12-14");
    EXPECT_EQ(s(DateText::isoDateTime(QDateTime(d, QTime(9, 5, 7)))), "2026-12-14 09:05:07");
    EXPECT_EQ(DateText::parseShortDate(QStringLiteral("14.12.2026")), d);
    // A one-digit day is refused, and so is a day past the month's end.
    EXPECT_FALSE(DateText::parseShortDate(QStringLiteral("4.12.2026")).isValid());
    EXPECT_FALSE(DateText::parseShortDate(QStringLiteral("31.02.2026")).isValid());
    EXPECT_EQ(DateText::dateOf(QStringLiteral("2026-12-14 09:05:00")), d);
    EXPECT_EQ(DateText::dateOf(QStringLiteral("14.12.2026")), d);
    // The range ends at the next day's start, which here falls in the next year.
    const auto range = DateText::isoDay(QDate(2026, 12, 31));
    EXPECT_EQ(s(range.from), "2026-12-31");
    EXPECT_EQ(s(range.to), "2027-01-01");
}
