/*
 * Runs DealerDetails against the test database's admin row. Saving stores the firm, contact and
 * phone through Obscure::dealerHide and the province and district as typed. Load returns all five
 * fields as entered. An optional second argument to save writes prg_adi, which stays as it was
 * when the argument is left out.
 */
#include "invoices/DealerDetails.h"
#include "TestDb.h"
#include "data/Obscure.h"

#include <gtest/gtest.h>

using namespace zozir;

namespace {
class DealerDetailsTest : public test::DbTest
{
};
} // namespace

// Dotted and undotted Turkish capitals and an ampersand make the round trip cover characters
// beyond ASCII.
TEST_F(DealerDetailsTest, ThreeColumnsObscuredFiveComeBack)
{
    exec(QStringLiteral("UPDATE admin SET prg_adi = 'Vuvizuv Izazo'"));
    DealerDetails d;
    d.firma = QStringLiteral("ÖZKARDEŞLER TÜP & SU");
    d.yetkili = QStringLiteral("Şükrü Çağlar");
    d.telefon = QStringLiteral("0216 444 33 22");
    d.il = QStringLiteral("İSTANBUL");
    d.ilce = QStringLiteral("KADIKÖY");
    d.save(db());

    const QSqlRecord r = rows("SELECT * FROM admin").value(0);
    EXPECT_EQ(r.value("bayi_adi").toString(), Obscure::dealerHide(d.firma));
    // This fails if hiding returned its input unchanged, which the equality just above would not
    // catch.
    EXPECT_NE(r.value("bayi_adi").toString(), d.firma);
    EXPECT_EQ(r.value("bayi_yetkili").toString(), Obscure::dealerHide(d.yetkili));
    EXPECT_EQ(r.value("bayi_tel").toString(), Obscure::dealerHide(d.telefon));
    EXPECT_EQ(r.value("bayi_il").toString(), d.il); // plain
    EXPECT_EQ(r.value("bayi_ilce").toString(), d.ilce);
    EXPECT_EQ(r.value("prg_adi").toString(), QStringLiteral("Vuvizuv Izazo")); // none chosen

    const DealerDetails back = DealerDetails::load(db());
    EXPECT_EQ(back.firma, d.firma);
    EXPECT_EQ(back.yetkili, d.yetkili);
    EXPECT_EQ(back.telefon, d.telefon);
    EXPECT_EQ(back.il, d.il);
    EXPECT_EQ(back.ilce, d.ilce);

    // An empty QString is written as given, so it clears prg_adi instead of meaning no choice.
    d.save(db(), QString());
    EXPECT_EQ(scalar("SELECT prg_adi FROM admin").toString(), QString());
    d.save(db(), QStringLiteral("Vuvizuv Izazo"));
    EXPECT_EQ(scalar("SELECT prg_adi FROM admin").toString(), QStringLiteral("Vuvizuv Izazo"));
}

TEST_F(DealerDetailsTest, AnEmptyRecordReadsEmpty)
{
    const DealerDetails d = DealerDetails::load(db());
    EXPECT_TRUE(d.firma.isEmpty() && d.yetkili.isEmpty() && d.telefon.isEmpty() && d.il.isEmpty() &&
                d.ilce.isEmpty());
}
