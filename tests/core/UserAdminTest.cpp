/*
 * Drives UserAdmin against the fixture's database: adding, editing, listing and deleting users,
 * writing rights, and the guards that keep at least one user able to grant rights and at least one
 * administrator. Helpers add a user, read the stored password and count rows straight from the
 * kullanicilar table, so each test checks what was written, not only what UserAdmin reports.
 * Refusals are checked through the exact texts collected in messages, written as a title and a
 * body split by a bar.
 */
#include "TestDb.h"

#include "data/PasswordHash.h"
#include "data/SnapshotModel.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/UserAdmin.h"

using namespace zozir;
using namespace zozir::test;

namespace {

// Expected text, word for word, when the last holder of the yetki right would lose it.
const QString LastYetki = QStringLiteral("Dikkat|Son Yetki verecek kullanıcı kaldırılamaz.");
const QString LastAdmin =
    QStringLiteral("Uyarı|Kullanıcılardan son yetkili kişiyi silemezsiniz. Öncelikle yeni bir "
                   "yetkili tanımlayın sonra silme işlemini yapın");

// Builds a rights map with each named column set to true; columns not named are absent, not false.
RightsMap grant(std::initializer_list<const char *> columns)
{
    RightsMap m;
    for (const char *c : columns)
        m.insert(QLatin1String(c), true);
    return m;
}

class UserAdminTest : public DbTest
{
protected:
    // Works on the fixture's dm, the same database the helpers below query.
    UserAdmin admin{dm};

    // Fails the test but still returns the id when add gives zero or less, so the caller goes on
    // with it.
    qint64 addUser(const QString &name, const RightsMap &rights = {},
                   const QString &password = QStringLiteral("1234"))
    {
        const qint64 id = admin.add({name, password, rights});
        EXPECT_GT(id, 0) << name.toStdString();
        return id;
    }
    // Reads the sifre column as stored, to compare hashes without going through UserAdmin.
    QString stored(qint64 id)
    {
        return scalar(QStringLiteral("SELECT sifre FROM kullanicilar WHERE sira_no = ?"), {id})
            .toString();
    }
    int userCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt(); }
};

TEST_F(UserAdminTest, NewUserHasNoRightUntilGranted)
{
    const qint64 id = addUser(QStringLiteral("kasiyer"));
    Session session(dm);
    session.assume(QStringLiteral("kasiyer"));
    // Every right column reads back as the text 0 for a new user, and the session, assuming that
    // user, is denied every right.
    for (const RightEntry &r : Rights::all()) {
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT %1 FROM kullanicilar WHERE sira_no = ?").arg(r.column),
                   {id})
                .toString(),
            QStringLiteral("0"))
            << r.column.toStdString();
        EXPECT_FALSE(session.can(r.right)) << r.column.toStdString();
    }

    // Granting the satis and tahsilat columns opens TakeOrder and Collection while Settings stays
    // closed.
    addUser(QStringLiteral("satici"), grant({"satis", "tahsilat"}));
    session.assume(QStringLiteral("satici"));
    EXPECT_TRUE(session.can(Right::TakeOrder));
    EXPECT_TRUE(session.can(Right::Collection));
    EXPECT_FALSE(session.can(Right::Settings));
}

// Names and passwords go through bound values: apostrophes and Turkish letters survive and
// the stored password is a hash that logs in.
TEST_F(UserAdminTest, PasswordIsHashedAndLogsIn)
{
    const QString name = QStringLiteral("Ali'nin Kızı");
    // A password full of quotes; logging in with a wrong one must still fail.
    const QString password = QStringLiteral("şi'fre' OR '1'='1");
    const qint64 id = addUser(name, {}, password);
    EXPECT_TRUE(PasswordHash::isHash(stored(id)));
    EXPECT_NE(stored(id), password);
    EXPECT_TRUE(PasswordHash::verify(stored(id), password));

    Session session(dm);
    EXPECT_FALSE(session.login(name, QStringLiteral("x")));
    EXPECT_TRUE(session.login(name, password));
}

