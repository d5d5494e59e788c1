/*
 * Checks the deposit ledger in the emanet table: hand-entered movements given ("0") or taken back
 * ("1"), removing one movement or all of a subscriber's, rollback when a statement fails, and the
 * newest-first list text. Each test reads back both the subscriber's summary text and the product
 * stock, so a movement's effect is seen on both sides.
 */
#include "sales/Deposits.h"
#include "DepositsCollectionsFixture.h"
#include "WindowServicesFixture.h"
#include "data/DbError.h"

#include <string>

using namespace zozir;
using namespace zozir::test;

TEST_F(DepositsCollectionsTest, HandEnteredMovementsMoveMainStockAndSummary)
{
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
        // Expected main stock after the steps: a given count lowers it and a taken count raises
        // it, e.g. 40 - 3 + 1 = 38 in the first case and 40 - 1 + 3 = 42 in the second.
        double emptyStock; // "Boş Damacana", 40 before
    };
    // The summary shows each material's net given count as "name : net / ". It leaves out a
    // material whose net is zero, and it still lists a material that is no product, whose steps
    // move no stock.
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
        // Each case starts from an empty ledger and known stock; otherwise the previous case's
        // rows and stock changes would be counted again.
        exec(QStringLiteral("DELETE FROM emanet"));
        exec(QStringLiteral(
            "UPDATE urunler SET stok_durumu = CASE urun_adi WHEN 'Boş Damacana' THEN 40 "
            "WHEN '12 Kg Boş Tüp' THEN 10 ELSE 100 END"));
        for (const Step &s : c.steps)
            deposits.add(7, u(s.material), s.count, QString::fromLatin1(s.status), today);
        EXPECT_EQ(summary(), u(c.summary));
        // refreshSummary rebuilds the text from the rows and must match the summary the adds left
        // behind.
        EXPECT_EQ(deposits.refreshSummary(7), u(c.summary));
        EXPECT_EQ(stock(u("Boş Damacana")), c.emptyStock);
    }
    // This is a row of the last case. A hand-entered movement keeps the date passed in and has no
    // sale id.
    const auto first = deposits.movements(7).first();
    EXPECT_EQ(first.tarih, today);
    EXPECT_TRUE(first.satisId.isNull());

    // A count no dealer meets is refused before anything moves (it once wrapped at 32 bits).
    const double stockBefore = stock(u("Boş Damacana"));
    const QString summaryBefore = summary();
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
    ASSERT_TRUE(deposits.remove(given));
    // Removing the give of 3 puts 3 back: 38 + 3 = 41. The remaining take of 1 leaves a net of -1.
    EXPECT_EQ(stock(u("Boş Damacana")), 41);
    EXPECT_EQ(summary(), u("Boş Damacana : -1 / "));
    ASSERT_TRUE(deposits.remove(taken));
    EXPECT_EQ(stock(u("Boş Damacana")), 40);
    EXPECT_EQ(summary(), QString());
    // A second removal of the same id finds no row and returns false rather than throwing.
    EXPECT_FALSE(deposits.remove(taken));

    // Written by a delivery: the line's empties count as returned in full, and the stock is put
    // right at the place the delivery took it from.
    struct Case
    {
        const char *place;
        int empties;
    };
    for (const Case &c : {Case{"Kasa", 1}, Case{"Araç 1", 1}, Case{"Kasa", 5}}) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.empties));
        exec(QStringLiteral("UPDATE urunler SET stok_durumu = 40 WHERE urun_adi = 'Boş Damacana'"));
        exec(QStringLiteral("DELETE FROM depo_urunler"));
        const qint64 line = deliveredLine(u(c.place), 3, c.empties);
        const double mainBefore = stock(u("Boş Damacana"));
        const double depotBefore = depotStock(u("Boş Damacana"), u(c.place));
        const auto rows = deposits.movements(7);
        // The delivery wrote the subscriber's only movement, and that row is the one removed.
        ASSERT_EQ(rows.size(), 1);
        ASSERT_TRUE(deposits.remove(rows.first().id));
        // After the removal, the sale line's deposit count equals the full 3 delivered.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT emanet_miktar FROM satislar WHERE satis_no = ?"), {line})
                .toInt(),
            3);
        EXPECT_EQ(summary(), QString());
        const double back = 3 - c.empties; // what the delivery left with the customer
        // At "Kasa" the main stock gets the difference back. With 5 empties, back is -2, so a
        // stock that stood at 42 returns to 40.
        if (QString::fromUtf8(c.place) == QLatin1String("Kasa")) {
            EXPECT_EQ(stock(u("Boş Damacana")), mainBefore + back);
            EXPECT_EQ(stock(u("Boş Damacana")), 40); // as if all empties had come back
        } else {
            // At any other place the main stock stays as it is, and only that place's depot row
            // changes.
            EXPECT_EQ(stock(u("Boş Damacana")), mainBefore);
            EXPECT_EQ(depotStock(u("Boş Damacana"), u(c.place)), depotBefore + back);
        }
        // Clears the sale so that the next case's delivery is the only one.
        exec(QStringLiteral("DELETE FROM satislar"));
    }
}

