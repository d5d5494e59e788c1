/*
 * Tests SpecialTerms, which keeps per-subscriber product rows in urun_iskonto, along with its
 * reading and showing of prices written with a comma for decimals and dots for thousands. Rows are
 * addressed by rowid, so two rows of one product stay separate through update and remove.
 */
#include "subscribers/SpecialTerms.h"
#include "PhotoMapTermsFixture.h"

#include <optional>
#include <utility>

namespace zozir::test {
namespace {

TEST_F(PhotoMapTermsTest, SpecialTermsRowsAreAddressedOneByOne)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp'), (''), ('Damacana')"));
    SpecialTerms terms(db());
    // The product with an empty name is left out of productNames.
    EXPECT_EQ(terms.productNames(), (QStringList{"12 Kg Tüp", "Damacana"}));

    // Two rows of one product (nothing prevents it) and a row without a product.
    const qint64 first = terms.add(5, QStringLiteral("12 Kg Tüp"));
    const qint64 second = terms.add(5, QStringLiteral("12 Kg Tüp"));
    terms.add(5, QString());
    terms.add(6, QStringLiteral("Damacana"));
    // of lists rows in insertion order, the row without a product last, and a new row has a null
    // net price.
    ASSERT_EQ(terms.of(5).size(), 3);
    EXPECT_EQ(terms.of(5)[2].urunAdi, QString());
    EXPECT_TRUE(terms.of(5)[0].netFiyat.isNull());

    // update takes rowid, product, net price and the text kept in fiyat; only the second row
    // changes.
    terms.update({second, QStringLiteral("12 Kg Tüp"), *SpecialTerms::parsePrice("1.234,5"),
                  QStringLiteral("%10")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT net_fiyat FROM urun_iskonto WHERE rowid = ?"), {second})
                  .toDouble(),
              1234.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT fiyat FROM urun_iskonto WHERE rowid = ?"), {second})
                  .toString(),
              QStringLiteral("%10"));
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT net_fiyat FROM urun_iskonto WHERE rowid = ?"), {first})
            .isNull());

    // remove deletes by rowid, leaving the second row first and subscriber 6 untouched.
    terms.remove(first);
    const auto left = terms.of(5);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].rowid, second);
    EXPECT_EQ(terms.of(6).size(), 1);
}

TEST_F(PhotoMapTermsTest, TypedPricesAreReadWithTheTurkishComma)
{
    // Dots group thousands and the comma is the decimal point, so 1.234,5 reads as 1234.5; a
    // trailing TL is accepted.
    const std::pair<const char *, std::optional<double>> readable[] = {
        {"12,50", 12.5}, {"1.234,5", 1234.5}, {"7", 7.0}, {"12,5 TL", 12.5}, {"0,0001", 0.0001}};
    for (const auto &[text, value] : readable) {
        SCOPED_TRACE(text);
        const auto price = SpecialTerms::parsePrice(QString::fromUtf8(text));
        ASSERT_TRUE(price.has_value());
        EXPECT_EQ(price->toDouble(), *value);
    }
    // Blank text gives a value that is present but null, unlike unreadable text, which gives none.
    const auto none = SpecialTerms::parsePrice(QStringLiteral("  "));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isNull());
    // Words, a second comma, a minus sign and a percent text are all refused.
    for (const char *text : {"on iki", "12,5,0", "-3", "%10"})
        EXPECT_FALSE(SpecialTerms::parsePrice(QString::fromUtf8(text)).has_value()) << text;

    // Shown with two decimals and dot grouping.
    EXPECT_EQ(SpecialTerms::priceDisplay(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(SpecialTerms::priceDisplay(QString()), QString()); // older rows: empty text
}

} // namespace
} // namespace zozir::test
