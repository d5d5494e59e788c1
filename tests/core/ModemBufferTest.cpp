#include "callerid/ModemBuffer.h"
#include "TestText.h"
#include "callerid/CallerNumber.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace zozir;
using namespace zozir::test;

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
