/*
 * Tests SmsSettings against a test database with a fake keyring installed: the single service row,
 * the ready messages kept in hazir_mesaj, the dealer account and the customer number. The fixture
 * builds a new SmsSettings on every call, so each read goes back to what was stored and not to an
 * earlier object's state. Refusals are checked through messages.shown, where each warning is its
 * title and text joined by a bar, and each refused save is followed by a read showing the earlier
 * data still in place.
 */
#include "shell/SmsSettings.h"
#include "FakeKeyring.h"
#include "TestDb.h"
#include "TestText.h"
#include "data/Obscure.h"
#include "data/SnapshotModel.h"

using namespace zozir;
using namespace zozir::test;

namespace {

class SmsSettingsTest : public DbTest
{
protected:
    FakeKeyring keyring;
    // Declared after keyring, so the object whose address it takes is built before it and
    // destroyed after it.
    KeyringInstalled installed{&keyring};
    SmsSettings settings() const { return SmsSettings(db()); }

    // Reads every ready message as name=content in rowid order, so a comparison catches an added,
    // changed or reordered row.
    QStringList messageRows()
    {
        QStringList out;
        for (const QSqlRecord &r :
             rows(s("SELECT hazir_mesaj_adi, mesaj_icerik FROM hazir_mesaj ORDER BY rowid")))
            out << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
        return out;
    }
};

} // namespace

TEST_F(SmsSettingsTest, ServiceRowRoundTripsWithThePasswordInTheStore)
{
    // The organizer carries non-ASCII letters and the user and password carry a quote, a backslash
    // and a double quote, to show they come back unchanged.
    SmsSettings::Service s1{s("ZOZİR GAZ"), s("K-12"), s("bayi'1"), s("ş\\i\"fre"), true, false};
    ASSERT_TRUE(settings().saveService(s1));
    EXPECT_EQ(settings().service(), s1);
    // The password read back intact above, yet its column is empty, so it is kept outside the
    // sms_ayari row.
    EXPECT_EQ(scalar(s("SELECT sifre FROM sms_ayari")).toString(), QString());
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM sms_ayari")).toInt(), 1);

    SmsSettings::Service s2 = s1;
    s2.olderWindow = false;
    s2.prepaid = true;
    // A database that lost its row gets it back.
    exec(s("DELETE FROM sms_ayari"));
    ASSERT_TRUE(settings().saveService(s2));
    EXPECT_EQ(settings().service(), s2);

    SmsSettings::Service tooLong = s1;
    // One character past OrganizerLength is refused with a warning, and the stored service stays
    // s2.
    tooLong.organizer = QString(SmsSettings::OrganizerLength + 1, QLatin1Char('A'));
    EXPECT_FALSE(settings().saveService(tooLong));
    EXPECT_EQ(messages.shown.value(0), s("Uyarı|Organizatör en çok 20 karakter olabilir."));
    EXPECT_EQ(settings().service(), s2);
}

struct MessageCase
{
    const char *what;
    bool editing; // replaces "Kampanya" rather than adding
    const char *name;
    QString content;
    const char *refusal; // nullptr: saved
};

class ReadyMessageTest : public SmsSettingsTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(ReadyMessageTest, RulesOfAReadyMessage)
{
    // Two messages exist before each case, so a case can edit one and collide with the other.
    ASSERT_TRUE(
        settings().saveMessage(QString(), s("Kampanya"), s("Bu hafta tüp 10 TL indirimli")));
    ASSERT_TRUE(settings().saveMessage(QString(), s("Bayram"), s("İyi bayramlar")));
    const QStringList before = messageRows();
    messages.shown.clear();

    const MessageCase &c = GetParam();
    const bool saved =
        settings().saveMessage(c.editing ? s("Kampanya") : QString(), s(c.name), c.content);
    if (c.refusal) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages.shown, QStringList{s("Uyarı|") + s(c.refusal)});
        EXPECT_EQ(messageRows(), before) << "nothing written";
        return;
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The stored name is the typed name trimmed, while the content must match exactly.
    const QString row = s(c.name).trimmed() + QLatin1Char('=') + c.content;
    EXPECT_TRUE(messageRows().contains(row));
    // An edit replaces its row, so the count stays; an addition adds exactly one row.
    EXPECT_EQ(messageRows().size(), before.size() + (c.editing ? 0 : 1));
}

