/*
 * Tests SubscriberCard over a seeded DbTest database: products (one with an empty-container
 * product), two accounts (one with a mobile), subscribers 7 and 8, and the pseudo-subscriber 0.
 * The cases cover the short address line, `load()` with its order defaults, reactivation, the
 * last-call line computed with real date comparison, the automatic SMS decision and the building
 * of a quick order. Each test gets a fresh card from `card()` over the same database.
 */
#include "subscribers/SubscriberCard.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

namespace {

// Decodes UTF-8 literals so that Turkish letters in the expected texts match.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Expected at the end of every SMS text the card builds.
const QChar CtrlZ(26);

} // namespace

class SubscriberCardTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the tables exist before the inserts below.
        DbTest::SetUp();
        // 12 Kg Tüp names its empty container, which `quickOrder()` puts into emanet; Su has an
        // empty bos_urun, so no container comes back for it.
        exec(s("INSERT INTO urunler (urun_adi, fiyati, birim, bos_urun) VALUES "
               "('12 Kg Tüp', 850, 'Adet', '12 Kg Boş Tüp'), ('Su', 50, 'Adet', '')"));
        // Only Araç 1 has a mobile, and that number, 05321110011, is where every SMS goes.
        exec(s("INSERT INTO hesaplar (hesap_adi, ceptel) VALUES ('Kasa', ''), "
               "('Araç 1', '05321110011')"));
        // A balance of 120.5 makes `owes()` true; mahalle and no1 give the address "Çamlık Mh.
        // No:5".
        addSubscriber(7, {{s("adi"), s("AYŞE")},
                          {s("soyadi"), s("KAYA")},
                          {s("firma_adi"), s("Kaya Ltd.")},
                          {s("mahalle"), s("Çamlık")},
                          {s("no1"), s("5")},
                          {s("sonbakiye"), 120.5},
                          {s("ozel_kod"), 44}});
        // Subscriber 8 has no balance and no address, which makes it the blank row the address
        // cases start from.
        addSubscriber(8, {{s("adi"), s("ALİ")}, {s("soyadi"), s("ÖZ")}});
        // Abone number 0 is the pseudo-subscriber of unregistered callers; `load(0)` must return
        // nothing.
        exec(s("INSERT INTO abone (abone_no, adi, grup, aktif) VALUES (0, 'Kayıtlı Değil', 'Ev', "
               "'0')"));
    }
    SubscriberCard card() const { return SubscriberCard(db()); }
    // Adds one arayanlar row; zaman is the date text in dd.MM.yyyy form and saat is the time.
    void call(const QString &aboneNo, const QString &tel, const QString &zaman, const QString &saat)
    {
        exec(s("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit) "
               "VALUES ('', ?, ?, ?, ?, '')"),
             {tel, zaman, saat, aboneNo});
    }
};

TEST_F(SubscriberCardTest, ShortAddressLineHasOnlyTheFilledPieces)
{
    struct Case
    {
        QList<std::pair<const char *, const char *>> columns;
        const char *expected;
    };
    // Each filled piece gets its suffix, and the numbers are prefixed with a space. For example,
    // blok "A" gives "A Bl " and kat "1" gives " K:1", so the two join with a double space: "Gül
    // Sk. A Bl  K:1".
    const Case cases[] = {
        {{}, ""},
        {{{"mahalle", "Çamlık"}}, "Çamlık Mh. "},
        {{{"no1", "5"}, {"kat", "2"}, {"abonelik", "3"}}, " No:5 K:2 D:3"},
        {{{"mahalle", "Çamlık"},
          {"cadde", "Bağdat"},
          {"sokak", "Gül"},
          {"site_adi", "Yeşil"},
          {"apartman", "Lale"},
          {"blok", "B"},
          {"no1", "12"},
          {"kat", "4"},
          {"abonelik", "9"}},
         "Çamlık Mh. Bağdat Cd. Gül Sk. Yeşil St. Lale Apt. B Bl  No:12 K:4 D:9"},
        {{{"sokak", "Gül"}, {"blok", "A"}, {"kat", "1"}}, "Gül Sk. A Bl  K:1"},
    };
    for (const Case &c : cases) {
        // Every address column is reset on each pass, so a value from an earlier case cannot leak
        // into the next one.
        QSqlRecord r = rows(s("SELECT * FROM abone WHERE abone_no = 8")).value(0);
        for (const char *col : {"mahalle", "cadde", "sokak", "site_adi", "apartman", "blok", "no1",
                                "kat", "abonelik"})
            r.setValue(QLatin1String(col), QVariant()); // NULL counts as empty
        r.setValue(QStringLiteral("cadde"), QString()); // and so does ""
        for (const auto &[col, value] : c.columns)
            r.setValue(QLatin1String(col), s(value));
        EXPECT_EQ(SubscriberCard::shortAddressLine(r), s(c.expected)) << c.expected;
    }
}

