/*
 * Tests deposit movements and debt collections on a shared database fixture. It covers
 * hand-entered and delivery-written movements of empties, their effect on main and place stock and
 * on the emanet summary, and removing them one at a time or all at once. It also covers
 * collections that write a sale line, cash income and a lower balance, refusals that write
 * nothing, reversal and re-posting, rollback when a statement fails, and reminders dated ahead.
 */
#include "TestDb.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "sales/Collections.h"
#include "sales/Deposits.h"
#include "sales/SalePosting.h"

using namespace zozir;
using namespace zozir::test;

namespace {

// Builds a QString from UTF-8 bytes; the anonymous namespace keeps it local to this file.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

class DepositsCollectionsTest : public DbTest
{
protected:
    Deposits deposits{QSqlDatabase()};
    Collections collections{QSqlDatabase()};
    const QDate today{2026, 12, 15};

    void SetUp() override
    {
        DbTest::SetUp();
        deposits = Deposits(db());
        collections = Collections(db());
        exec(QStringLiteral(
            "INSERT INTO urunler (urun_adi, fiyati, birim, stok_durumu, bos_urun) VALUES "
            "('19 Lt Su', 60, 'Adet', 100, 'Boş Damacana'), ('Boş Damacana', 0, 'Adet', 40, ''), "
            "('12 Kg Tüp', 850, 'Adet', 100, '12 Kg Boş Tüp'), ('12 Kg Boş Tüp', 0, 'Adet', 10, "
            "'')"));
        exec(QStringLiteral(
            "INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)"));
        addSubscriber(7, {{QStringLiteral("adi"), u("AYŞE")},
                          {QStringLiteral("soyadi"), u("KAYA")},
                          {QStringLiteral("sonbakiye"), 100}});
    }
    double num(const QString &sql, const QVariantList &b = {}) { return scalar(sql, b).toDouble(); }
    double stock(const QString &product)
    {
        return num(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"), {product});
    }
    double depotStock(const QString &product, const QString &place)
    {
        return num(QStringLiteral(
                       "SELECT stok_durumu FROM depo_urunler WHERE urun_adi = ? AND hesap_adi = ?"),
                   {product, place});
    }
    QString summary()
    {
        return scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7")).toString();
    }
    double balance()
    {
        return num(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 7"));
    }
    QVariant cash(const QString &place = QStringLiteral("Kasa"))
    {
        return scalar(
            QStringLiteral("SELECT gelir FROM gelir_gider WHERE hesap_adi = ? AND aciklama = ?"),
            {place, u("Günlük Satış Toplamı")});
    }
    bool nothingOf(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                   .toInt() == 0;
    }
    qint64 deliveredLine(const QString &place, int quantity, int empties)
    {
        exec(QStringLiteral(
                 "INSERT INTO satislar (abone_no, tarih, urun, miktar, emanet_miktar, teslim_eden, "
                 "odeme_sekli, durum, grup, alinan) VALUES (7, '2026-12-15', '19 Lt Su', ?, ?, ?, "
                 "'Nakit', '1', 'Ev', 0)"),
             {quantity, empties, place});
        const qint64 no = scalar(QStringLiteral("SELECT MAX(satis_no) FROM satislar")).toLongLong();
        EXPECT_EQ(SalePosting(db()).post(no), SalePosting::Result::Done);
        return no;
    }
    Collections::Payment payment(const char *amount, const char *discount = "",
                                 const char *place = "Kasa")
    {
        Collections::Payment p;
        p.aboneNo = 7;
        p.amount = u(amount);
        p.discount = u(discount);
        p.place = u(place);
        p.paymentType = QStringLiteral("Nakit");
        p.day = today;
        return p;
    }
};

TEST_F(DepositsCollectionsTest, HandEnteredMovementsMoveMainStockAndSummary)
{
    // One call to deposits.add. The expected stocks show that status '0' gives empties to the
    // subscriber and '1' takes them back.
    struct Step
    {
        const char *material;
        int count;
        const char *status;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        const char *summary;
        double emptyStock; // "Boş Damacana", 40 before
    };
    // In the first case, giving 3 drops the empty stock from 40 to 37 and taking 1 back raises it
    // to 38, leaving a net 2 in the summary. The third case nets the empties to zero, so only the
    // cylinder is listed. The fourth names a place, not a product, so no stock row changes.
    const QList<Case> cases = {
        {"give 3, take back 1",
         {{"Boş Damacana", 3, "0"}, {"Boş Damacana", 1, "1"}},
         "Boş Damacana : 2 / ",
         38},
        {"more taken back than given",
         {{"Boş Damacana", 1, "0"}, {"Boş Damacana", 3, "1"}},
         "Boş Damacana : -2 / ",
         42},
        {"netting to zero is left out",
         {{"Boş Damacana", 2, "0"}, {"Boş Damacana", 2, "1"}, {"12 Kg Boş Tüp", 1, "0"}},
         "12 Kg Boş Tüp : 1 / ",
         40},
        {"a material that is no product has no stock", {{"Kasa", 2, "0"}}, "Kasa : 2 / ", 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no movements and the SetUp stock levels, so cases do not add up.
        exec(QStringLiteral("DELETE FROM emanet"));
        exec(QStringLiteral(
            "UPDATE urunler SET stok_durumu = CASE urun_adi WHEN 'Boş Damacana' THEN 40 "
            "WHEN '12 Kg Boş Tüp' THEN 10 ELSE 100 END"));
        for (const Step &s : c.steps)
            deposits.add(7, u(s.material), s.count, QString::fromLatin1(s.status), today);
        // The summary stored on the subscriber row after each add must equal what refreshSummary
        // rebuilds from the movements.
        EXPECT_EQ(summary(), u(c.summary));
        EXPECT_EQ(deposits.refreshSummary(7), u(c.summary));
        EXPECT_EQ(stock(u("Boş Damacana")), c.emptyStock);
    }
    // Only the last case's movement is left. A hand-entered movement carries the day passed to add
    // and no sale id.
    const auto first = deposits.movements(7).first();
    EXPECT_EQ(first.tarih, today);
    EXPECT_TRUE(first.satisId.isNull());

    // A count no dealer meets is refused before anything moves (it once wrapped at 32 bits).
    const double stockBefore = stock(u("Boş Damacana"));
    const QString summaryBefore = summary();
    // The count goes in as a 64-bit literal above the 32-bit range; add throws DbError, and stock
    // and summary keep the values read just before.
    EXPECT_THROW(deposits.add(7, u("Boş Damacana"), 3'000'000'000LL, QStringLiteral("0"), today),
                 DbError);
    EXPECT_EQ(stock(u("Boş Damacana")), stockBefore);
    EXPECT_EQ(summary(), summaryBefore);
}

TEST_F(DepositsCollectionsTest, RemovingAMovementUndoesItsEffects)
{
    // Hand-entered: the main depot gets back what the movement changed.
    const qint64 given = deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today);
    const qint64 taken = deposits.add(7, u("Boş Damacana"), 1, Deposits::Taken, today);
    EXPECT_EQ(stock(u("Boş Damacana")), 38);
    // Removing the give of 3 returns 3 to stock, 38 + 3 = 41, and the summary keeps only the
    // take-back as -1.
    ASSERT_TRUE(deposits.remove(given));
    EXPECT_EQ(stock(u("Boş Damacana")), 41);
    EXPECT_EQ(summary(), u("Boş Damacana : -1 / "));
    // Removing the last movement empties the summary, and removing the same id a second time
    // returns false.
    ASSERT_TRUE(deposits.remove(taken));
    EXPECT_EQ(stock(u("Boş Damacana")), 40);
    EXPECT_EQ(summary(), QString());
    EXPECT_FALSE(deposits.remove(taken));

    // Written by a delivery: the line's empties count as returned in full, and the stock is put
    // right at the place the delivery took it from.
    struct Case
    {
        const char *place;
        int empties;
    };
    // Cases: the main depot with one empty returned, a vehicle with one, and the main depot with
    // five, which is more than the 3 delivered.
    for (const Case &c : {Case{"Kasa", 1}, Case{"Araç 1", 1}, Case{"Kasa", 5}}) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.empties));
        exec(QStringLiteral("UPDATE urunler SET stok_durumu = 40 WHERE urun_adi = 'Boş Damacana'"));
        // Place stock rows are cleared so a vehicle's row reflects only this case's delivery.
        exec(QStringLiteral("DELETE FROM depo_urunler"));
        const qint64 line = deliveredLine(u(c.place), 3, c.empties);
        const double mainBefore = stock(u("Boş Damacana"));
        const double depotBefore = depotStock(u("Boş Damacana"), u(c.place));
        const auto rows = deposits.movements(7);
        ASSERT_EQ(rows.size(), 1);
        ASSERT_TRUE(deposits.remove(rows.first().id));
        // emanet_miktar was written as 1 or 5, and after removal it reads 3, the delivered
        // quantity.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT emanet_miktar FROM satislar WHERE satis_no = ?"), {line})
                .toInt(),
            3);
        EXPECT_EQ(summary(), QString());
        const double back = 3 - c.empties; // what the delivery left with the customer
        // At the main depot the product stock takes the difference. With 1 empty returned, back is
        // 2 and stock goes from 38 to 40; with 5, back is -2 and stock goes from 42 to 40.
        if (QString::fromUtf8(c.place) == QLatin1String("Kasa")) {
            EXPECT_EQ(stock(u("Boş Damacana")), mainBefore + back);
            EXPECT_EQ(stock(u("Boş Damacana")), 40); // as if all empties had come back
        } else {
            // For a vehicle the main stock is untouched, and only that place's depo_urunler row
            // moves.
            EXPECT_EQ(stock(u("Boş Damacana")), mainBefore);
            EXPECT_EQ(depotStock(u("Boş Damacana"), u(c.place)), depotBefore + back);
        }
        // The sale lines are cleared so the next case starts without earlier lines.
        exec(QStringLiteral("DELETE FROM satislar"));
    }
}

