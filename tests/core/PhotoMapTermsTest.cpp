/*
 * Tests, against the DbTest database and folder, four subscriber-card features: photo import and
 * storage, the static map request URL, the special-terms rows, and the Turkish price parsing and
 * display. Photos are checked by reading the stored JPEG back from the folder. Terms are checked
 * by querying urun_iskonto by rowid. The fixture writes gradient pictures for the photo cases. It
 * also clears the "harita" settings group after each test, so a map address or key set here never
 * reaches another test or a later run.
 */
#include "TestDb.h"
#include "data/DataRoutines.h"
#include "subscribers/SpecialTerms.h"
#include "subscribers/StaticMap.h"
#include "subscribers/SubscriberPhoto.h"

#include <QDir>
#include <QImageReader>
#include <QSettings>

namespace zozir::test {
namespace {

// Declared inside the unnamed namespace, so this fixture's name stays local to this file.
class PhotoMapTermsTest : public DbTest
{
protected:
    void TearDown() override
    {
        // Removes both harita/adres and harita/anahtar. Without this, the "no service set"
        // expectation in the map test would fail on every run after the first.
        QSettings().remove(QStringLiteral("harita"));
        DbTest::TearDown();
    }

    // A picture file with a gradient, so a wrong scaling or a blank picture shows.
    QString pictureFile(const QString &name, QSize size, const char *format)
    {
        // Red rises with x and green with y, from 0 to just under 255; blue stays at 90 and alpha
        // is opaque. For a width of 600, x = 599 gives 599*255/600 = 254.
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               qRgba(x * 255 / size.width(), y * 255 / size.height(), 90, 255));
        // The source lands in the fixture's dir, the same folder whose uye_resim subfolder the
        // stored photos are expected in.
        const QString file = dir.filePath(name);
        // EXPECT rather than ASSERT: a failed save still returns the path, and the import then
        // reports the failure.
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
};

TEST_F(PhotoMapTermsTest, PhotosAreStoredAtMostOneHundredFiftyWideAsJpeg)
{
    struct Case
    {
        QSize original;
        const char *format;
        QSize stored;
    };
    const Case cases[] = {
        {{600, 400}, "JPG", {150, 100}}, {{120, 90}, "JPG", {120, 90}},
        {{150, 40}, "PNG", {150, 40}}, // any readable format, at the limit unchanged
        {{300, 5}, "PNG", {150, 3}},   // 2.5 pixels cut: halves round to even
        {{1000, 3}, "BMP", {150, 1}},  // never thinner than one pixel
    };
    // no is both the subscriber number the photo is stored under and the index in the source file
    // name.
    int no = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(no);
        const QString file =
            pictureFile(QStringLiteral("p%1.%2").arg(no).arg(c.format), c.original, c.format);
        QString error;
        ASSERT_TRUE(SubscriberPhoto::importFile(no, file, &error)) << error.toStdString();
        const QString stored =
            QDir(dir.path()).filePath(QStringLiteral("uye_resim/%1.jpg").arg(no));
        EXPECT_EQ(SubscriberPhoto::path(no), stored);
        QImageReader reader(stored);
        // The stored content must read as JPEG even when the source was PNG or BMP.
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        // Widths above 150 scale down proportionally: 600x400 becomes 150 by 400*150/600 = 100.
        // The 120x90 case stays as it is.
        EXPECT_EQ(image.size(), c.stored);
        // The left edge stays dark and the right edge light: the picture was scaled, not cut.
        if (c.stored.height() > 2) {
            // Loose bounds because JPEG blurs values. In the unscaled 120x90 case, x = 1 has red
            // 1*255/120 = 2 and x = 118 has red 250.
            EXPECT_LT(qRed(image.pixel(1, image.height() / 2)), 60);
            EXPECT_GT(qRed(image.pixel(image.width() - 2, image.height() / 2)), 190);
        }
        ++no;
    }
}

TEST_F(PhotoMapTermsTest, ACapturedStillReplacesThePhotoAndAFailedImportKeepsIt)
{
    QImage still(640, 480, QImage::Format_RGB32);
    still.fill(Qt::darkGreen);
    ASSERT_TRUE(SubscriberPhoto::store(4, still));
    // 480*150/640 = 112.5, stored as 112 rows.
    EXPECT_EQ(SubscriberPhoto::load(4).size(), QSize(150, 112));

    // A .jpg name over text content, so the import has to judge by the content, not by the
    // extension.
    QFile notPicture(dir.filePath(QStringLiteral("bozuk.jpg")));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();
    QString error;
    EXPECT_FALSE(SubscriberPhoto::importFile(4, notPicture.fileName(), &error));
    // Only the fixed start of the message is checked; the text after it may vary.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Resim okunamadı"))) << error.toStdString();
    // The earlier photo is still there at its old size: a failed import does not overwrite it.
    EXPECT_EQ(SubscriberPhoto::load(4).size(), QSize(150, 112));
    // Nothing half-written is left beside the photos.
    EXPECT_EQ(QDir(SubscriberPhoto::folder()).entryList(QDir::Files), QStringList{"4.jpg"});

    EXPECT_TRUE(SubscriberPhoto::remove(4));
    EXPECT_FALSE(SubscriberPhoto::exists(4));
    EXPECT_TRUE(SubscriberPhoto::load(4).isNull());
    EXPECT_TRUE(SubscriberPhoto::remove(4)); // nothing left to delete is no failure
}

TEST_F(PhotoMapTermsTest, MapRequestFoldsTheAddressAndFallsBackToTheDealersPlace)
{
    // The admin row supplies the dealer's province and district. Subscriber 3 has only a
    // neighbourhood and a street, so the map address ends with the dealer's place.
    exec(QStringLiteral("UPDATE admin SET bayi_il = ?, bayi_ilce = ?"),
         {QStringLiteral("İstanbul"), QStringLiteral("Kadıköy")});
    addSubscriber(3, {{QStringLiteral("mahalle"), QStringLiteral("Göztepe")},
                      {QStringLiteral("sokak"), QStringLiteral("Şükrü Çınar")}});
    // Expected to come out as "GOZTEPE MAH SUKRU CINAR SOK KADIKOY ISTANBUL": folded to unaccented
    // capitals, with MAH and SOK added. The trailing "+" in the URL shows a trailing space.
    const QString address = DataRoutines(db()).SubscriberMapAddress(3);

    // With no harita/adres setting, requestUrl returns an empty string rather than a URL.
    EXPECT_EQ(StaticMap::requestUrl(address, 16), QString()); // no service set
    QSettings().setValue(QStringLiteral("harita/adres"),
                         QStringLiteral("https://harita.example/staticmap"));
    // Map type, marker, 800x600 size and language are fixed; only the address and the zoom vary.
    EXPECT_EQ(StaticMap::requestUrl(address, 16),
              QStringLiteral("https://harita.example/staticmap?maptype=roadmap&markers=size:mid|"
                             "color:blue|center=GOZTEPE+MAH+SUKRU+CINAR+SOK+KADIKOY+ISTANBUL+"
                             "&zoom=16&size=800x600&sensor=false&f=q&source=s_q&hl=tr"));

    // A key goes last; a typed "&" or "#" stays inside the address.
    QSettings().setValue(QStringLiteral("harita/anahtar"), QStringLiteral("k-1"));
    // The address is percent-encoded (& as %26, # as %23) and uppercased, and key= is appended
    // only when harita/anahtar is set.
    EXPECT_EQ(StaticMap::requestUrl(QStringLiteral("A&B Sok #3"), 9),
              QStringLiteral("https://harita.example/staticmap?maptype=roadmap&markers=size:mid|"
                             "color:blue|center=A%26B+SOK+%233&zoom=9"
                             "&size=800x600&sensor=false&f=q&source=s_q&hl=tr&key=k-1"));
}

TEST_F(PhotoMapTermsTest, SpecialTermsRowsAreAddressedOneByOne)
{
    // Three products, one with an empty name.
    exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp'), (''), ('Damacana')"));
    SpecialTerms terms(db());
    // The empty name is left out of the list.
    EXPECT_EQ(terms.productNames(), (QStringList{"12 Kg Tüp", "Damacana"}));

    // Two rows of one product (nothing prevents it) and a row without a product.
    const qint64 first = terms.add(5, QStringLiteral("12 Kg Tüp"));
    // Each add returns its own rowid, so two rows of one product stay apart.
    const qint64 second = terms.add(5, QStringLiteral("12 Kg Tüp"));
    terms.add(5, QString());
    terms.add(6, QStringLiteral("Damacana"));
    // Rows come back in the order they were added, the productless one last.
    ASSERT_EQ(terms.of(5).size(), 3);
    EXPECT_EQ(terms.of(5)[2].urunAdi, QString());
    // A new row has no net price: a null value, not zero.
    EXPECT_TRUE(terms.of(5)[0].netFiyat.isNull());

    // The update goes by rowid. "1.234,5" is parsed to 1234.5 for net_fiyat, and "%10" is kept as
    // text in fiyat.
    terms.update({second, QStringLiteral("12 Kg Tüp"), *SpecialTerms::parsePrice("1.234,5"),
                  QStringLiteral("%10")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT net_fiyat FROM urun_iskonto WHERE rowid = ?"), {second})
                  .toDouble(),
              1234.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT fiyat FROM urun_iskonto WHERE rowid = ?"), {second})
                  .toString(),
              QStringLiteral("%10"));
    // The other row of the same product keeps its null price, so the update touched only its
    // rowid.
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT net_fiyat FROM urun_iskonto WHERE rowid = ?"), {first})
            .isNull());

    // Removal also goes by rowid. The second row of that product stays and becomes the first of
    // subscriber 5.
    terms.remove(first);
    const auto left = terms.of(5);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].rowid, second);
    // Subscriber 6's row is untouched.
    EXPECT_EQ(terms.of(6).size(), 1);
}

