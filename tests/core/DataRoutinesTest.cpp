/*
 * Tests for DataRoutines, run against a fresh test database from DbTest that SetUp fills with
 * three products and two accounts. The cases cover the price a subscriber pays, from own terms,
 * group terms or the list price. They also cover finding a product's empty counterpart, balance
 * arithmetic in four decimals and the single daily sales row per day and account. The rest covers
 * where stock is taken from, the deposit summary text kept on the subscriber row and the two ways
 * an address is built. Each test reads the tables back with plain SQL instead of trusting the
 * routine's own return values.
 */
#include "data/DataRoutines.h"
#include "TestDb.h"

using namespace zozir;
using namespace zozir::test;

class DataRoutinesTest : public DbTest
{
protected:
    // Built with a default connection only because a member needs a value before SetUp runs; SetUp
    // replaces it once DbTest::SetUp has run and dm.db() can be used.
    DataRoutines r{QSqlDatabase()};
    void SetUp() override
    {
        // Must run first: the reassignment below and the inserts need the base fixture's database.
        DbTest::SetUp();
        r = DataRoutines(dm.db());
        // The first product names the second as its empty counterpart and the second names none.
        // The water product points at '19 Lt Boş', which has no product row. Its 120.5 list price
        // tests fractional prices.
        exec(QStringLiteral(
            "INSERT INTO urunler (urun_adi, fiyati, birim, barkod, stok_durumu, bos_urun) VALUES "
            "('12 Kg Tüp', 850, 'Adet', '869001', 100, '12 Kg Boş Tüp'), "
            "('12 Kg Boş Tüp', 0, 'Adet', '', 10, ''), "
            "('19 Lt Su', 120.5, 'Adet', '', 50, '19 Lt Boş')"));
        // ana_depo decides where stock is kept: 'Kasa' (1) uses the product's own stock column,
        // 'Araç 1' (0) uses depo_urunler rows.
        exec(QStringLiteral(
            "INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)"));
    }
};

// The cases below show the order. A nonzero own net price wins outright. Otherwise an own row
// applies its own discount to the list price and hides the group row, even when that discount is
// empty. Without an own row the group discount applies. With neither, the list price applies.
TEST_F(DataRoutinesTest, UnitPriceFollowsOwnTermsThenGroupThenList)
{
    struct Case
    {
        const char *name;
        const char *ownNet; // nullptr: no urun_iskonto row
        const char *ownDiscount;
        const char *groupDiscount; // nullptr: no iskonto row
        const char *expected;
    };
    // Worked on a list price of 850: %10 gives 765, an amount of 5 gives 845, '7,5' gives 842,5
    // and %33 gives 850 × 0,67 = 569,5. In '%1000' only the three characters after the sign,
    // '100', count, which gives 0. In '% 5 ' the blanks are ignored and it gives 807,5.
    const Case cases[] = {
        {"own net price wins", "700", "%50", "%10", "700"},
        {"own percent", "0", "%10", "5", "765"},
        {"own amount", "0", "5", "%10", "845"},
        {"own empty discount is list price", "0", "", "%10", "850"},
        {"own empty net counts as 0", "", "%10", nullptr, "765"},
        {"group percent", nullptr, nullptr, "%10", "765"},
        {"group amount with comma", nullptr, nullptr, "7,5", "842,5"},
        {"no terms anywhere", nullptr, nullptr, nullptr, "850"},
        {"percent 100", nullptr, nullptr, "%100", "0"},
        {"only three characters read", nullptr, nullptr, "%1000", "0"},
        {"blanks after the sign", nullptr, nullptr, "% 5 ", "807,5"},
        {"percent of a whole price", nullptr, nullptr, "%33", "569,5"},
        {"unreadable discount is none", nullptr, nullptr, "abc", "850"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both term tables are emptied on every pass so one case's rows cannot decide the next
        // case's price.
        exec(QStringLiteral("DELETE FROM urun_iskonto"));
        exec(QStringLiteral("DELETE FROM iskonto"));
        // An empty ownNet is stored as NULL rather than 0, so the 'own empty net counts as 0' case
        // checks that NULL is read as zero.
        if (c.ownNet)
            exec(QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat, fiyat) "
                                "VALUES (7, '12 Kg Tüp', ?, ?)"),
                 {QString::fromUtf8(c.ownNet).isEmpty()
                      ? QVariant()
                      : QVariant(QString::fromUtf8(c.ownNet).toDouble()),
                  QString::fromUtf8(c.ownDiscount)});
        if (c.groupDiscount)
            exec(QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi, fiyat) VALUES ('12 Kg "
                                "Tüp', 'Restoran', ?)"),
                 {QString::fromUtf8(c.groupDiscount)});
        // Subscriber 7 in group 'Restoran' matches both inserted rows; the expected text is parsed
        // with a decimal comma.
        EXPECT_EQ(r.SubscriberUnitPrice(QStringLiteral("12 Kg Tüp"), 7, QStringLiteral("Restoran")),
                  Money::parse(QString::fromUtf8(c.expected)));
    }
    // Halves of the fourth decimal go to the even neighbour.
    EXPECT_EQ(DataRoutines::applyDiscount(Money::fromRaw(3), QStringLiteral("%50")),
              Money::fromRaw(2));
    // Raw units are the fourth decimal. Half of 3 is 1,5, which rounds to 2; half of 1 is 0,5,
    // which rounds to 0. Both go to the even neighbour rather than always up.
    EXPECT_EQ(DataRoutines::applyDiscount(Money::fromRaw(1), QStringLiteral("%50")),
              Money::fromRaw(0));
    // Another group's discount does not apply.
    EXPECT_EQ(r.SubscriberUnitPrice(QStringLiteral("12 Kg Tüp"), 7, QStringLiteral("Ev")),
              Money::lira(850));
    // A product that does not exist costs nothing rather than failing the order.
    EXPECT_EQ(r.SubscriberUnitPrice(QStringLiteral("Yok"), 7, QStringLiteral("Ev")), Money());
}

