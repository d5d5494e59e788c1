/*
 * Tests OrderTaking, which turns a subscriber's order into a waiting line of satislar (durum 1,
 * verildi H), takes its defaults from the subscriber or the settings, prices it, reactivates the
 * subscriber, and redates lines not yet delivered. The fixture adds three products, the 12 Kg
 * cylinder with its empty as deposit, the empty, and Su, plus two accounts and subscriber 7.
 * order() builds a cylinder order for 16 December, paid in cash to Araç 1, with the quantity left
 * as text the way it is typed. Tests read the written line back with line() and count lines to
 * show that refused or failing orders write nothing. Messages to the user are checked in
 * messages.shown as "title|text".
 */
#include "sales/OrderTaking.h"
#include "TestDb.h"
#include "WindowServicesFixture.h"
#include "data/DbError.h"
#include "data/Limits.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zozir;
using namespace zozir::test;

class OrderTakingTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // bos_urun names the empty that goes out as deposit, so an order of the cylinder gets
        // emanet "12 Kg Boş Tüp".
        exec(s("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, bos_urun) VALUES "
               "('12 Kg Tüp', 850, 20, 'Adet', '12 Kg Boş Tüp'), "
               "('12 Kg Boş Tüp', 0, 20, 'Adet', ''), ('Su', 20, 1, 'Adet', '')"));
        exec(s("INSERT INTO hesaplar (hesap_adi) VALUES ('Kasa'), ('Araç 1')"));
        // mahalle and no1 make up the address part of the line's adi: "7 - AYŞE KAYA: Çamlık Mh.
        // No:5".
        addSubscriber(7, {{s("adi"), s("AYŞE")},
                          {s("soyadi"), s("KAYA")},
                          {s("grup"), s("Ev")},
                          {s("mahalle"), s("Çamlık")},
                          {s("no1"), s("5")}});
    }
    OrderTaking taking() const { return OrderTaking(db()); }
    // Quantity stays text because take parses it, with a decimal comma allowed.
    OrderTaking::Order order(const QString &quantity = s("2")) const
    {
        OrderTaking::Order o;
        o.aboneNo = 7;
        o.day = QDate(2026, 12, 16);
        o.product = s("12 Kg Tüp");
        o.quantity = quantity;
        o.paymentPlace = s("Araç 1");
        o.paymentType = s("Nakit");
        o.note = s("zili çalmayın");
        return o;
    }
    // value(0) on an empty result gives an empty record when no line has that number.
    QSqlRecord line(qint64 no)
    {
        return rows(s("SELECT * FROM satislar WHERE satis_no = ?"), {no}).value(0);
    }
    int lines() { return scalar(s("SELECT COUNT(*) FROM satislar")).toInt(); }
};

TEST_F(OrderTakingTest, DefaultsComeFromTheSubscriberElseTheSettings)
{
    // The settings row supplies product Su, quantity 3 and account Kasa for when the subscriber
    // has none.
    exec(s("UPDATE admin SET urun_adi = 'Su', miktar = 3, hesap_adi = 'Kasa'"));
    struct Case
    {
        QVariant urun, miktar, hesap, sekli;
        OrderTaking::Defaults expected;
    };
    // A null QVariant binds SQL NULL; the third case shows that empty text falls back to the
    // settings just as NULL does.
    const QVariant null;
    const Case cases[] = {
        {s("12 Kg Tüp"),
         2,
         s("Araç 1"),
         s("Veresiye"),
         {s("12 Kg Tüp"), s("2"), s("Araç 1"), s("Veresiye")}},
        {null, null, null, null, {s("Su"), s("3"), s("Kasa"), s("Nakit")}},
        {s(""), null, s(""), s(""), {s("Su"), s("3"), s("Kasa"), s("Nakit")}},
    };
    for (const Case &c : cases) {
        exec(s("UPDATE abone SET urun_adi = ?, miktar = ?, hesap_adi = ?, o_sekli = ? WHERE "
               "abone_no = 7"),
             {c.urun, c.miktar, c.hesap, c.sekli});
        const OrderTaking::Defaults d = taking().defaultsFor(7);
        EXPECT_EQ(d.product, c.expected.product);
        EXPECT_EQ(d.quantity, c.expected.quantity);
        EXPECT_EQ(d.paymentPlace, c.expected.paymentPlace);
        EXPECT_EQ(d.paymentType, c.expected.paymentType);
    }
}