TEST_F(SubscriberCardTest, LoadsTheSubscriberWithTheOrderDefaults)
{
    // The order form starts from the order dialog's defaults (their rules are tested there).
    exec(s("UPDATE admin SET urun_adi = 'Su', miktar = 3, hesap_adi = 'Kasa'"));
    // The product and quantity are NULL, so they fall back to the admin's Su and 3. The
    // subscriber's own account Araç 1 overrides the admin's Kasa. An empty o_sekli yields the
    // payment type "Nakit".
    exec(s("UPDATE abone SET urun_adi = NULL, miktar = NULL, hesap_adi = 'Araç 1', o_sekli = '' "
           "WHERE abone_no = 7"));
    const auto defaults = card().load(7)->defaults;
    EXPECT_EQ(defaults.product, s("Su"));
    EXPECT_EQ(defaults.quantity, s("3"));
    EXPECT_EQ(defaults.paymentPlace, s("Araç 1"));
    EXPECT_EQ(defaults.paymentType, s("Nakit"));
    const auto ayse = card().load(7);
    EXPECT_EQ(ayse->name(), s("AYŞE KAYA"));
    EXPECT_EQ(ayse->firmaAdi, s("Kaya Ltd."));
    EXPECT_EQ(ayse->ozelKod, s("44"));
    EXPECT_EQ(ayse->address, s("Çamlık Mh.  No:5"));
    // The balance is compared as Money, not as a raw double.
    EXPECT_EQ(ayse->balance, Money::fromDouble(120.5));
    EXPECT_TRUE(ayse->owes());
    EXPECT_FALSE(card().load(8)->owes());

    // The pseudo-subscriber of unregistered callers and a number without a row are nobody.
    EXPECT_FALSE(card().load(0).has_value());
    EXPECT_FALSE(card().load(99).has_value());
}

TEST_F(SubscriberCardTest, ACallerInTheDeletedListBecomesActive)
{
    exec(s("UPDATE abone SET aktif = '0' WHERE abone_no = 7"));
    // Returns true only when it actually switched aktif from '0' to '1'.
    EXPECT_TRUE(card().reactivate(7));
    EXPECT_EQ(scalar(s("SELECT aktif FROM abone WHERE abone_no = 7")).toString(), s("1"));
    EXPECT_FALSE(card().reactivate(7)); // already active: nothing to tell
}