TEST_F(DepositsCollectionsTest, RemovingAllLeavesStockAsItIs)
{
    deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today);
    deposits.add(7, u("12 Kg Boş Tüp"), 2, Deposits::Taken, today);
    addSubscriber(8);
    deposits.add(8, u("Boş Damacana"), 1, Deposits::Given, today);
    // removeAll drops only subscriber 7's movements and gives no stock back. Empties stay at 40 -
    // 3 - 1 = 36 and cylinders at 10 + 2 = 12.
    deposits.removeAll(7);
    EXPECT_TRUE(deposits.movements(7).isEmpty());
    EXPECT_EQ(deposits.movements(8).size(), 1);
    EXPECT_EQ(summary(), QString());
    EXPECT_EQ(stock(u("Boş Damacana")), 36);
    EXPECT_EQ(stock(u("12 Kg Boş Tüp")), 12);
}

TEST_F(DepositsCollectionsTest, CollectionWritesLineCashAndBalance)
{
    struct Case
    {
        const char *amount;
        const char *discount;
        double paid, discounted, balance;
        const char *note;
    };
    // '12.5' is read as a decimal point, while '1.250,50' and '1.000.000' use dots to group
    // thousands and a comma for decimals. The balance is 100 minus paid minus discount, for
    // example 100 - 1250.5 - 0.5 = -1151.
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
        // Balance, cash book and sale lines are reset per case, so the rows read below belong to
        // this case alone.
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
        // The line carries no price. The paid amount goes in alinan and the discount in
        // el_iskontosu, negated in kdv_tutar; kalan is minus their sum, so 50 paid and 10 discount
        // give -60.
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
        // Exactly one cash row holds the paid amount alone; for 50 paid with 10 discount it holds
        // 50.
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
    // 50 paid with 10 discount adds 50 to the existing 200 of the same day at Kasa, giving 250,
    // and the earlier day's 70 stays.
    ASSERT_EQ(collections.collect(payment("50", "10")), Collections::Result::Done);
    EXPECT_EQ(num(QStringLiteral("SELECT gelir FROM gelir_gider WHERE tarih LIKE '2026-12-15%'")),
              250);
    EXPECT_EQ(num(QStringLiteral("SELECT gelir FROM gelir_gider WHERE tarih LIKE '2026-12-14%'")),
              70);
    // A payment at another place gets its own day row instead of growing Kasa's, and the balance
    // falls to 100 - 50 - 10 - 30 = 10.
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
    // An empty amount or place gives EmptyField. Letters, repeated or mixed separators, a minus
    // sign, or an amount past the limit give BadAmount. A non-numeric or oversized discount gives
    // BadDiscount.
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
        // Nothing is reset between cases, so a stray write would also show in every later case.
        EXPECT_TRUE(nothingOf("satislar"));
        EXPECT_TRUE(nothingOf("gelir_gider"));
        EXPECT_EQ(balance(), 100);
    }
}