TEST_F(OrderTakingTest, AnOrderIsAWaitingPricedLineAndReactivatesTheSubscriber)
{
    for (const bool fillReceived : {false, true}) {
        // alinan set to True books the whole amount as received, leaving kalan 0; False leaves it
        // all outstanding.
        exec(s("UPDATE admin SET alinan = ?"), {fillReceived ? s("True") : s("False")});
        // aktif '0' puts the subscriber in the deleted list; taking an order sets it back to '1'.
        exec(s("UPDATE abone SET aktif = '0' WHERE abone_no = 7")); // in the deleted list
        const std::optional<qint64> no = taking().take(order(s("2,5")));
        ASSERT_TRUE(no.has_value());
        const QSqlRecord r = line(*no);
        EXPECT_EQ(r.value("abone_no").toInt(), 7);
        EXPECT_EQ(r.value("durum").toString(), s("1"));
        EXPECT_EQ(r.value("adi").toString(), s("7 - AYŞE KAYA: Çamlık Mh.  No:5"));
        EXPECT_EQ(r.value("grup").toString(), s("Ev"));
        EXPECT_EQ(r.value("urun").toString(), s("12 Kg Tüp"));
        EXPECT_DOUBLE_EQ(r.value("miktar").toDouble(), 2.5);
        EXPECT_EQ(r.value("emanet").toString(), s("12 Kg Boş Tüp"));
        EXPECT_EQ(r.value("saati").toString(), s("10:30:00"));
        EXPECT_EQ(r.value("teslim_eden").toString(), s("Araç 1"));
        EXPECT_EQ(r.value("odeme_sekli").toString(), s("Nakit"));
        EXPECT_EQ(r.value("tarih").toString(), s("2026-12-16"));
        EXPECT_EQ(r.value("aciklama").toString(), s("zili çalmayın"));
        EXPECT_EQ(r.value("verildi").toString(), s("H"));
        // Priced by the recalculation.
        EXPECT_DOUBLE_EQ(r.value("birim_fiyati").toDouble(), 850);
        // 2.5 × 850 = 2125, with no discount.
        EXPECT_DOUBLE_EQ(r.value("kdv_tutar").toDouble(), 2125);
        EXPECT_EQ(r.value("birim").toString(), s("Adet"));
        EXPECT_DOUBLE_EQ(r.value("alinan").toDouble(), fillReceived ? 2125 : 0);
        EXPECT_DOUBLE_EQ(r.value("kalan").toDouble(), fillReceived ? 0 : 2125);
        EXPECT_EQ(scalar(s("SELECT aktif FROM abone WHERE abone_no = 7")).toString(), s("1"));
    }
}

TEST_F(OrderTakingTest, AQuantityThatIsNoNumberOrOutOfRangeIsRefusedWithNothingWritten)
{
    exec(s("UPDATE abone SET aktif = '0' WHERE abone_no = 7"));
    // Words, lone signs, several commas and exponents are not numbers; a number beyond ±100.000,
    // such as a 13-digit barcode or 100000,5, is out of range.
    const std::pair<const char *, const char *> refused[] = {
        {"", "Miktar bir sayı olmalıdır."},
        {"-", "Miktar bir sayı olmalıdır."},
        {",", "Miktar bir sayı olmalıdır."},
        {"1,2,3", "Miktar bir sayı olmalıdır."},
        {"abc", "Miktar bir sayı olmalıdır."},
        {"1e3", "Miktar bir sayı olmalıdır."},
        {"--2", "Miktar bir sayı olmalıdır."},
        // A barcode scanned into the quantity box.
        {"1234567890123", "Miktar -100.000 ile 100.000 arasında olmalıdır."},
        {"100000,5", "Miktar -100.000 ile 100.000 arasında olmalıdır."},
        {"-100001", "Miktar -100.000 ile 100.000 arasında olmalıdır."},
        {"99999999999999999999999", "Miktar -100.000 ile 100.000 arasında olmalıdır."},
    };
    for (const auto &[typed, message] : refused) {
        messages.shown.clear();
        EXPECT_FALSE(taking().take(order(s(typed))).has_value()) << typed;
        EXPECT_EQ(messages.shown, QStringList{s("Dikkat|") + s(message)}) << typed;
    }
    // Both checks come before any write: no line, and the subscriber stays deleted.
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(scalar(s("SELECT aktif FROM abone WHERE abone_no = 7")).toString(), s("0"));

    // Accepted forms include a point or a comma as decimal mark, a bare ",5" as 0.5, and both
    // bounds, since the range is inclusive.
    const std::pair<const char *, double> accepted[] = {
        {"3", 3}, {"-1", -1}, {"1.5", 1.5}, {",5", 0.5}, {"100000", 100000}, {"-100000", -100000}};
    for (const auto &[typed, value] : accepted)
        EXPECT_EQ(Limits::parseQuantity(s(typed)), std::optional<double>(value)) << typed;
}

