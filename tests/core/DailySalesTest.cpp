/*
 * Tests DailySales on the fixture's day. The selections built from filters, search boxes and
 * receipts are run through the fixture, and the totals and panel texts are checked against the
 * listed lines. Announcing, grid edits and repricing change lines in place, and delivered or
 * missing lines are refused. Invoice selection, the unit price net of VAT, message texts, invoice
 * notes and the print hand-over are also covered. SubscriberRegister's advanced search is checked,
 * including that its count query matches its rows.
 */
#include "sales/DailySales.h"
#include "DailySalesFixture.h"
#include "data/DbError.h"
#include "subscribers/SubscriberRegister.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

TEST_F(DailySalesTest, FiltersNarrowTheDayAndTumuRemovesOnlyItsOwn)
{
    struct Case
    {
        const char *state, *place, *type, *product;
        QList<qint64> expected; // newest line first
    };
    const Case cases[] = {
        {"Tümü", "Tümü", "Tümü", "Tümü", {3, 2, 1}},
        {"Bekleyenler", "Tümü", "Tümü", "Tümü", {1}},
        {"Araca Bildirilenler", "Tümü", "Tümü", "Tümü", {2}},
        {"Verilenler", "Tümü", "Tümü", "Tümü", {3}},
        {"Tümü", "Araç 1", "Tümü", "Tümü", {3, 2}},
        {"Tümü", "Araç 1", "Nakit", "Tümü", {3}},
        {"Tümü", "Tümü", "Tümü", "Su", {3, 2}},
        {"Bekleyenler", "Araç 1", "Tümü", "Tümü", {}},
    };
    for (const Case &c : cases) {
        DailySales::Filter f;
        f.day = QDate(2026, 12, 15);
        f.state = s(c.state);
        f.paymentPlace = s(c.place);
        f.paymentType = s(c.type);
        f.product = s(c.product);
        EXPECT_EQ(listed(DailySales::day(f)), c.expected)
            << c.state << " " << c.place << " " << c.type << " " << c.product;
    }
}

TEST_F(DailySalesTest, SearchBoxesIgnoreTheFiltersAndTheReceiptIgnoresTheDay)
{
    exec(s("UPDATE satislar SET fis_no = '77', alan1 = 'D-12' WHERE satis_no IN (1, 4)"));
    EXPECT_EQ(listed(DailySales::customer(QDate(2026, 12, 15), s("KAYA"))), (QList<qint64>{3, 1}));
    // Typed wildcards are letters, not patterns.
    EXPECT_TRUE(listed(DailySales::customer(QDate(2026, 12, 15), s("%"))).isEmpty());
    // "D-1" finds "D-12", so the dispenser search matches part of the text and spans both days.
    EXPECT_EQ(listed(DailySales::dispenser(s("D-1"))), (QList<qint64>{4, 1}));
    const auto receipt = DailySales::receipt(s("77"));
    const QList<qint64> byReceipt = listed(receipt);
    // The receipt result is compared as a set because its order is not asserted. Its totals flag
    // is off.
    EXPECT_EQ(QSet<qint64>(byReceipt.begin(), byReceipt.end()), (QSet<qint64>{1, 4}));
    EXPECT_FALSE(receipt.totals);
    EXPECT_EQ(listed(DailySales::everything()), (QList<qint64>{3, 2, 1, 4}));
}

TEST_F(DailySalesTest, TotalsAreThoseOfTheListedLines)
{
    DailySales::Filter f;
    f.day = QDate(2026, 12, 15);
    const DailySales::Totals t = daily().totals(DailySales::day(f));
    EXPECT_EQ(t.lines, 3);
    EXPECT_DOUBLE_EQ(t.quantity, 6);
    EXPECT_EQ(t.empties, 3);
    EXPECT_EQ(DailySales::panelTexts(t),
              (QStringList{s("Sipariş Sayısı : 3"), s("Ürün Adedi : 6"), s("Boş Adedi : 3"),
                           s("G.Toplam : 1.780,00 TL "), s("Alınan : 1.720,00 TL "),
                           s("Kalan : 60,00 TL ")}));
    // The Su pieces add across lines: 3 + 1 = 4.
    EXPECT_EQ(daily().productPieces(f.day), s("12 Kg Tüp:2 , Su:4"));

    f.state = s("Verilenler");
    EXPECT_EQ(daily().totals(DailySales::day(f)).lines, 1);

    // A day without lines: zeros everywhere and no product pieces.
    f = {};
    f.day = QDate(2026, 12, 20);
    EXPECT_EQ(
        DailySales::panelTexts(daily().totals(DailySales::day(f))),
        (QStringList{s("Sipariş Sayısı : 0"), s("Ürün Adedi : 0"), s("Boş Adedi : 0"),
                     s("G.Toplam : 0,00 TL "), s("Alınan : 0,00 TL "), s("Kalan : 0,00 TL ")}));
    EXPECT_EQ(daily().productPieces(f.day), QString());
}

