/*
 * Table-driven checks of the CallerNumber helpers. Each raw caller text goes through four
 * normalisers, one per input path plus the reported form, and every result is compared with its
 * column. Device date-and-time texts are then parsed against a reference day, which supplies the
 * missing year. Last, a typed number picks the phone column and stored value for a new subscriber.
 */
#include "callerid/CallerNumber.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

TEST(CallerNumber, PathRules)
{
    // One row per raw input: the expected output of each path side by side, so a single row shows
    // how the paths differ for the same text.
    struct Case
    {
        const char *raw;
        const char *modem;  // the value of the NMBR line
        const char *single; // microphone decoder
        const char *multi;  // multi-line box, socket feed, offline file
        const char *reported;
    };
    // Traced: "+90 532 123 45 67" keeps the digits "905321234567" (12 of them), and its last 11
    // give "05321234567". Only the multi-line path cuts "02161234567" to "1234567". "1234" becomes
    // "P" on the modem path alone. Empty, "P" and "O" all report as an empty string.
    const Case cases[] = {
        {"05321234567", "05321234567", "05321234567", "05321234567", "05321234567"},
        {"0532 123 45 67", "05321234567", "05321234567", "05321234567", "05321234567"},
        {"02161234567", "02161234567", "02161234567", "1234567", "02161234567"},
        {"1234567", "1234567", "1234567", "1234567", "1234567"},
        // Country code in front, in every spelling: cut to the last 11 digits everywhere.
        {"905321234567", "05321234567", "05321234567", "05321234567", "05321234567"},
        {"+90 532 123 45 67", "05321234567", "05321234567", "05321234567", "05321234567"},
        {"00905321234567", "05321234567", "05321234567", "05321234567", "05321234567"},
        {"902161234567", "02161234567", "02161234567", "1234567", "02161234567"},
        // Withheld.
        {"P", "P", "P", "P", ""},
        {"", "P", "P", "P", ""},
        {"1234", "P", "1234", "1234", "1234"},
        {"12345", "12345", "12345", "12345", "12345"},
        {"O", "P", "P", "P", ""},
    };
    for (const Case &c : cases) {
        // Labels any failure with the raw text, so the failing row can be found in the table.
        SCOPED_TRACE(c.raw);
        const QString raw = QString::fromUtf8(c.raw);
        EXPECT_EQ(s(CallerNumber::modemNumber(raw)), c.modem);
        EXPECT_EQ(s(CallerNumber::singleLine(raw)), c.single);
        EXPECT_EQ(s(CallerNumber::multiLine(raw)), c.multi);
        EXPECT_EQ(s(CallerNumber::reported(raw)), c.reported);
    }
    // Every non-digit is dropped, including letters and brackets, and the digits keep their order.
    EXPECT_EQ(s(CallerNumber::DigitsOnly(QStringLiteral("a1-2 3x4(5)"))), "12345");
}

TEST(CallerNumber, DeviceDateTimeText)
{
    // Reference day. The parser takes the year from it, because the device text carries only month
    // and day.
    const QDate today(2026, 12, 15);
    struct Case
    {
        const char *text;
        bool ok;
        QDate date;
        const char *time;
    };
    // '/', '-' and '.' all separate month and day. The hour needs two digits ("9:05" is refused).
    // Month 13, 30 February, hour 24 and a '-' inside the time are refused. A date one day past
    // the reference stays in the same year.
    const Case cases[] = {
        {"12/14 09:05", true, QDate(2026, 12, 14), "09:05"},
        {"12-15 23:59", true, QDate(2026, 12, 15), "23:59"},
        {"12.16 00:01", true, QDate(2026, 12, 16), "00:01"}, // device clock a little ahead
        {"01/02 10:00", true, QDate(2026, 1, 2), "10:00"},
        {"", false, {}, ""},
        {"12/14 9:05", false, {}, ""},
        {"13/14 09:05", false, {}, ""},
        {"02/30 09:05", false, {}, ""},
        {"12/14 24:00", false, {}, ""},
        {"12/14 09-05", false, {}, ""},
        {"ab/cd ef:gh", false, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The result carries ok, date and time. Date and time are compared only when ok is set.
        const auto m = CallerNumber::parseDeviceDateTime(QString::fromUtf8(c.text), today);
        EXPECT_EQ(m.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(m.date, c.date);
            EXPECT_EQ(s(m.time), c.time);
        }
    }
    // Read in January, a December call is last year's.
    const auto m =
        CallerNumber::parseDeviceDateTime(QStringLiteral("12/31 22:10"), QDate(2027, 1, 2));
    // ASSERT rather than EXPECT, so that the date is not read from a failed parse.
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.date, QDate(2026, 12, 31));
    // 29 February of a leap year.
    EXPECT_TRUE(
        CallerNumber::parseDeviceDateTime(QStringLiteral("02/29 08:00"), QDate(2028, 3, 1)).ok);
}

TEST(CallerNumber, NewSubscriberPhoneField)
{
    struct Case
    {
        const char *tel, *column, *value;
    };
    // A number starting "05" goes to cep_tel. Others go to telefon, cut to their leading digits:
    // the 9-digit "321654987" keeps its first 7, "3216549", and the 13-digit "0216123456789" keeps
    // its first 11, "02161234567".
    const Case cases[] = {
        {"05321234567", "cep_tel", "05321234567"},   {"3216549", "telefon", "3216549"},
        {"321654987", "telefon", "3216549"},         {"02161234567", "telefon", "02161234567"},
        {"0216123456789", "telefon", "02161234567"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tel);
        const auto f = CallerNumber::phoneFieldFor(QString::fromUtf8(c.tel));
        EXPECT_EQ(s(f.column), c.column);
        EXPECT_EQ(s(f.value), c.value);
    }
}
