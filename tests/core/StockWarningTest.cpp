#include "sales/StockWarning.h"
#include "TestDb.h"

using namespace zozir;
using namespace zozir::test;

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

using StockWarningTest = DbTest;

// Below the alarm, not at it; no alarm level, no warning; a product never stocked counts as 0.
TEST_F(StockWarningTest, ListsProductsBelowTheirAlarmLevel)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi, stok_durumu, son_adet) VALUES "
                        "('Tüp', 3, 5), ('Su', 5, 5), ('Çakmak', 10, NULL), ('Ocak', NULL, 2), "
                        "('Damacana', -2, 0), ('Bidon', 4, 10)"));
    const auto lows = StockWarning(db()).lows();
    ASSERT_EQ(lows.size(), 4);
    EXPECT_EQ(lows[0].product, QStringLiteral("Bidon"));
    EXPECT_EQ(lows[1].product, QStringLiteral("Damacana"));
    EXPECT_EQ(lows[1].stock, -2);
    EXPECT_EQ(lows[2].product, QStringLiteral("Ocak"));
    EXPECT_EQ(lows[2].stock, 0);
    EXPECT_EQ(lows[3].product, u("Tüp"));
    EXPECT_EQ(StockWarning::productCell(lows[3]), u(" Tüp"));
    EXPECT_EQ(StockWarning::stockCell(lows[3]), QStringLiteral(" 3"));

    exec(QStringLiteral("UPDATE urunler SET stok_durumu = 100"));
    EXPECT_TRUE(StockWarning(db()).lows().isEmpty());
}

// Warned once per fall under the level: not again while it stays low, anew after it rose and
// fell again; other products' falls are told on their own.
TEST_F(StockWarningTest, WatchTellsOnlyOfFreshFalls)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi, stok_durumu, son_adet) VALUES "
                        "('Tüp', 10, 5), ('Su', 3, 5)"));
    LowStockWatch watch(db());
    EXPECT_TRUE(watch.anyLow()); // Su is low at start-up
    EXPECT_FALSE(watch.newlyLow());

    struct Step
    {
        const char *update;
        bool warned;
    };
    const Step steps[] = {
        {"UPDATE urunler SET stok_durumu = 2 WHERE urun_adi = 'Su'", false},  // still low
        {"UPDATE urunler SET stok_durumu = 4 WHERE urun_adi = 'Tüp'", true},  // Tüp falls
        {"UPDATE urunler SET stok_durumu = 3 WHERE urun_adi = 'Tüp'", false}, // stays low
        {"UPDATE urunler SET stok_durumu = 50", false},                       // both refilled
        {"UPDATE urunler SET stok_durumu = 1 WHERE urun_adi = 'Su'", true},   // Su falls again
    };
    for (const Step &s : steps) {
        exec(QString::fromUtf8(s.update));
        EXPECT_EQ(watch.newlyLow(), s.warned) << s.update;
    }
}

} // namespace
