/*
 * Tests how Collections records a subscriber's debt payment. Each call writes a "Borç Ödeme" sales
 * line, lowers the subscriber's balance by the amount paid plus the discount, and adds only the
 * amount paid to the payment place's day row in gelir_gider. Bad input is refused and writes
 * nothing. A collection can be reversed and posted again through SalePosting. A reminder is
 * written as an undelivered line dated on the promised day. The fixture's balance() starts each
 * case at 100, which every expected balance below is derived from.
 */
#include "sales/Collections.h"
#include "DepositsCollectionsFixture.h"
#include "sales/SalePosting.h"

#include <string>

using namespace zozir;
using namespace zozir::test;

TEST_F(DepositsCollectionsTest, CollectionWritesLineCashAndBalance)
{
    struct Case
    {
        const char *amount;
        const char *discount;
        double paid, discounted, balance;
        const char *note;
    };
    // Every balance is 100 minus the amount paid minus the discount. For "1.250,50" with "0,5",
    // the comma is the decimal mark and the dot groups thousands, so 100 − 1250.5 − 0.5 = −1151.
    // The note is empty whenever there is no discount.
    const Case cases[] = {
        {"50", "10", 50, 10, 40, "10 TL iskonto uygulandı."},
        {"50", "", 50, 0, 50, ""},
        {"12.5", "", 12.5, 0, 87.5, ""},                                      // a decimal point
        {"1.250,50", "0,5", 1250.5, 0.5, -1151, "0,5 TL iskonto uygulandı."}, // thousands dot
        {"1.000.000", "", 1000000, 0, -999900, ""},
        {"0", "30", 0, 30, 70, "30 TL iskonto uygulandı."}, // a discount alone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // Every case starts from the same state: a balance of 100 and empty sales and cash tables.
        // Without this reset, the balances would carry over between cases, and the single cash row
        // checked below would be a second or third row.
        exec(QStringLiteral("UPDATE abone SET sonbakiye = 100"));
        exec(QStringLiteral("DELETE FROM gelir_gider"));
        exec(QStringLiteral("DELETE FROM satislar"));
        qint64 no = 0;
        ASSERT_EQ(collections.collect(payment(c.amount, c.discount), &no),
                  Collections::Result::Done);
        const QSqlRecord r =
            rows(QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {no}).first();
        EXPECT_EQ(r.value("urun").toString(), u("Borç Ödeme"));
        EXPECT_EQ(r.value("verildi").toString(), QStringLiteral("E"));
        EXPECT_EQ(r.value("durum").toString(), QStringLiteral("1"));
        EXPECT_EQ(r.value("adi").toString(), u("7 - AYŞE KAYA"));
        EXPECT_EQ(r.value("soyadi").toString(), u("KAYA"));
        EXPECT_EQ(r.value("grup").toString(), QStringLiteral("Ev"));
        EXPECT_EQ(r.value("tarih").toString(), QStringLiteral("2026-12-15"));
        EXPECT_EQ(r.value("saati").toString(), QStringLiteral("10:30"));
        EXPECT_EQ(r.value("teslim_eden").toString(), QStringLiteral("Kasa"));
        EXPECT_EQ(r.value("odeme_sekli").toString(), QStringLiteral("Nakit"));
        // The line has no sale total. The discount appears as a negative kdv_tutar, and kalan is
        // minus the whole reduction: for 50 with 10, kdv_tutar is −10 and kalan is −60.
        EXPECT_EQ(r.value("tutar").toDouble(), 0);
        EXPECT_EQ(r.value("alinan").toDouble(), c.paid);
        EXPECT_EQ(r.value("el_iskontosu").toDouble(), c.discounted);
        EXPECT_FALSE(r.value("el_iskontosu").isNull());
        EXPECT_EQ(r.value("kdv_tutar").toDouble(), -c.discounted);
        EXPECT_EQ(r.value("kalan").toDouble(), -(c.paid + c.discounted));
        EXPECT_EQ(r.value("aciklama").toString(), u(c.note));
        EXPECT_EQ(balance(), c.balance);
        // The discount never reaches the cash book; a missing day row is created.
        const auto cashRow =
            rows(QStringLiteral("SELECT kategori, gelir, cins, tarih FROM gelir_gider"));
        // There was no row for the day before the collection, so exactly one is created, holding
        // the amount paid without the discount.
        ASSERT_EQ(cashRow.size(), 1);
        EXPECT_EQ(cashRow.first().value(0).toString(), u("Satış"));
        EXPECT_EQ(cashRow.first().value(1).toDouble(), c.paid);
        EXPECT_EQ(cashRow.first().value(2).toString(), QStringLiteral("TL"));
    }
}

