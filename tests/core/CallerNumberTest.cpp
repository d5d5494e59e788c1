#include "callerid/CallerNumber.h"
#include "callerid/CallerIdHost.h"
#include "callerid/ModemBuffer.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace zozir;

namespace {
std::string s(const QString &q)
{
    return q.toStdString();
}
} // namespace

TEST(CallerNumber, PathRules)
{
    struct Case
    {
        const char *raw;
        const char *modem;  // the value of the NMBR line
        const char *single; // microphone decoder
        const char *multi;  // multi-line box, socket feed, offline file
        const char *reported;
    };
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
        SCOPED_TRACE(c.raw);
        const QString raw = QString::fromUtf8(c.raw);
        EXPECT_EQ(s(CallerNumber::modemNumber(raw)), c.modem);
        EXPECT_EQ(s(CallerNumber::singleLine(raw)), c.single);
        EXPECT_EQ(s(CallerNumber::multiLine(raw)), c.multi);
        EXPECT_EQ(s(CallerNumber::reported(raw)), c.reported);
    }
    EXPECT_EQ(s(CallerNumber::DigitsOnly(QStringLiteral("a1-2 3x4(5)"))), "12345");
}

TEST(CallerNumber, DeviceDateTimeText)
{
    const QDate today(2026, 12, 15);
    struct Case
    {
        const char *text;
        bool ok;
        QDate date;
        const char *time;
    };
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

TEST(ModemBuffer, WaitsForNmbrThenTakesItsLine)
{
    ModemBuffer b;
    b.append(QStringLiteral("\r\nOK\r\n\r\nRING\r\n\r\nDATE = 1214\r\nTIME = 0905\r\n"));
    EXPECT_FALSE(b.hasNumber());
    EXPECT_FALSE(b.take().has_value());
    EXPECT_FALSE(b.text().isEmpty()); // keeps accumulating
    b.append(QStringLiteral("NMBR = 0532"));
    EXPECT_TRUE(b.hasNumber());
    EXPECT_FALSE(b.numberComplete()); // the rest of the number is on its way
    b.append(QStringLiteral("1234567\r\n"));
    EXPECT_TRUE(b.numberComplete());
    const auto piece = b.take();
    ASSERT_TRUE(piece.has_value());
    EXPECT_EQ(s(CallerNumber::modemNumber(*piece)), "05321234567");
    EXPECT_TRUE(b.text().isEmpty());

    struct Case
    {
        const char *block, *number;
    };
    const Case cases[] = {
        {"NMBR = P\r\n", "P"},
        {"NMBR = O\r\n", "P"},
        {"NMBR = 1234\r\nNAME = 5678\r\n", "P"}, // the next line's digits are not the number
        {"NMBR=05321234567\r\n", "05321234567"},
        {"NMBR = +905321234567\r\n", "05321234567"},
        {"xxNMBR = 3216549\r\nRING", "3216549"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        ModemBuffer m;
        m.append(QString::fromUtf8(c.block));
        EXPECT_EQ(s(CallerNumber::modemNumber(m.take().value())), c.number);
    }
}

TEST(ModemBuffer, NumberAfterTheEqualsSignWhateverTheSpacing)
{
    const char *const spellings[] = {"NMBR = ", "NMBR=", "NMBR =", "NMBR= ", "NMBR  =  "};
    const char *const lineEnds[] = {"\r\n", "\n", "\r"};
    struct Value
    {
        const char *sent, *number;
    };
    const Value values[] = {
        {"05321234567", "05321234567"},
        {"905321234567", "05321234567"},
        {"00905321234567", "05321234567"}, // longer than the old fixed cut
        {"3216549", "3216549"},
        {"P", "P"},
        {"O", "P"},
    };
    for (const char *spelling : spellings)
        for (const char *eol : lineEnds)
            for (const Value &v : values) {
                const QString block = QStringLiteral("\r\nRING\r\n\r\nDATE = 1215") + eol +
                                      QStringLiteral("TIME = 1030") + eol + spelling + v.sent +
                                      eol + QStringLiteral("NAME = 5551234") + eol;
                SCOPED_TRACE(s(QString(block)
                                   .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                   .replace(QLatin1Char('\n'), QLatin1String("\\n"))));
                ModemBuffer b;
                // Serial data arrives in pieces: one character at a time is the hardest case.
                std::optional<QString> value;
                for (QChar c : block) {
                    b.append(QString(c));
                    if (!value && b.numberComplete())
                        value = b.take();
                }
                ASSERT_TRUE(value.has_value());
                EXPECT_EQ(s(CallerNumber::modemNumber(*value)), v.number);
                EXPECT_FALSE(b.hasNumber());
            }
}

TEST(ModemBuffer, LineNoiseStaysBounded)
{
    ModemBuffer b;
    // A day of noise on the line: digits, line ends, pieces of the word, never "NMBR".
    const QString noise = QStringLiteral("\r\nRING 0532 NMB\x7f=12\r\nNM BR\n\xff");
    qsizetype largest = 0;
    for (int i = 0; i < 20000; ++i) {
        b.append(noise);
        largest = std::max(largest, b.text().size());
    }
    EXPECT_LE(largest, ModemBuffer::Limit);
    EXPECT_FALSE(b.hasNumber());
    // A number line that never ends does not grow it either.
    b.append(QStringLiteral("NMBR = 0532"));
    for (int i = 0; i < 20000; ++i) {
        b.append(QStringLiteral("1234567 "));
        largest = std::max(largest, b.text().size());
    }
    EXPECT_LE(largest, ModemBuffer::Limit);
    b.clear();

    // The call after the noise is read, even when the word itself is split between reads.
    for (int i = 0; i < 1000; ++i)
        b.append(noise);
    b.append(QStringLiteral("\r\nDATE = 1215\r\nTIME = 1030\r\nNM"));
    EXPECT_FALSE(b.hasNumber());
    b.append(QStringLiteral("BR = 05321234567\r\nNAME = FATMA\r\n"));
    ASSERT_TRUE(b.numberComplete());
    EXPECT_EQ(s(CallerNumber::modemNumber(b.take().value())), "05321234567");
}

TEST(CallerPaths, EachKindBecomesOneCallInput)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 30));
    using K = DeviceCall::Kind;
    const auto modem =
        CallerIdHost::toInput({K::Modem, QStringLiteral("= 05321234567\r\n"), {}, {}}, now);
    EXPECT_EQ(s(modem.number), "05321234567");
    EXPECT_EQ(s(modem.kayit), "1");
    EXPECT_FALSE(modem.withOrdinal);
    EXPECT_EQ(s(modem.time), "10:30");

    const auto single =
        CallerIdHost::toInput({K::SingleLine, QStringLiteral("02161234567"), {}, {}}, now);
    EXPECT_EQ(s(single.number), "02161234567");
    EXPECT_EQ(s(single.kayit), "");
    EXPECT_FALSE(single.withOrdinal);

    bool dateOk = false;
    const auto multi = CallerIdHost::toInput({K::MultiLine, QStringLiteral("902161234567"),
                                              QStringLiteral("2"), QStringLiteral("12/14 09:05")},
                                             now, &dateOk);
    EXPECT_TRUE(dateOk);
    EXPECT_EQ(s(multi.number), "1234567");
    EXPECT_EQ(multi.date, QDate(2026, 12, 14));
    EXPECT_EQ(s(multi.time), "09:05");
    EXPECT_TRUE(multi.withOrdinal);

    // A live call with an unreadable device time is still a call, at the present moment.
    const auto broken = CallerIdHost::toInput(
        {K::MultiLine, QStringLiteral("05321234567"), {}, QStringLiteral("??")}, now, &dateOk);
    EXPECT_FALSE(dateOk);
    EXPECT_EQ(broken.date, now.date());
    EXPECT_EQ(s(broken.time), "10:30");
}