TEST_F(SubscriberCardTest, LastCallIsTheNewestBeforeTodayAsARealDate)
{
    // A fixed today keeps the cases independent of the clock.
    const QDate today(2026, 12, 15);
    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> calls; // zaman, saat of subscriber 7
        const char *expected;
    };
    // Calls dated today or later, and rows with an empty zaman, are ignored. Among the earlier
    // calls the newest date and time wins; in "yesterday", 17:45 beats 09:10 on 14.12.
    const Case cases[] = {
        {"none", {}, "İlk defa arıyor."},
        {"only today", {{"15.12.2026", "09:00"}, {"15.12.2026", "10:10"}}, "İlk defa arıyor."},
        {"yesterday",
         {{"15.12.2026", "09:00"}, {"14.12.2026", "17:45"}, {"14.12.2026", "09:10"}},
         "En son 14.12.2026 17:45 tarihinde aradı"},
        // As texts "20.11.2026" sorts after "15.12.2026" and would be left out.
        {"last month", {{"20.11.2026", "11:00"}}, "En son 20.11.2026 11:00 tarihinde aradı"},
        // As texts "28.11.2026" is the largest; as dates 2 December is newer.
        {"across a month",
         {{"28.11.2026", "08:00"}, {"02.12.2026", "08:30"}, {"16.11.2026", "18:00"}},
         "En son 02.12.2026 08:30 tarihinde aradı"},
        {"across a year",
         {{"31.12.2025", "12:00"}, {"05.01.2026", "12:00"}},
         "En son 05.01.2026 12:00 tarihinde aradı"},
        {"a later date is no earlier call",
         {{"16.12.2026", "09:00"}, {"", "09:00"}, {"13.12.2026", "07:15"}},
         "En son 13.12.2026 07:15 tarihinde aradı"},
    };
    for (const Case &c : cases) {
        exec(s("DELETE FROM arayanlar"));
        for (const auto &[zaman, saat] : c.calls)
            call(s("7"), s("05551112233"), s(zaman), s(saat));
        // Subscriber 8's call at 23:59 on 14.12 would win if the calls were not filtered by
        // subscriber.
        call(s("8"), s("05550000008"), s("14.12.2026"), s("23:59")); // someone else's
        EXPECT_EQ(card().lastCallLine(7, s("05551112233"), today), s(c.expected)) << c.name;
    }

    // An unregistered caller is recognised by his number among the unregistered calls; a
    // withheld number by nothing.
    exec(s("DELETE FROM arayanlar"));
    call(s("0"), s("05559998877"), s("10.12.2026"), s("10:00"));
    call(s("0"), s("05551234567"), s("14.12.2026"), s("10:00"));
    call(s("0"), s("Gizli Numara"), s("14.12.2026"), s("11:00"));
    // For subscriber 0 the caller is matched by tel, so only the 10.12 call of that number counts.
    EXPECT_EQ(card().lastCallLine(0, s("05559998877"), today),
              s("En son 10.12.2026 10:00 tarihinde aradı"));
    EXPECT_EQ(card().lastCallLine(0, s("05550000000"), today), s("İlk defa arıyor."));
    // A withheld number yields an empty line, not "İlk defa arıyor.".
    EXPECT_EQ(card().lastCallLine(0, s("Gizli Numara"), today), QString());
}