TEST_F(DepositsCollectionsTest, RemovingAllLeavesStockAsItIs)
{
    deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today);
    deposits.add(7, u("12 Kg Boş Tüp"), 2, Deposits::Taken, today);
    addSubscriber(8);
    deposits.add(8, u("Boş Damacana"), 1, Deposits::Given, today);
    // Only subscriber 7's rows go, and stock keeps every change: 40 - 3 - 1 = 36 Boş Damacana and
    // 10 + 2 = 12 tubes.
    deposits.removeAll(7);
    EXPECT_TRUE(deposits.movements(7).isEmpty());
    EXPECT_EQ(deposits.movements(8).size(), 1);
    EXPECT_EQ(summary(), QString());
    EXPECT_EQ(stock(u("Boş Damacana")), 36);
    EXPECT_EQ(stock(u("12 Kg Boş Tüp")), 12);
}

TEST_F(DepositsCollectionsTest, AFailingStatementLeavesNothingWritten)
{
    exec(QStringLiteral("CREATE TRIGGER no_cash BEFORE INSERT ON gelir_gider BEGIN "
                        "SELECT RAISE(ABORT, 'kasa kilitli'); END"));
    // The trigger aborts the cash insert. The collection must throw, with no sale row written and
    // the balance still 100.
    EXPECT_THROW(collections.collect(payment("50", "10")), DbError);
    EXPECT_TRUE(nothingOf("satislar"));
    EXPECT_EQ(balance(), 100);

    exec(QStringLiteral("CREATE TRIGGER no_stock BEFORE UPDATE ON urunler BEGIN "
                        "SELECT RAISE(ABORT, 'stok kilitli'); END"));
    // An abort on the stock update must also undo the ledger row and the summary of the same add.
    EXPECT_THROW(deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today), DbError);
    EXPECT_TRUE(nothingOf("emanet"));
    EXPECT_EQ(summary(), QString());

    exec(QStringLiteral("DROP TRIGGER no_stock"));
    const qint64 id = deposits.add(7, u("Boş Damacana"), 3, Deposits::Given, today);
    exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON emanet BEGIN "
                        "SELECT RAISE(ABORT, 'silinemez'); END"));
    // With deletion blocked, the failed removal must leave the stock at 40 - 3 = 37 and the
    // summary as it was.
    EXPECT_THROW(deposits.remove(id), DbError);
    EXPECT_EQ(stock(u("Boş Damacana")), 37);
    EXPECT_EQ(summary(), u("Boş Damacana : 3 / "));
}

TEST_F(WindowServicesTest, DepositLineNewestFirst)
{
    exec(s("INSERT INTO emanet (id, abone_no, malzeme, adet, Tarih) VALUES "
           "(1, 7, 'Damacana', 2, '2026-12-01'), (2, 7, 'Tüp', 1, '2026-12-10'), "
           "(3, 7, 'Bidon', 4, '2026-12-10'), (4, 8, 'Tüp', 9, '2026-12-11')"));
    const Deposits deposits(db());
    // Lists only subscriber 7's rows, newest date first. Each row is the date as dd.MM.yyyy, the
    // count, then "Adet" and the material, joined with no separator.
    EXPECT_EQ(deposits.listText(7), s("10.12.2026  4  Adet Bidon10.12.2026  1  Adet Tüp"
                                      "01.12.2026  2  Adet Damacana"));
    // A subscriber with no rows gives an empty string.
    EXPECT_EQ(deposits.listText(9), QString());
}