TEST_F(UserAdminTest, EditKeepsOrReplacesPassword)
{
    const qint64 id = addUser(QStringLiteral("depo"), {}, QStringLiteral("eski"));
    const QString before = stored(id);

    // A null password keeps the stored hash unchanged while the name and rights are rewritten.
    ASSERT_TRUE(admin.edit(id, {QStringLiteral("depo'cu"), QString(), grant({"stok"})}));
    EXPECT_EQ(stored(id), before);
    const auto u = admin.user(id);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->name, QStringLiteral("depo'cu"));
    EXPECT_TRUE(u->rights.value(QStringLiteral("stok")));

    // An empty rights map leaves every right as it was; only the new password is hashed in.
    ASSERT_TRUE(admin.edit(id, {QStringLiteral("depo'cu"), QStringLiteral("ye'ni"), {}}));
    EXPECT_TRUE(PasswordHash::verify(stored(id), QStringLiteral("ye'ni")));
    EXPECT_FALSE(PasswordHash::verify(stored(id), QStringLiteral("eski")));
    EXPECT_TRUE(admin.user(id)->rights.value(QStringLiteral("stok"))); // absent rights untouched
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Names that would leave a user unreachable at login are refused before anything is written.
TEST_F(UserAdminTest, UnusableNamesAreRefused)
{
    const qint64 ali = addUser(QStringLiteral("ali"));
    const qint64 veli = addUser(QStringLiteral("veli"));
    // A 26-character name, refused for its length.
    const QString tooLong(26, QLatin1Char('a'));
    // Empty, blank, an existing name, that name with spaces around it, and too long.
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral("ali"),
                                QStringLiteral(" ali "), tooLong}) {
        SCOPED_TRACE(name.toStdString());
        messages.shown.clear();
        EXPECT_EQ(admin.add({name, QStringLiteral("p"), grant({"yetki"})}), -1);
        EXPECT_FALSE(admin.edit(veli, {name, QStringLiteral("p"), grant({"yetki"})}));
        // The add and the edit together show two messages; the first begins with the warning
        // title.
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Uyarı|")));
        // Nothing was written: the count stays at two, and veli keeps his name and still lacks
        // yetki.
        EXPECT_EQ(userCount(), 2);
        EXPECT_EQ(admin.user(veli)->name, QStringLiteral("veli"));
        EXPECT_FALSE(admin.user(veli)->rights.value(QStringLiteral("yetki")));
    }
    // Keeping one's own name is no duplicate.
    EXPECT_TRUE(admin.edit(ali, {QStringLiteral("ali"), QString(), {}}));
}

// Only the right columns are written, whatever the map carries.
TEST_F(UserAdminTest, SetRightsWritesRightColumnsOnly)
{
    const qint64 id = addUser(QStringLiteral("ayse"), grant({"kasa_ana"}));
    const QString hash = stored(id);
    // Keys naming the password and name columns, or carrying SQL text, must be ignored; kasa_ana
    // set to false is a real right and is cleared.
    RightsMap m = grant({"fatura", "sifre", "kullanici_adi"});
    m.insert(QStringLiteral("kasa_ana"), false);
    m.insert(QStringLiteral("sira_no = 0, sifre"), true);
    ASSERT_TRUE(admin.setRights(id, m));
    const auto u = admin.user(id);
    EXPECT_TRUE(u->rights.value(QStringLiteral("fatura")));
    EXPECT_FALSE(u->rights.value(QStringLiteral("kasa_ana")));
    EXPECT_EQ(u->name, QStringLiteral("ayse"));
    EXPECT_EQ(stored(id), hash);
}