TEST_F(PhotoMapTermsTest, TypedPricesAreReadWithTheTurkishComma)
{
    // Dot for thousands, comma for decimals, and a trailing " TL" is accepted.
    const std::pair<const char *, std::optional<double>> readable[] = {
        {"12,50", 12.5}, {"1.234,5", 1234.5}, {"7", 7.0}, {"12,5 TL", 12.5}, {"0,0001", 0.0001}};
    for (const auto &[text, value] : readable) {
        SCOPED_TRACE(text);
        const auto price = SpecialTerms::parsePrice(QString::fromUtf8(text));
        ASSERT_TRUE(price.has_value());
        EXPECT_EQ(price->toDouble(), *value);
    }
    // Blank input is readable and yields a null price, kept apart from unreadable input, which
    // yields no value.
    const auto none = SpecialTerms::parsePrice(QStringLiteral("  "));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isNull());
    // Words, two commas, a negative sign or a percent make the price unreadable.
    for (const char *text : {"on iki", "12,5,0", "-3", "%10"})
        EXPECT_FALSE(SpecialTerms::parsePrice(QString::fromUtf8(text)).has_value()) << text;

    // Two decimals, with dots grouping thousands.
    EXPECT_EQ(SpecialTerms::priceDisplay(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(SpecialTerms::priceDisplay(QString()), QString()); // older rows: empty text
}

} // namespace
} // namespace zozir::test