TEST_F(DailySalesTest, AnnouncingLeavesDeliveredLinesDelivered)
{
    EXPECT_EQ(daily().announce({1, 2, 3}), 1);
    EXPECT_EQ(Sql::texts(db(), s("SELECT verildi FROM satislar WHERE satis_no IN (1, 2, 3) "
                                 "ORDER BY satis_no"))
                  .join(QString()),
              s("SSE"));
}

TEST_F(DailySalesTest, GridEditsRepriceAndNeverTouchADeliveredLine)
{
    // This admin setting makes the received amount follow the repriced total. The edits below
    // depend on it.
    exec(s("UPDATE admin SET alinan = 'True'"));
    // Quantity: repriced, and the received amount follows the new total.
    EXPECT_EQ(daily().edit(1, s("miktar"), s("3")), DailySales::Edit::Stored);
    QSqlRecord l = daily().line(1);
    // Three pieces at the stored unit price of 850 give 2550.
    EXPECT_DOUBLE_EQ(l.value(s("kdv_tutar")).toDouble(), 2550);
    EXPECT_DOUBLE_EQ(l.value(s("alinan")).toDouble(), 2550);
    // The received amount typed by hand stays what was typed.
    EXPECT_EQ(daily().edit(1, s("alinan"), s("2.000,50")), DailySales::Edit::Stored);
    l = daily().line(1);
    EXPECT_DOUBLE_EQ(l.value(s("alinan")).toDouble(), 2000.5);
    // The remainder is the total minus the typed amount: 2550 − 2000.5 = 549.5.
    EXPECT_DOUBLE_EQ(l.value(s("kalan")).toDouble(), 549.5);
    // Paid on credit: nothing received.
    EXPECT_EQ(daily().edit(1, s("odeme_sekli"), s("Veresiye")), DailySales::Edit::Stored);
    EXPECT_DOUBLE_EQ(daily().line(1).value(s("alinan")).toDouble(), 0);

    const QSqlRecord before = daily().line(3);
    EXPECT_EQ(daily().edit(3, s("miktar"), s("9")), DailySales::Edit::Delivered);
    EXPECT_EQ(daily().edit(3, s("aciklama"), s("x")), DailySales::Edit::Delivered);
    // Edits to a delivered line are refused whatever the column, and the whole record stays as it
    // was.
    EXPECT_EQ(daily().line(3), before);

    struct Bad
    {
        const char *column, *value;
    };
    // Text in number columns and a fraction in the empties are refused. A valid number in
    // kdv_tutar is refused too.
    for (const Bad &b : {Bad{"miktar", "iki"}, Bad{"alinan", "çok"}, Bad{"kdv_tutar", "1"},
                         Bad{"emanet_miktar", "1,5"}})
        EXPECT_EQ(daily().edit(1, s(b.column), s(b.value)), DailySales::Edit::BadValue) << b.column;
    EXPECT_EQ(daily().edit(99, s("miktar"), s("1")), DailySales::Edit::Gone);

    // A barcode scanned into a quantity cell, or an amount no dealer meets: refused, the line
    // stays as it was.
    const QSqlRecord kept = daily().line(1);
    for (const Bad &b : {Bad{"miktar", "1234567890123"}, Bad{"emanet_miktar", "3000000000"},
                         Bad{"miktar", "-100001"}, Bad{"alinan", "1.000.000.000"},
                         Bad{"el_iskontosu", "123456789012345678"}})
        EXPECT_EQ(daily().edit(1, s(b.column), s(b.value)), DailySales::Edit::OutOfRange)
            << b.column << " " << b.value;
    EXPECT_EQ(daily().line(1), kept);
}