TEST_F(DepositsCollectionsTest, ReversingACollectionUndoesBalanceAndCash)
{
    qint64 no = 0;
    ASSERT_EQ(collections.collect(payment("50", "10"), &no), Collections::Result::Done);
    ASSERT_EQ(balance(), 40);
    // reverse returns the 60 taken off (50 paid plus 10 discount) to the balance, the day's cash
    // reads 0, and the line goes back to 'H'.
    ASSERT_EQ(SalePosting(db()).reverse(no), SalePosting::Result::Done);
    EXPECT_EQ(balance(), 100);
    EXPECT_EQ(cash().toDouble(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"), {no}).toString(),
        QStringLiteral("H"));
    // Reversing a collection writes no deposit movement.
    EXPECT_TRUE(nothingOf("emanet"));
    // Delivered again, it collects again with the same amounts.
    ASSERT_EQ(SalePosting(db()).post(no), SalePosting::Result::Done);
    EXPECT_EQ(balance(), 40);
    EXPECT_EQ(cash().toDouble(), 50);
}

TEST_F(DepositsCollectionsTest, AFailingStatementLeavesNothingWritten)
{
    // With cash inserts aborted, collect throws DbError, and neither a sale line nor a balance
    // change survives.
    exec(QStringLiteral("CREATE TRIGGER no_cash BEFORE INSERT ON gelir_gider BEGIN "
                        "SELECT RAISE(ABORT, 'kasa kilitli'); END"));
    EXPECT_THROW(collections.collect(payment("50", "10")), DbError);
    EXPECT_TRUE(nothingOf("satislar"));
    EXPECT_EQ(balance(), 100);

    // With stock updates blocked, add throws and keeps neither the movement row nor a summary.
    exec(QStringLiteral("CREATE TRIGGER no_stock BEFORE UPDATE ON urunler BEGIN "
                        "SELECT RAISE(ABORT, 'stok kilitli'); END"));
    EXPECT_THROW(deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today), DbError);
    EXPECT_TRUE(nothingOf("emanet"));
    EXPECT_EQ(summary(), QString());

    exec(QStringLiteral("DROP TRIGGER no_stock"));
    const qint64 id = deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today);
    // After a give of 3 (stock 40 to 37), a blocked delete makes remove throw, and stock and
    // summary keep the given state.
    exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON emanet BEGIN "
                        "SELECT RAISE(ABORT, 'silinemez'); END"));
    EXPECT_THROW(deposits.remove(id), DbError);
    EXPECT_EQ(stock(u("Boş Damacana")), 37);
    EXPECT_EQ(summary(), u("Boş Damacana : 3 / "));
}

