/*
 * Checks CallerIdHost::toInput, which turns each kind of device report into one CallInput. The
 * modem line loses its "= " prefix and line end and gets kayit "1". The single line keeps its
 * number with an empty kayit. The multi-line report brings its own date, time and receiving line
 * and asks for an ordinal.
 */
#include "callerid/CallerIdHost.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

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
    // The multi-line number keeps only its seven local digits, and "12/14 09:05" takes its year
    // from now, giving 14.12.2026 at 09:05.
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
    // dateOk reports the failed parse, while the call falls back to now's date and time.
    EXPECT_FALSE(dateOk);
    EXPECT_EQ(broken.date, now.date());
    EXPECT_EQ(s(broken.time), "10:30");
}
