/*
 * Tests Session's login, rights and the bookkeeping done at login, using users that
 * SessionTest::addUser puts straight into kullanicilar. Login is tried with names and passwords
 * that contain quotes and SQL text. A password stored in clear text is expected to be replaced by
 * a hash at its first successful login. Rights come from the loaded user row and change only on
 * reload(), and each login must put subscriber row 0 back to its fixed values. The last test uses
 * the WindowServicesTest fixture to check CallList::latestMatchedCall and
 * Session::firstAdministrator against rows it inserts.
 */
#include "shell/Session.h"
#include "SessionFixture.h"
#include "WindowServicesFixture.h"
#include "callerid/CallList.h"
#include "data/PasswordHash.h"
#include "shell/Rights.h"

#include <type_traits>

using namespace zozir;
using namespace zozir::test;

TEST_F(SessionTest, LoginChecksNameAndPasswordBound)
{
    // An apostrophe in the name and quotes plus SQL text in the password, stored hashed, with only
    // the ayarlar right.
    addUser(QStringLiteral("O'Neil"), PasswordHash::hash(QStringLiteral("a'b\" OR 1=1 --")),
            {QStringLiteral("ayarlar")});
    addUser(QStringLiteral("kasa"), PasswordHash::hash(QStringLiteral("1234")));
    Session s(dm);
    struct Case
    {
        const char *name, *password;
        bool ok;
    };
    // Only an exact name with its exact password succeeds; a prefix of the password, a name typed
    // as an injection, a different letter case, an empty password and empty fields all fail.
    const Case cases[] = {
        {"O'Neil", "a'b\" OR 1=1 --", true},
        {"O'Neil", "a'b", false},
        {"' OR '1'='1", "' OR '1'='1", false},
        {"kasa", "1234", true},
        {"KASA", "1234", false},
        {"kasa", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.login(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.ok);
    }
    // Logs in again so the checks below follow a successful O'Neil login, not the last failed
    // case.
    ASSERT_TRUE(s.login(QStringLiteral("O'Neil"), QStringLiteral("a'b\" OR 1=1 --")));
    EXPECT_EQ(s.loginName(), QStringLiteral("O'Neil"));
    // Only ayarlar was granted: Settings is allowed, Users is not.
    EXPECT_TRUE(s.can(Right::Settings));
    EXPECT_FALSE(s.can(Right::Users));
    // Not a right: a check can only name a Right, and the column is none of theirs.
    static_assert(!std::is_invocable_v<decltype(&Session::can), const Session &, QString>);
    // The password column is not among the columns Rights treats as rights.
    EXPECT_FALSE(Rights::isRight(QStringLiteral("sifre")));
}

TEST_F(SessionTest, ClearTextPasswordIsAcceptedOnceAndHashed)
{
    addUser(QStringLiteral("eski"), QStringLiteral("parola'1"));
    Session s(dm);
    // A wrong password leaves the clear-text value untouched.
    EXPECT_FALSE(s.login(QStringLiteral("eski"), QStringLiteral("yanlış")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString(),
              QStringLiteral("parola'1"));
    // The right clear password logs in, and the stored value is then a hash.
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    const QString stored = scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    // Logging in against the hash that replaced the clear value still works.
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    // The hash itself typed as a password does not log in.
    EXPECT_FALSE(s.login(QStringLiteral("eski"), stored));
}

TEST_F(SessionTest, FirstAdministratorGetsEveryRight)
{
    // On an empty kullanicilar table hasUsers() is false, before and until the first administrator
    // is made.
    Session s(dm);
    EXPECT_FALSE(s.hasUsers());
    s.createFirstAdministrator(QStringLiteral("yönetici"), QStringLiteral("gizli"));
    EXPECT_TRUE(s.hasUsers());
    ASSERT_TRUE(s.login(QStringLiteral("yönetici"), QStringLiteral("gizli")));
    // Every entry of Rights::all() must be granted; a failure names the column.
    for (const RightEntry &r : Rights::all())
        EXPECT_TRUE(s.can(r.right)) << r.column.toStdString();
    EXPECT_TRUE(
        PasswordHash::isHash(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString()));
}

TEST_F(SessionTest, RightsAreReadAsTheyStandAfterAReload)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")),
            {QStringLiteral("ayarlar")});
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    // Changed behind the session's back, so the session still holds the old row.
    exec(QStringLiteral("UPDATE kullanicilar SET ayarlar = '0', kasa_ana = '1'"));
    EXPECT_TRUE(s.can(Right::Settings)); // the loaded row holds until it is reloaded
    s.reload();
    EXPECT_FALSE(s.can(Right::Settings));
    EXPECT_TRUE(s.can(Right::Cash));
    // Only "1" grants.
    exec(QStringLiteral("UPDATE kullanicilar SET kasa_ana = 'True'"));
    // "True" is not "1", so Cash is withdrawn after the reload.
    s.reload();
    EXPECT_FALSE(s.can(Right::Cash));
}

TEST_F(SessionTest, LoginEnsuresThePseudoSubscriber)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    // Row abone_no = 0 exists after the first login with the fixed name.
    auto row = rows(QStringLiteral("SELECT adi, grup, aktif FROM abone WHERE abone_no = 0"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    // A changed row 0 is put right at the next login.
    exec(QStringLiteral(
        "UPDATE abone SET adi = 'X', aktif = '1', cep_tel = '05321234567' WHERE abone_no = 0"));
    // The second login restores the name, aktif "0" and an empty cep_tel.
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    row = rows(QStringLiteral("SELECT adi, aktif, cep_tel FROM abone WHERE abone_no = 0"));
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("0"));
    EXPECT_EQ(row[0].value(2).toString(), QString());
}

TEST_F(WindowServicesTest, LatestMatchedCallAndFirstAdministrator)
{
    CallList calls(dm);
    // An empty table gives 0.
    EXPECT_EQ(calls.latestMatchedCall(), 0);
    exec(s("INSERT INTO arayanlar (Kimlik, tel, zaman, abone_no) VALUES (1, '1', '14.12.2026', "
           "'7'), (2, '2', '15.12.2026', '5'), (3, '3', '15.12.2026', '0')"));
    // Rows 1 and 2 have a subscriber and row 3 has abone_no 0; of rows 1 and 2, row 2 carries the
    // later day, so its Kimlik 2 is returned.
    EXPECT_EQ(calls.latestMatchedCall(), 2);

    Session session(dm);
    // No users: an empty name.
    EXPECT_EQ(session.firstAdministrator(), QString());
    exec(s("INSERT INTO kullanicilar (sira_no, kullanici_adi, yetki) VALUES (3, 'veli', '1'), "
           "(1, 'ali', '0'), (2, 'ayse', '1')"));
    // veli and ayse have yetki "1" and ali does not; ayse has the lower sira_no (2 against 3), so
    // she is returned.
    EXPECT_EQ(session.firstAdministrator(), s("ayse"));
}