TEST_F(OrderTakingTest, AFailingRepricingLeavesNoLineAndTheSubscriberAsHeWas)
{
    exec(s("UPDATE abone SET aktif = '0' WHERE abone_no = 7"));
    // The trigger fires when the repricing updates kdv_tutar, after the line has been inserted.
    exec(s("CREATE TRIGGER no_price BEFORE UPDATE OF kdv_tutar ON satislar "
           "BEGIN SELECT RAISE(ABORT, 'fiyat yazılamadı'); END"));
    EXPECT_THROW(taking().take(order()), DbError);
    // The insert and the reactivation roll back along with the failed repricing.
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(scalar(s("SELECT aktif FROM abone WHERE abone_no = 7")).toString(), s("0"));
    // Nothing is left open: the next order goes through once the cause is gone.
    exec(s("DROP TRIGGER no_price"));
    EXPECT_TRUE(taking().take(order()).has_value());
}

TEST_F(OrderTakingTest, AQuickOrderTakesThePreparedValuesAndIsPriced)
{
    OrderTaking::QuickOrder q;
    q.aboneNo = 7;
    q.adi = s("7 - AYŞE");
    q.soyadi = s("KAYA");
    q.grup = s("Ev");
    q.urun = s("Su");
    q.emanet = s("");
    q.teslimEden = s("Kasa");
    q.odemeSekli = s("Veresiye");
    q.tarih = QDate(2026, 12, 15);
    q.aciklama = s("kapıya");
    q.miktar = 3;
    q.emanetMiktar = 2;
    const QSqlRecord r = line(taking().takeQuick(q));
    EXPECT_EQ(r.value("abone_no").toInt(), 7);
    EXPECT_EQ(r.value("durum").toString(), s("1"));
    EXPECT_EQ(r.value("adi").toString(), s("7 - AYŞE"));
    EXPECT_EQ(r.value("soyadi").toString(), s("KAYA"));
    EXPECT_EQ(r.value("urun").toString(), s("Su"));
    EXPECT_EQ(r.value("teslim_eden").toString(), s("Kasa"));
    EXPECT_EQ(r.value("odeme_sekli").toString(), s("Veresiye"));
    EXPECT_EQ(r.value("tarih").toString(), s("2026-12-15"));
    EXPECT_EQ(r.value("saati").toString(), s("10:30:00"));
    EXPECT_EQ(r.value("aciklama").toString(), s("kapıya"));
    EXPECT_DOUBLE_EQ(r.value("miktar").toDouble(), 3);
    EXPECT_EQ(r.value("emanet_miktar").toInt(), 2);
    EXPECT_EQ(r.value("verildi").toString(), s("H"));
    // 3 × 20 = 60 for Su.
    EXPECT_DOUBLE_EQ(r.value("tutar").toDouble(), 60);
    EXPECT_DOUBLE_EQ(r.value("kalan").toDouble(), 60); // on account: nothing received
}

TEST_F(OrderTakingTest, OnlyALineNotDeliveredIsRedated)
{
    // H and S lines can be redated; only E, delivered, is refused, and quietly, with no message.
    for (const char *state : {"H", "S", "E"}) {
        exec(s("INSERT INTO satislar (abone_no, tarih, saati, verildi) VALUES (7, '2026-12-15', "
               "'10:30:00', ?)"),
             {s(state)});
        const qint64 no = scalar(s("SELECT MAX(satis_no) FROM satislar")).toLongLong();
        const bool delivered = s(state) == s("E");
        messages.shown.clear();
        EXPECT_EQ(taking().redate(no, QDate(2026, 12, 20), s("08:15")), !delivered) << state;
        EXPECT_TRUE(messages.shown.isEmpty()) << state;
        EXPECT_EQ(line(no).value("tarih").toString(),
                  delivered ? s("2026-12-15") : s("2026-12-20"));
        EXPECT_EQ(line(no).value("saati").toString(), delivered ? s("10:30:00") : s("08:15"));
    }
    // A time the mask lets through but no clock shows is not stored.
    const qint64 no = scalar(s("SELECT MIN(satis_no) FROM satislar")).toLongLong();
    EXPECT_FALSE(taking().redate(no, QDate(2026, 12, 21), s("25:70")));
    EXPECT_EQ(line(no).value("tarih").toString(), s("2026-12-20"));
}

TEST_F(WindowServicesTest, ProductUnitAndBarcode)
{
    exec(s("INSERT INTO urunler (urun_adi, birim, barkod) VALUES ('Su', 'Adet', '869'), "
           "('Bidon', 'Adet', '869'), ('Tüp', '', '111'), ('', 'Kg', '222')"));
    const OrderTaking orders(db());
    // A blank unit and an unknown product both give an empty string.
    EXPECT_EQ(orders.unitOf(s("Su")), s("Adet"));
    EXPECT_EQ(orders.unitOf(s("Tüp")), QString());
    EXPECT_EQ(orders.unitOf(s("Yok")), QString());
    EXPECT_EQ(orders.productWithBarcode(s("869")), s("Bidon")); // the first by name
    // A product whose name is empty is still a product found; an unknown code finds none.
    EXPECT_EQ(orders.productWithBarcode(s("222")), QString());
    EXPECT_EQ(orders.productWithBarcode(s("000")), std::nullopt);
}