TEST_F(DepositsCollectionsTest, CollectionGrowsTheDaysRowOfItsPlaceOnly)
{
    exec(QStringLiteral(
             "INSERT INTO gelir_gider (tarih, hesap_adi, kategori, aciklama, gelir, cins) VALUES "
             "('2026-12-15', 'Kasa', 'Satış', ?, 200, 'TL'), ('2026-12-14', 'Kasa', 'Satış', ?, "
             "70, 'TL')"),
         {u("Günlük Satış Toplamı"), u("Günlük Satış Toplamı")});
    // The existing 15 December row at Kasa grows from 200 by the 50 paid to 250. The 10 discount
    // is not added, and the 14 December row stays at 70.
    ASSERT_EQ(collections.collect(payment("50", "10")), Collections::Result::Done);
    EXPECT_EQ(num(QStringLiteral("SELECT gelir FROM gelir_gider WHERE tarih LIKE '2026-12-15%'")),
              250);
    EXPECT_EQ(num(QStringLiteral("SELECT gelir FROM gelir_gider WHERE tarih LIKE '2026-12-14%'")),
              70);
    // A payment at another place gets its own cash row of 30, and the Kasa row for the same day
    // stays at 250. The balance ends at 100 − 50 − 10 − 30 = 10.
    ASSERT_EQ(collections.collect(payment("30", "", "Araç 1")), Collections::Result::Done);
    EXPECT_EQ(cash(u("Araç 1")).toDouble(), 30);
    EXPECT_EQ(
        num(QStringLiteral(
            "SELECT gelir FROM gelir_gider WHERE tarih LIKE '2026-12-15%' AND hesap_adi = 'Kasa'")),
        250);
    EXPECT_EQ(balance(), 10);
}

TEST_F(DepositsCollectionsTest, RefusedCollectionsWriteNothing)
{
    struct Case
    {
        const char *amount;
        const char *discount;
        const char *place;
        Collections::Result result;
    };
    // The cases are refused for several reasons. Either field may be empty. A minus sign is
    // refused. So is more than one comma, and "12.34,5" is refused while "1.250,50" above is
    // accepted, so a dot must separate groups of three digits. Amounts too large to be real are
    // refused as well.
    const Case cases[] = {
        {"", "", "Kasa", Collections::Result::EmptyField},
        {"50", "", "", Collections::Result::EmptyField},
        {"abc", "", "Kasa", Collections::Result::BadAmount},
        {"1,2,3", "", "Kasa", Collections::Result::BadAmount},
        {"12.34,5", "", "Kasa", Collections::Result::BadAmount},
        {"-5", "", "Kasa", Collections::Result::BadAmount},
        {"50", "on", "Kasa", Collections::Result::BadDiscount},
        // Beyond the amounts a dealer meets (a barcode in the amount box).
        {"1234567890123", "", "Kasa", Collections::Result::BadAmount},
        {"1.000.000.000", "", "Kasa", Collections::Result::BadAmount},
        {"50", "99999999999999999", "Kasa", Collections::Result::BadDiscount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + "|" + c.discount + "|" + c.place);
        EXPECT_EQ(collections.collect(payment(c.amount, c.discount, c.place)), c.result);
        EXPECT_TRUE(nothingOf("satislar"));
        EXPECT_TRUE(nothingOf("gelir_gider"));
        // A refused collection must not touch the balance or either table. This is why the checks
        // follow every case, not only the last.
        EXPECT_EQ(balance(), 100);
    }
}

TEST_F(DepositsCollectionsTest, ReversingACollectionUndoesBalanceAndCash)
{
    qint64 no = 0;
    ASSERT_EQ(collections.collect(payment("50", "10"), &no), Collections::Result::Done);
    ASSERT_EQ(balance(), 40);
    // Reversing marks the line as not delivered ("H") and returns both the balance and the cash
    // row to their state before the collection. No emanet rows are written on either path.
    ASSERT_EQ(SalePosting(db()).reverse(no), SalePosting::Result::Done);
    EXPECT_EQ(balance(), 100);
    EXPECT_EQ(cash().toDouble(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"), {no}).toString(),
        QStringLiteral("H"));
    EXPECT_TRUE(nothingOf("emanet"));
    // Delivered again, it collects again with the same amounts.
    ASSERT_EQ(SalePosting(db()).post(no), SalePosting::Result::Done);
    EXPECT_EQ(balance(), 40);
    EXPECT_EQ(cash().toDouble(), 50);
}

TEST_F(DepositsCollectionsTest, ReminderWaitsOnThePromisedDay)
{
    // The reminder is dated on the promised day, 20 December, not on the collection day, 15
    // December. It is undelivered, has a null alinan, and touches neither the balance nor the cash
    // book.
    const qint64 no = collections.remind(7, QDate(2026, 12, 20));
    const QSqlRecord r =
        rows(QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {no}).first();
    EXPECT_EQ(r.value("urun").toString(), u("Borç Hatırlatma"));
    EXPECT_EQ(r.value("verildi").toString(), QStringLiteral("H"));
    EXPECT_EQ(r.value("odeme_sekli").toString(), QStringLiteral("Nakit"));
    EXPECT_EQ(r.value("durum").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("adi").toString(), u("7 - AYŞE KAYA"));
    EXPECT_TRUE(r.value("alinan").isNull());
    // The day lists select by the date column's day range.
    const QString dayList =
        QStringLiteral("SELECT COUNT(*) FROM satislar WHERE tarih >= ? AND tarih < ?");
    // The 15 December range finds nothing and the 20 December range finds the reminder. This shows
    // that tarih holds the promised date.
    EXPECT_EQ(scalar(dayList, {QStringLiteral("2026-12-15"), QStringLiteral("2026-12-16")}).toInt(),
              0);
    EXPECT_EQ(scalar(dayList, {QStringLiteral("2026-12-20"), QStringLiteral("2026-12-21")}).toInt(),
              1);
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(nothingOf("gelir_gider"));
    // reminderText joins the name and surname, then writes the date as day.month.year with leading
    // zeros.
    EXPECT_EQ(Collections::reminderText(u("AYŞE"), u("KAYA"), QDate(2026, 12, 20)),
              u("AYŞE KAYA 20.12.2026 tarihinde Borç ödeyecek."));
}
