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

} // namespace
