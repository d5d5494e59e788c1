#include "subscribers/SubscriberPhoto.h"
#include "PhotoMapTermsFixture.h"

#include <QDir>
#include <QImageReader>

namespace zozir::test {
namespace {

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
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.stored);
        // The left edge stays dark and the right edge light: the picture was scaled, not cut.
        if (c.stored.height() > 2) {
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
    EXPECT_EQ(SubscriberPhoto::load(4).size(), QSize(150, 112));

    QFile notPicture(dir.filePath(QStringLiteral("bozuk.jpg")));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();
    QString error;
    EXPECT_FALSE(SubscriberPhoto::importFile(4, notPicture.fileName(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Resim okunamadı"))) << error.toStdString();
    EXPECT_EQ(SubscriberPhoto::load(4).size(), QSize(150, 112));
    // Nothing half-written is left beside the photos.
    EXPECT_EQ(QDir(SubscriberPhoto::folder()).entryList(QDir::Files), QStringList{"4.jpg"});

    EXPECT_TRUE(SubscriberPhoto::remove(4));
    EXPECT_FALSE(SubscriberPhoto::exists(4));
    EXPECT_TRUE(SubscriberPhoto::load(4).isNull());
    EXPECT_TRUE(SubscriberPhoto::remove(4)); // nothing left to delete is no failure
}

} // namespace
} // namespace zozir::test