// 160 characters pass and 161 fail, and 0x15F is one UTF-16 unit, so the limit counts characters,
// not encoded bytes. Each case's what field names the generated test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadyMessageTest,
    ::testing::Values(
        MessageCase{"new", false, "Borç", QString(160, QChar(0x15F)), nullptr},
        MessageCase{"trimmed", false, "  Teşekkür  ", QStringLiteral("Sağ olun"), nullptr},
        MessageCase{"emptyName", false, "   ", QStringLiteral("x"),
                    "Mesaj adını boş bırakmayınız."},
        MessageCase{"duplicate", false, "Bayram", QStringLiteral("x"),
                    "Bu adla kayıtlı bir mesaj var: Bayram"},
        MessageCase{"tooLong", false, "Uzun", QString(161, QLatin1Char('a')),
                    "Mesaj içeriği en çok 160 karakter olabilir."},
        MessageCase{"lineBreak", false, "Satır", QStringLiteral("bir\nsatır"),
                    "Mesaj tek satır olmalıdır; satır sonu kullanılamaz."},
        MessageCase{"carriageReturn", false, "Satır", QStringLiteral("bir\rsatır"),
                    "Mesaj tek satır olmalıdır; satır sonu kullanılamaz."},
        MessageCase{"editKeepsName", true, "Kampanya", QStringLiteral("yeni metin"), nullptr},
        MessageCase{"editRenames", true, "Kampanya 2", QStringLiteral("yeni metin"), nullptr},
        MessageCase{"editOntoAnother", true, "Bayram", QStringLiteral("x"),
                    "Bu adla kayıtlı bir mesaj var: Bayram"}),
    [](const auto &info) { return std::string(info.param.what); });

// Expects Ç after C and İ after I, an order a plain code-point sort would not give, since Ç and İ
// lie above every ASCII letter.
TEST_F(SmsSettingsTest, ReadyMessagesListInTurkishOrderAndDelete)
{
    for (const char *name : {"Zam", "Çarşı", "Cuma", "İndirim", "Islak"})
        ASSERT_TRUE(settings().saveMessage(QString(), s(name), s("metin")));
    settings().removeMessage(s("Zam"));
    SnapshotModel list;
    settings().loadMessages(list);
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r)
        names << list.value(r, s("hazir_mesaj_adi")).toString();
    EXPECT_EQ(names, texts({"Cuma", "Çarşı", "Islak", "İndirim"}));
}

TEST_F(SmsSettingsTest, DealerAccountNeedsBothFieldsForAutomaticSending)
{
    struct Case
    {
        SmsSettings::DealerAccount account;
        bool saved;
    };
    // The last field is the automatic flag: with it on, a missing user or password is refused;
    // with it off both may be empty; a 16-character user is refused even then.
    const QList<Case> cases = {
        {{s("bayi"), QString(), true}, false},
        {{QString(), s("gizli"), true}, false},
        {{QString(), QString(), false}, true},
        {{s("bayi"), s("g'iz\\li"), true}, true},
        {{QString(16, QLatin1Char('k')), s("gizli"), false}, false},
    };
    const SmsSettings::DealerAccount first{s("önceki"), s("eski"), false};
    for (const Case &c : cases) {
        // Each case starts from a stored account, so a refused save can be seen to leave it in
        // place.
        ASSERT_TRUE(settings().saveDealerAccount(first));
        messages.shown.clear();
        EXPECT_EQ(settings().saveDealerAccount(c.account), c.saved) << c.account.user.toStdString();
        EXPECT_EQ(settings().dealerAccount(), c.saved ? c.account : first);
        if (!c.saved && c.account.automatic)
            EXPECT_EQ(messages.shown, QStringList{s("Uyarı|Lütfen tüm alanları doldurunuz")});
    }
    // Passwords were saved above, yet the admin table's internet_sifre column stays empty.
    EXPECT_EQ(scalar(s("SELECT internet_sifre FROM admin")).toString(), QString());
}

TEST_F(SmsSettingsTest, CustomerNumberIsReadable)
{
    // Stores a value hidden by Obscure::dealerHide in alan5; customerNumber must give the plain
    // text back.
    exec(s("UPDATE admin SET alan5 = ?"), {Obscure::dealerHide(s("10457"))});
    EXPECT_EQ(settings().customerNumber(), s("10457"));
}