TEST_F(DepositsCollectionsTest, ReminderWaitsOnThePromisedDay)
{
    // remind returns the satis_no of a new line dated on the promised day.
    const qint64 no = collections.remind(7, QDate(2026, 12, 20));
    const QSqlRecord r =
        rows(QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {no}).first();
    EXPECT_EQ(r.value("urun").toString(), u("Borç Hatırlatma"));
    EXPECT_EQ(r.value("verildi").toString(), QStringLiteral("H"));
    EXPECT_EQ(r.value("odeme_sekli").toString(), QStringLiteral("Nakit"));
    EXPECT_EQ(r.value("durum").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.value("adi").toString(), u("7 - AYŞE KAYA"));
    // A reminder records no payment, so alinan stays null, and the balance and cash book are
    // unchanged.
    EXPECT_TRUE(r.value("alinan").isNull());
    // The day lists select by the date column's day range.
    const QString dayList =
        QStringLiteral("SELECT COUNT(*) FROM satislar WHERE tarih >= ? AND tarih < ?");
    // Day lists select the half-open range from a day to the next day, so the reminder is absent
    // on 2026-12-15 and present on 2026-12-20.
    EXPECT_EQ(scalar(dayList, {QStringLiteral("2026-12-15"), QStringLiteral("2026-12-16")}).toInt(),
              0);
    EXPECT_EQ(scalar(dayList, {QStringLiteral("2026-12-20"), QStringLiteral("2026-12-21")}).toInt(),
              1);
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(nothingOf("gelir_gider"));
    // The message is built from the name, the surname and the dotted short date.
    EXPECT_EQ(Collections::reminderText(u("AYŞE"), u("KAYA"), QDate(2026, 12, 20)),
              u("AYŞE KAYA 20.12.2026 tarihinde Borç ödeyecek."));
}