TEST_F(DailySalesTest, InvoiceSelectionIsTheSubscribersWaitingLinesOfTheDay)
{
    addLine(5, 7, s("2026-12-15 11:00:00"), s("Su"), 2, s("Kasa"), s("Nakit"), s("H"), 40, 40, 0);
    auto numbers = [&](qint64 line) {
        QList<qint64> out;
        for (const QSqlRecord &r : daily().invoiceSelection(line, QDate(2026, 12, 15)))
            out << r.value(s("satis_no")).toLongLong();
        return out;
    };
    EXPECT_EQ(numbers(3), (QList<qint64>{1, 5})); // line 3 itself is delivered
    exec(s("UPDATE satislar SET masa = 'A' WHERE satis_no IN (1, 3)"));
    EXPECT_EQ(numbers(3), (QList<qint64>{1}));
    // The subscriber's columns come along.
    EXPECT_EQ(
        daily().invoiceSelection(1, QDate(2026, 12, 15)).value(0).value(s("soyadi")).toString(),
        s("KAYA"));
    EXPECT_TRUE(daily().invoiceSelection(1, QDate(2026, 12, 20)).isEmpty());
}

TEST_F(DailySalesTest, InvoiceUnitPriceAndMessageTexts)
{
    // With VAT included, the price is divided by 1 + rate: 118 / 1.18 = 100, and 100 / 1.08 ≈
    // 92.5926. With false, the price is returned unchanged.
    EXPECT_EQ(DailySales::invoiceUnitPrice(Money::lira(118), 18, true), Money::lira(100));
    EXPECT_EQ(DailySales::invoiceUnitPrice(Money::lira(100), 8, true).toPlain(), s("92,5926"));
    EXPECT_EQ(DailySales::invoiceUnitPrice(Money::lira(118), 18, false), Money::lira(118));

    exec(
        s("UPDATE abone SET mahalle = 'Çamlık', sokak = 'Gül', no1 = '5', kat = '2', "
          "telefon = '2123334455', cep_tel = '05321234567', sonbakiye = 150.5 WHERE abone_no = 7"));
    const QSqlRecord a = rows(s("SELECT * FROM abone WHERE abone_no = 7")).value(0);
    const QSqlRecord l = daily().line(1);
    EXPECT_EQ(DailySales::vehicleMessage(l, a),
              s("AYŞE KAYA Çamlık Mh. Gül Sk.  No: 5 K: 2 Tl: 2123334455 CTel: 05321234567 "
                "12 Kg Tüp 2 Adet, SONBAKİYE: 150,5 TL "));
    EXPECT_EQ(DailySales::subscriberMessage(l, a),
              s("Abone:AYŞE KAYA Çamlık Mh. Gül Sk.  No: 5 K: 2 12 Kg Tüp 2 Adet Kasa"));
    // The last argument only decides whether a space goes between the amount and "TL".
    EXPECT_EQ(DailySales::creditMessage(s("AYŞE"), s("KAYA"), Money::lira(60), false),
              s("Sayın AYŞE KAYA: 60TL veresiyeniz hesabınıza aktarılmıştır"));
    EXPECT_EQ(DailySales::creditMessage(s("AYŞE"), s("KAYA"), Money::lira(60), true),
              s("Sayın AYŞE KAYA: 60 TL veresiyeniz hesabınıza aktarılmıştır"));
    EXPECT_EQ(daily().placeMobile(s("Araç 1")), s("05551112233"));
    // Kasa was inserted with an empty ceptel, so it yields an empty string.
    EXPECT_EQ(daily().placeMobile(s("Kasa")), QString());
}

TEST_F(DailySalesTest, RepricingAQuantityIsTheGridEditOfIt)
{
    // A line whose total went astray is priced again as storing its quantity would price it.
    exec(s("UPDATE satislar SET kdv_tutar = 0 WHERE satis_no = 1"));
    EXPECT_EQ(daily().repriceQuantity(1), DailySales::Edit::Stored);
    const double repriced =
        scalar(s("SELECT kdv_tutar FROM satislar WHERE satis_no = 1")).toDouble();
    exec(s("UPDATE satislar SET kdv_tutar = 0 WHERE satis_no = 1"));
    // Storing the same quantity of 2 gives the same total as repriceQuantity, which is what the
    // comparison below checks.
    daily().edit(1, s("miktar"), 2);
    EXPECT_NE(repriced, 0);
    EXPECT_EQ(repriced, scalar(s("SELECT kdv_tutar FROM satislar WHERE satis_no = 1")).toDouble());
    EXPECT_EQ(daily().repriceQuantity(3), DailySales::Edit::Delivered);
    EXPECT_EQ(daily().repriceQuantity(99), DailySales::Edit::Gone);
}

