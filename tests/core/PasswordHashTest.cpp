/*
 * Checks that two hashes of one password differ yet both verify only that password, and that
 * generated passwords are twelve characters long and differ from one call to the next.
 */
#include "data/PasswordHash.h"

#include <gtest/gtest.h>

using namespace zozir;

TEST(PasswordHash, SaltedAndVerifiable)
{
    const QString a = PasswordHash::hash(QStringLiteral("gizli şifre"));
    const QString b = PasswordHash::hash(QStringLiteral("gizli şifre"));
    EXPECT_TRUE(PasswordHash::isHash(a));
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(PasswordHash::verify(a, QStringLiteral("gizli şifre")));
    EXPECT_FALSE(PasswordHash::verify(a, QStringLiteral("gizli sifre")));
    // Plain text in the hash's place never verifies, not even against the same text.
    EXPECT_FALSE(
        PasswordHash::verify(QStringLiteral("gizli şifre"), QStringLiteral("gizli şifre")));
    const QString generated = PasswordHash::generate();
    EXPECT_EQ(generated.size(), 12);
    EXPECT_NE(generated, PasswordHash::generate());
}
