/*
 * Checks FirmSearch over the abone table: which rows count as firms, the Turkish alphabetical
 * order of results, and prefix matching with Turkish case folding where a typed % or _ is matched
 * as itself. The fixture inserts eleven subscribers with assorted firm names plus one row without
 * firma_adi. names() runs a search and keeps only the firm names, in result order.
 */
#include "subscribers/FirmSearch.h"
#include "TestDb.h"

namespace zozir::test {

namespace {

class FirmSearchTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addSubscriber(1, "İSTANBUL GAZ");
        addSubscriber(2, "ısparta su");
        addSubscriber(3, "");    // a person, not a firm
        addSubscriber(4, "   "); // blanks only: no firm either
        addSubscriber(5, "ÇAMLICA SU");
        addSubscriber(6, "CADDE GAZ");
        addSubscriber(7, "istasyon büfe");
        addSubscriber(8, "100% SU");
        addSubscriber(9, "1000 SU");
        addSubscriber(10, "ÇAMLICA SU"); // the same name twice: both rows, by number
        addSubscriber(11, "ZEMZEM");
        // Inserted without firma_adi, so that column holds its default; the row is in no expected
        // list.
        exec(QStringLiteral("INSERT INTO abone (abone_no, adi) VALUES (12, 'NULL FİRMA')"));
    }
    void addSubscriber(int aboneNo, const char *firma)
    {
        exec(QStringLiteral("INSERT INTO abone (abone_no, adi, firma_adi) VALUES (?, 'X', ?)"),
             {aboneNo, QString::fromUtf8(firma)});
    }
    QStringList names(const QString &prefix)
    {
        QStringList out;
        // A fresh FirmSearch per call over the test database.
        for (const FirmSearch::Firm &f : FirmSearch(db()).find(prefix))
            out << f.firmaAdi;
        return out;
    }
};

} // namespace

TEST_F(FirmSearchTest, EmptyPrefixListsEveryFirmInTurkishOrder)
{
    const QList<FirmSearch::Firm> all = FirmSearch(db()).find({});
    QStringList got;
    QList<int> numbers;
    for (const auto &f : all) {
        got << f.firmaAdi;
        numbers << f.aboneNo;
    }
    // Ç after C, ı before İ; numbers before letters; no person, no blank name.
    EXPECT_EQ(got, (QStringList{"100% SU", "1000 SU", "CADDE GAZ", "ÇAMLICA SU", "ÇAMLICA SU",
                                "ısparta su", "İSTANBUL GAZ", "istasyon büfe", "ZEMZEM"}));
    // The two identical names keep subscriber-number order, 5 before 10.
    EXPECT_EQ(numbers, (QList<int>{8, 9, 6, 5, 10, 2, 1, 7, 11}));
}

struct PrefixCase
{
    const char *typed;
    // In the order find() returns them.
    QStringList expected;
};

class FirmSearchPrefixTest : public FirmSearchTest, public ::testing::WithParamInterface<PrefixCase>
{
};

// Turkish case folding: i/İ and ı/I meet, and the typed text's wildcards are letters.
TEST_P(FirmSearchPrefixTest, FindsByTheStartOfTheName)
{
    EXPECT_EQ(names(QString::fromUtf8(GetParam().typed)), GetParam().expected);
}

// "GAZ" finds nothing because only the start of the name counts, and "zemzem su" is longer than
// ZEMZEM, so it is no prefix of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmSearchPrefixTest,
    ::testing::Values(PrefixCase{"ist", {"İSTANBUL GAZ", "istasyon büfe"}},
                      PrefixCase{"İSTA", {"İSTANBUL GAZ", "istasyon büfe"}},
                      PrefixCase{"ıS", {"ısparta su", "İSTANBUL GAZ", "istasyon büfe"}},
                      PrefixCase{"çam", {"ÇAMLICA SU", "ÇAMLICA SU"}},
                      PrefixCase{"ca", {"CADDE GAZ"}}, PrefixCase{"100%", {"100% SU"}},
                      PrefixCase{"1_0", {}}, PrefixCase{"%", {}}, PrefixCase{"GAZ", {}},
                      PrefixCase{"zemzem su", {}}));

} // namespace zozir::test
