/*
 * Tests StockReports against the DbTest database. `show(option, boxes)` returns the report name
 * for each option and writes the boxes into the single row of table rapor. `productNames()` lists
 * the product names from urunler. The fixture reads that row back with `rapor()` and builds a new
 * StockReports on each call, so only the database carries state from one call to the next.
 */
#include "reports/StockReports.h"
#include "TestDb.h"

namespace zozir::test {

namespace {

class StockReportsTest : public DbTest
{
protected:
    // Reads the row that `show()` wrote; the test below checks that there is exactly one row, so
    // this is that row.
    QSqlRecord rapor() { return Sql::row(db(), QStringLiteral("SELECT * FROM rapor")); }
    StockReports reports() { return StockReports(db()); }
};

} // namespace

TEST_F(StockReportsTest, EachOptionNamesItsReport)
{
    using O = StockReports::Option;
    const QList<std::pair<O, QString>> cases = {{O::Stock, "stok"},
                                                {O::Firm, "stok_firma"},
                                                {O::DeliveryNote, "stok_irsaliyeno"},
                                                {O::Invoice, "stok_fatura"},
                                                {O::Product, "stok_urunalimi"}};
    for (const auto &[option, name] : cases)
        EXPECT_EQ(reports().show(option, {}), name) << name.toStdString();
    // One caption is expected per option, five here, so adding an option without a caption fails
    // this test.
    EXPECT_EQ(StockReports::optionCaptions().size(), cases.size());
}

// Every box is written, hidden or not: the firm chosen earlier stays with the product
// report, and the one number goes to both the delivery-note and the invoice column.
TEST_F(StockReportsTest, WritesEveryBoxAndTheNumberTwice)
{
    // The table is emptied first, so the count of 1 proves that `show()` itself creates the row
    // when none exists.
    exec(QStringLiteral("DELETE FROM rapor"));
    EXPECT_EQ(reports().show(StockReports::Option::Product,
                             {QStringLiteral("İSTANBUL GAZ"), QStringLiteral("A-123"),
                              QStringLiteral("Tüp 12 kg")}),
              QStringLiteral("stok_urunalimi"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rapor")).toInt(), 1);
    const QSqlRecord r = rapor();
    EXPECT_EQ(r.value("firma_adi").toString(), QStringLiteral("İSTANBUL GAZ"));
    EXPECT_EQ(r.value("irsaliye_no").toString(), QStringLiteral("A-123"));
    EXPECT_EQ(r.value("fatura_no").toString(), QStringLiteral("A-123"));
    EXPECT_EQ(r.value("urun_adi").toString(), QStringLiteral("Tüp 12 kg"));
    // For the product report the detay column holds the text "True".
    EXPECT_EQ(r.value("detay").toString(), QStringLiteral("True"));

    // Emptied boxes empty their columns: nothing of the last report is left behind.
    reports().show(StockReports::Option::Stock, {});
    // `toString()` gives an empty string for both NULL and "", so either one passes here.
    EXPECT_EQ(rapor().value("firma_adi").toString(), QString());
    EXPECT_EQ(rapor().value("fatura_no").toString(), QString());
}

TEST_F(StockReportsTest, ProductChoiceInTurkishOrderWithoutBlankNames)
{
    for (const char *name : {"Su 19 lt", "Çay", "Cam", "", "İçme Suyu", "Ilık"})
        exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES (?)"),
             {QString::fromUtf8(name)});
    EXPECT_EQ(reports().productNames(),
              (QStringList{"Cam", "Çay", "Ilık", "İçme Suyu", "Su 19 lt"}));
}

} // namespace zozir::test