TEST_F(DailySalesTest, InvoiceNumberIsNotedOnTheLinesThatAreThere)
{
    exec(s("UPDATE satislar SET aciklama = ? WHERE satis_no = 1"), {QString(95, QLatin1Char('x'))});
    const QList<QSqlRecord> noted = daily().noteInvoice({2, 99, 1}, s("F7"));
    ASSERT_EQ(noted.size(), 2);
    EXPECT_EQ(noted[0].value(s("satis_no")).toLongLong(), 2);
    EXPECT_EQ(noted[1].value(s("satis_no")).toLongLong(), 1);
    // The lines as they were before the note.
    EXPECT_EQ(noted[1].value(s("aciklama")).toString(), QString(95, QLatin1Char('x')));
    EXPECT_EQ(scalar(s("SELECT aciklama FROM satislar WHERE satis_no = 2")).toString(),
              s(" F.No : F7"));
    EXPECT_EQ(scalar(s("SELECT aciklama FROM satislar WHERE satis_no = 1")).toString(),
              QString(95, QLatin1Char('x')) + s(" F.No"));
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM satislar WHERE aciklama LIKE '%F.No%'")).toInt(), 2);
}

TEST_F(DailySalesTest, PrintHandOverReplacesTheKeys)
{
    exec(s("INSERT INTO rapor_suz (abone_no) VALUES (99)"));
    // The earlier 99 row is gone. The table holds just the given keys, in the given order.
    daily().handOverForPrint({3, 1});
    EXPECT_EQ(Sql::texts(db(), s("SELECT abone_no FROM rapor_suz ORDER BY rowid")).join(','),
              s("3,1"));
}

// ---- the desk's subscriber search -------------------------------------------------------

TEST_F(DailySalesTest, AdvancedSearchConditions)
{
    exec(s("UPDATE abone SET mahalle = 'Çamlık', yol = 3, sonbakiye = 150 WHERE abone_no = 7"));
    exec(s("UPDATE abone SET mahalle = 'Merkez', yol = 4, sonbakiye = 0 WHERE abone_no = 8"));
    // Subscriber 10 is inactive. Its high balance and its name would match some of the filters
    // below, yet it never appears.
    addSubscriber(10, {{s("adi"), s("ÇAĞRI")}, {s("aktif"), s("0")}, {s("sonbakiye"), 500}});
    struct Case
    {
        SubscriberRegister::Advanced filter;
        QList<int> expected;
    };
    auto with = [](auto set) {
        SubscriberRegister::Advanced f;
        set(f);
        return f;
    };
    // The balance bounds are inclusive: 0 to 150 takes both 8 (0) and 7 (150). An upper bound
    // alone filters nothing, since 7 at 150 still passes "to 100".
    const Case cases[] = {
        {with([](auto &) {}), {7, 8}},
        {with([](auto &f) { f.mahalle = s("çam"); }), {7}}, // Turkish case folded
        {with([](auto &f) { f.adi = s("a"); }), {7, 8}},
        {with([](auto &f) { f.adi = s("ça"); }), {}}, // inactive subscribers never show
        {with([](auto &f) { f.yol = s("4"); }), {8}},
        {with([](auto &f) {
             f.bakiyeFrom = s("0");
             f.bakiyeTo = s("150");
         }),
         {7, 8}},
        {with([](auto &f) { f.bakiyeFrom = s("1"); }), {7}},
        {with([](auto &f) { f.bakiyeTo = s("100"); }), {7, 8}}, // the upper bound alone
        {with([](auto &f) {
             f.bakiyeFrom = s("151");
             f.bakiyeTo = s("999");
         }),
         {}},
        {with([](auto &f) {
             f.adi = s("A");
             f.mahalle = s("Mer");
         }),
         {8}},
    };
    for (const Case &c : cases) {
        const auto q = SubscriberRegister::advanced(c.filter, Sql::dialectOf(db()));
        QList<int> got;
        for (const QSqlRecord &r : rows(q.sql, q.binds))
            got << r.value(s("abone_no")).toInt();
        EXPECT_EQ(got, c.expected) << q.sql.toStdString();
        // The count query uses the same binds and must agree with the number of rows.
        EXPECT_EQ(scalar(q.countSql, q.binds).toInt(), got.size());
    }
}