TEST_F(SubscriberCardTest, AutomaticSmsDecision)
{
    // The cases below override sms_at and sms_kytsz; hesap_adi Araç 1 is the fallback account when
    // the request names none.
    exec(s("UPDATE admin SET hesap_adi = 'Araç 1', sms_at = 'True', sms_kytsz = 'False'"));
    // His own price, not the list price of 50.
    exec(s("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat, fiyat) "
           "VALUES (7, 'Su', 47.5, '')"));
    const auto ayse = card().load(7);
    // Turkish letters are written without their marks (AYŞE as AYSE, Çamlık as Camlik), the price
    // is the discounted 47,5 with a decimal comma, and the balance has two decimals.
    const QString registeredText =
        s("7-AYSE KAYA-05551112233: Camlik Mh.  No:5 Su x2 Fiyat:47,5TL, SONBAKIYE: 120,50") +
        CtrlZ;
    const QString unregisteredText = s("Kayitli Degil. Telefon: 05559998877") + CtrlZ;

    struct Case
    {
        const char *name;
        const char *smsAt;
        const char *unregisteredToo; // sms_kytsz
        bool incoming;
        bool registered;
        const char *place;
        const char *expectedPlace;
        QString expectedText; // empty: nothing is sent
    };
    // With SMS off or a reopened (non-incoming) card the place stays empty; otherwise an empty
    // place becomes Araç 1. An unregistered caller gets a text only when sms_kytsz is 'False'.
    // Kasa has no mobile, so nothing is sent through it.
    const Case cases[] = {
        {"off", "False", "False", true, true, "", "", {}},
        {"reopened from the list", "True", "False", false, true, "", "", {}},
        {"unregistered, not wanted", "True", "True", true, false, "", "Araç 1", {}},
        {"unregistered", "True", "False", true, false, "", "Araç 1", unregisteredText},
        {"account without a mobile", "True", "False", true, true, "Kasa", "Kasa", {}},
        {"registered, default account", "True", "True", true, true, "", "Araç 1", registeredText},
        {"registered, chosen account", "True", "False", true, true, "Araç 1", "Araç 1",
         registeredText},
    };
    for (const Case &c : cases) {
        exec(s("UPDATE admin SET sms_at = ?, sms_kytsz = ?"), {s(c.smsAt), s(c.unregisteredToo)});
        SubscriberCard::SmsRequest r;
        r.incoming = c.incoming;
        if (c.registered)
            r.subscriber = ayse;
        r.callerNumber = c.registered ? s("05551112233") : s("05559998877");
        r.product = s("Su");
        r.quantity = s("2");
        r.paymentPlace = s(c.place);
        const SubscriberCard::SmsDecision d = card().automaticSms(r);
        EXPECT_EQ(d.paymentPlace, s(c.expectedPlace)) << c.name;
        ASSERT_EQ(d.sms.has_value(), !c.expectedText.isEmpty()) << c.name;
        if (d.sms) {
            // The SMS number comes from the account's mobile, not from the caller.
            EXPECT_EQ(d.sms->number, s("05321110011")) << c.name;
            EXPECT_EQ(d.sms->text, c.expectedText) << c.name;
        }
    }
}

TEST_F(SubscriberCardTest, QuickOrderCarriesTheDescriptionAndTheEmpties)
{
    const auto ayse = card().load(7);
    SubscriberCard::OrderForm f;
    f.product = s("12 Kg Tüp");
    f.quantity = s("3");
    f.paymentPlace = s("Araç 1");
    f.paymentType = s("Nakit");
    f.day = QDate(2026, 12, 15);
    f.note = s("zile basın");
    // Returns an empty optional when the quantity cannot be read.
    const auto o = card().quickOrder(*ayse, f);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->aboneNo, 7);
    // adi joins the number, the full name and the short address.
    EXPECT_EQ(o->adi, s("7 - AYŞE KAYA: Çamlık Mh.  No:5"));
    EXPECT_EQ(o->soyadi, s("KAYA"));
    EXPECT_EQ(o->grup, s("Ev"));
    EXPECT_EQ(o->urun, s("12 Kg Tüp"));
    // emanet is the product's empty container, and emanetMiktar follows the quantity, 3.
    EXPECT_EQ(o->emanet, s("12 Kg Boş Tüp"));
    EXPECT_DOUBLE_EQ(o->miktar, 3);
    EXPECT_EQ(o->emanetMiktar, 3);
    EXPECT_EQ(o->teslimEden, s("Araç 1"));
    EXPECT_EQ(o->odemeSekli, s("Nakit"));
    EXPECT_EQ(o->tarih, QDate(2026, 12, 15));
    EXPECT_EQ(o->aciklama, s("zile basın"));

    f.product = s("Su"); // no empty container comes back
    // A decimal comma is accepted: "2,5" gives 2.5.
    f.quantity = s("2,5");
    const auto water = card().quickOrder(*ayse, f);
    ASSERT_TRUE(water.has_value());
    EXPECT_EQ(water->emanet, QString());
    EXPECT_DOUBLE_EQ(water->miktar, 2.5);

    // An empty text, a lone minus sign and letters all yield no order.
    for (const char *typed : {"", "-", "x"}) {
        f.quantity = s(typed);
        EXPECT_FALSE(card().quickOrder(*ayse, f).has_value()) << typed;
    }
}