TEST_F(UserAdminTest, ListNeverCarriesPasswords)
{
    addUser(QStringLiteral("ali"));
    addUser(QStringLiteral("veli"));
    // list fills the model with one row per user; given a name it keeps only that user's row, here
    // veli's.
    SnapshotModel model;
    admin.list(model);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.column(QStringLiteral("sifre")), -1);
    EXPECT_GE(model.column(QStringLiteral("adi_soyadi")), 0);
    admin.list(model, QStringLiteral("veli"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.value(0, QStringLiteral("kullanici_adi")).toString(), QStringLiteral("veli"));
}

// `yetki` can be cleared unless its holder is the last one.
TEST_F(UserAdminTest, LastYetkiHolderKeepsIt)
{
    const qint64 patron = addUser(QStringLiteral("patron"), grant({"yetki", "ayarlar"}));
    const qint64 kasiyer = addUser(QStringLiteral("kasiyer"));

    // patron is the only yetki holder: the check refuses and shows LastYetki, and setRights and
    // edit refuse the same clear.
    EXPECT_FALSE(admin.allowYetkiClear(patron));
    EXPECT_EQ(messages.shown, QStringList{LastYetki});
    EXPECT_FALSE(admin.setRights(patron, {{QStringLiteral("yetki"), false}}));
    EXPECT_FALSE(admin.edit(
        patron, {QStringLiteral("patron"), QString(), {{QStringLiteral("yetki"), false}}}));
    EXPECT_TRUE(admin.user(patron)->rights.value(QStringLiteral("yetki")));

    messages.shown.clear();
    EXPECT_TRUE(admin.allowYetkiClear(kasiyer));
    EXPECT_TRUE(admin.allowYetkiClear(-1)); // a user being added holds nothing yet
    EXPECT_TRUE(messages.shown.isEmpty());

    // With a second holder either may give it up, but not both.
    ASSERT_TRUE(admin.setRights(kasiyer, grant({"yetki"})));
    // Once kasiyer also holds yetki, patron may drop it; kasiyer is then the last holder and is
    // refused.
    EXPECT_TRUE(admin.allowYetkiClear(patron));
    ASSERT_TRUE(admin.setRights(patron, {{QStringLiteral("yetki"), false}}));
    EXPECT_FALSE(admin.setRights(kasiyer, {{QStringLiteral("yetki"), false}}));
    EXPECT_EQ(messages.shown, QStringList{LastYetki});
}

// The last user holding both `yetki` and `ayarlar` cannot be deleted; any other user goes at
// once, without a question.
TEST_F(UserAdminTest, LastAdministratorIsNotDeleted)
{
    // other is the second user's rights; patronGoes says whether patron, holding yetki and
    // ayarlar, can be deleted.
    struct Case
    {
        const char *what;
        RightsMap other;
        bool patronGoes;
    };
    const Case cases[] = {
        {"only administrator", {}, false},
        {"other holds yetki alone", grant({"yetki"}), false},
        {"other holds ayarlar alone", grant({"ayarlar"}), false},
        {"two administrators", grant({"yetki", "ayarlar"}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty user table, so the users of earlier cases don't count.
        exec(QStringLiteral("DELETE FROM kullanicilar"));
        messages.shown.clear();
        const qint64 patron = addUser(QStringLiteral("patron"), grant({"yetki", "ayarlar"}));
        const qint64 other = addUser(QStringLiteral("diger"), c.other);

        EXPECT_EQ(admin.remove(patron), c.patronGoes);
        EXPECT_EQ(admin.user(patron).has_value(), !c.patronGoes);
        EXPECT_EQ(messages.shown, c.patronGoes ? QStringList() : QStringList{LastAdmin});

        // Without the patron the other administrator is the last one; otherwise he never is.
        messages.shown.clear();
        // After patron goes, other is the last administrator and stays; when patron stayed, other
        // is no administrator and goes.
        EXPECT_EQ(admin.remove(other), !c.patronGoes);
        EXPECT_EQ(admin.user(other).has_value(), c.patronGoes);
        EXPECT_EQ(messages.shown, c.patronGoes ? QStringList{LastAdmin} : QStringList());
    }
}

} // namespace