// Only the product whose bos_urun is filled yields a name; a product with an empty bos_urun and an
// unknown product both give an empty string.
TEST_F(DataRoutinesTest, EmptyProductOf)
{
    EXPECT_EQ(r.EmptyProductOf(QStringLiteral("12 Kg Tüp")), QStringLiteral("12 Kg Boş Tüp"));
    EXPECT_EQ(r.EmptyProductOf(QStringLiteral("12 Kg Boş Tüp")), QString());
    EXPECT_EQ(r.EmptyProductOf(QStringLiteral("Bilinmeyen")), QString());
}

// With doubles, 0,1 + 0,2 + 0,2 − 0,5 would leave a small residue; kept in four decimals the
// balance is exactly zero.
TEST_F(DataRoutinesTest, BalanceAddsInFourDecimals)
{
    addSubscriber(7, {{QStringLiteral("sonbakiye"), 0.1}});
    addSubscriber(8);
    for (int i = 0; i < 2; ++i)
        r.AddToSubscriberBalance(Money::fromDouble(0.2), 7);
    r.AddToSubscriberBalance(Money::parse(QStringLiteral("-0,5")), 7);
    EXPECT_EQ(Money::fromVariant(
                  scalar(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 7"))),
              Money());
    r.AddToSubscriberBalance(Money::lira(850), 8); // empty balance counts as 0
    EXPECT_EQ(scalar(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 8")).toDouble(),
              850.0);
}

// Postings of one day and account add into a single row; another day or another account gets its
// own row.
TEST_F(DataRoutinesTest, OneDailySalesRowPerDayAndAccount)
{
    const QDate day(2026, 12, 15);
    r.PostDailySalesIncome(Money::lira(850), QStringLiteral("Kasa"), day);
    r.PostDailySalesIncome(Money::parse(QStringLiteral("120,5")), QStringLiteral("Kasa"), day);
    r.PostDailySalesIncome(Money::lira(100), QStringLiteral("Araç 1"), day);
    r.PostDailySalesIncome(Money::lira(40), QStringLiteral("Kasa"), day.addDays(1));
    // A hand-made row of the same day with another description is not the sales row.
    exec(QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, aciklama, gelir) VALUES "
                        "('2026-12-15', 'Kasa', 'Kira', 5)"));
    // Posted after the hand-made row so the routine must still find its own row by description and
    // not add into 'Kira'.
    r.PostDailySalesIncome(Money::lira(1), QStringLiteral("Kasa"), day);

    // Ordered by day, then account, so 'Araç 1' sorts before 'Kasa' on the first day and the next
    // day's row comes last.
    const auto list =
        rows(QStringLiteral("SELECT tarih, hesap_adi, gelir, kategori, cins, islem_tarihi "
                            "FROM gelir_gider WHERE aciklama = 'Günlük Satış Toplamı' "
                            "ORDER BY tarih, hesap_adi"));
    // Three rows: two accounts on the first day and 'Kasa' on the next; the 'Kira' row is filtered
    // out by its description.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].value(0).toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(list[0].value(1).toString(), QStringLiteral("Araç 1"));
    EXPECT_EQ(list[1].value(1).toString(), QStringLiteral("Kasa"));
    EXPECT_EQ(Money::fromVariant(list[1].value(2)), Money::parse(QStringLiteral("971,5")));
    // The row also gets fixed kategori and cins values and an islem_tarihi equal to the posted
    // day.
    EXPECT_EQ(list[1].value(3).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(list[1].value(4).toString(), QStringLiteral("TL"));
    EXPECT_EQ(list[1].value(5).toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(list[2].value(0).toString(), QStringLiteral("2026-12-16"));
}

TEST_F(DataRoutinesTest, StockDecreasesWhereTheAccountKeepsIt)
{
    // 'Kasa' is a main store, so the product's own stock falls from 100 to 98.
    r.DecreaseStock(QStringLiteral("12 Kg Tüp"), 2, QStringLiteral("Kasa"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = '12 Kg Tüp'"))
                  .toDouble(),
              98.0);

    exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, stok_durumu) VALUES ('Araç "
                        "1', '12 Kg Tüp', 10)"));
    // 'Araç 1' keeps its own row: 10 − 3 = 7, while the product's main stock stays at 98.
    r.DecreaseStock(QStringLiteral("12 Kg Tüp"), 3, QStringLiteral("Araç 1"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT stok_durumu FROM depo_urunler WHERE hesap_adi = 'Araç 1'"))
            .toDouble(),
        7.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = '12 Kg Tüp'"))
                  .toDouble(),
              98.0);

    // A vehicle without a row for the product gets one, below zero, with the product's unit.
    r.DecreaseStock(QStringLiteral("19 Lt Su"), 4, QStringLiteral("Araç 1"));
    // Exactly one row must exist after the decrease: the routine creates it with −4 and copies
    // birim from the product.
    const auto row = rows(
        QStringLiteral("SELECT stok_durumu, birim FROM depo_urunler WHERE urun_adi = '19 Lt Su'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(0).toDouble(), -4.0);
    EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("Adet"));
    // Negative quantities (a reversal) put stock back.
    r.DecreaseStock(QStringLiteral("12 Kg Tüp"), -2, QStringLiteral("Kasa"));
    // −2 on 'Kasa' returns the 98 to 100, so reversal goes through the same routine.
    EXPECT_EQ(scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = '12 Kg Tüp'"))
                  .toDouble(),
              100.0);
}

// Status "0" counts as given and "1" as returned; after every move the subscriber's emanet column
// must hold the running balance per material.
TEST_F(DataRoutinesTest, DepositSummaryCountsGivenAgainstReturned)
{
    addSubscriber(7);
    const QDate day(2026, 12, 15);
    struct Move
    {
        const char *material;
        int count;
        const char *status;
        const char *summaryAfter;
    };
    // Trace: 3 given, then 2 of the other material given, then 3 returned leaves 0, so that piece
    // disappears. Next 2 − 3 = −1 is shown as it is. One more given brings it to 0, and with every
    // count at 0 the text is empty.
    const Move moves[] = {
        {"12 Kg Boş Tüp", 3, "0", "12 Kg Boş Tüp : 3 / "},
        {"19 Lt Boş", 2, "0", "12 Kg Boş Tüp : 3 / 19 Lt Boş : 2 / "},
        {"12 Kg Boş Tüp", 3, "1", "19 Lt Boş : 2 / "}, // all returned: no piece
        {"19 Lt Boş", 3, "1", "19 Lt Boş : -1 / "},    // more back than given
        {"19 Lt Boş", 1, "0", ""},                     // all counts 0: empty text
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.summaryAfter);
        // 42 is passed as the sale id; the final rows check it and the given day are stored on the
        // emanet row.
        r.RecordDeposit(7, QString::fromUtf8(m.material), m.count, QString::fromUtf8(m.status), 42,
                        day);
        EXPECT_EQ(scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7")).toString(),
                  QString::fromUtf8(m.summaryAfter));
    }
    // The newest row is found by the highest id, which assumes ids grow with insertion.
    const auto last =
        rows(QStringLiteral("SELECT Tarih, satis_id FROM emanet ORDER BY id DESC LIMIT 1")).first();
    EXPECT_EQ(last.value(0).toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(last.value(1).toInt(), 42);
    // Manual rows carry no sale id.
    r.RecordDeposit(7, QStringLiteral("19 Lt Boş"), 1, QStringLiteral("0"), QVariant(), day);
    // A null QVariant as the sale id must be stored as NULL, not as 0.
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT satis_id FROM emanet ORDER BY id DESC LIMIT 1")).isNull());
}

TEST_F(DataRoutinesTest, MapAddressFallsBackToTheDealersPlace)
{
    // The dealer's il and ilce are the fallback for subscribers that have none of their own.
    exec(QStringLiteral("UPDATE admin SET bayi_il = 'İSTANBUL', bayi_ilce = 'KADIKÖY'"));
    addSubscriber(1, {{QStringLiteral("mahalle"), QStringLiteral("FENERBAHÇE")},
                      {QStringLiteral("cadde"), QStringLiteral("BAĞDAT")},
                      {QStringLiteral("sokak"), QStringLiteral("GÜL")},
                      {QStringLiteral("il"), QStringLiteral("ANKARA")},
                      {QStringLiteral("ilce"), QStringLiteral("ÇANKAYA")}});
    addSubscriber(2, {{QStringLiteral("sokak"), QStringLiteral("LALE")}});
    // With its own il and ilce the subscriber's text ends in il then ilce, after the MAH, CAD and
    // SOK suffixes.
    EXPECT_EQ(r.SubscriberMapAddress(1),
              QStringLiteral("FENERBAHÇE MAH BAĞDAT CAD GÜL SOK ANKARA ÇANKAYA"));
    // The fallback puts the dealer's ilce before il and leaves a trailing blank, and the test
    // expects exactly that text.
    EXPECT_EQ(r.SubscriberMapAddress(2), QStringLiteral("LALE SOK KADIKÖY İSTANBUL "));
    // An unknown subscriber number gives an empty string instead of an error.
    EXPECT_EQ(r.SubscriberMapAddress(99), QString());
}

TEST_F(DataRoutinesTest, AddressLineJoinsOnlyFilledPieces)
{
    addSubscriber(1, {{QStringLiteral("mahalle"), QStringLiteral("CUMHURİYET")},
                      {QStringLiteral("cadde"), QStringLiteral("ATATÜRK")},
                      {QStringLiteral("sokak"), QStringLiteral("GÜL")},
                      {QStringLiteral("site_adi"), QStringLiteral("ÇAMLIK")},
                      {QStringLiteral("apartman"), QStringLiteral("DENİZ")},
                      {QStringLiteral("blok"), QStringLiteral("A")},
                      {QStringLiteral("no1"), QStringLiteral("12")},
                      {QStringLiteral("kat"), QStringLiteral("3")},
                      {QStringLiteral("abonelik"), QStringLiteral("7")}});
    addSubscriber(2, {{QStringLiteral("sokak"), QStringLiteral("LALE")},
                      {QStringLiteral("no1"), QStringLiteral("5")}});
    addSubscriber(3);
    // The line is built from a whole abone row as read by SELECT *, so the static routine needs no
    // connection of its own.
    auto line = [&](int no) {
        return DataRoutines::SubscriberAddressLine(
            rows(QStringLiteral("SELECT * FROM abone WHERE abone_no = ?"), {no}).first());
    };
    // Each filled piece gets its suffix; abonelik appears as D:. The double blank before No: is
    // part of the expected text.
    EXPECT_EQ(line(1), QStringLiteral("CUMHURİYET Mh. ATATÜRK Cd. GÜL Sk. ÇAMLIK Sitesi. DENİZ "
                                      "Apt. A Blok  No:12 Kat:3 D:7"));
    EXPECT_EQ(line(2), QStringLiteral("LALE Sk.  No:5"));
    // A subscriber with no address pieces yields an empty string, not a string of suffixes.
    EXPECT_EQ(line(3), QString());
}
