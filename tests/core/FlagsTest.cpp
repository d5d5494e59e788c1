/*
 * Pins how Flags reads stored texts: yes() wants "1" exactly and on() wants "True" in that case,
 * rejecting near misses, while boolean() accepts 1 or "True" but not 0 or a null QVariant.
 */
#include "data/Flags.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace zozir;

TEST(Flags, OnlyTheExactTextsCount)
{
    EXPECT_TRUE(Flags::yes(QStringLiteral("1")));
    for (const char *no : {"0", "", "True", "11", " 1"})
        EXPECT_FALSE(Flags::yes(QString::fromUtf8(no))) << no;
    EXPECT_TRUE(Flags::on(QStringLiteral("True")));
    for (const char *off : {"true", "TRUE", "1", "False", ""})
        EXPECT_FALSE(Flags::on(QString::fromUtf8(off))) << off;
    EXPECT_TRUE(Flags::boolean(1));
    EXPECT_TRUE(Flags::boolean(QStringLiteral("True")));
    EXPECT_FALSE(Flags::boolean(0));
    EXPECT_FALSE(Flags::boolean(QVariant()));
}
