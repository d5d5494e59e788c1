#pragma once

#include "TestDb.h"

#include <QImage>
#include <QSettings>

namespace zozir::test {

// The subscriber's photo, map and special terms, as the card shows them.
class PhotoMapTermsTest : public DbTest
{
protected:
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("harita"));
        DbTest::TearDown();
    }

    // A picture file with a gradient, so a wrong scaling or a blank picture shows.
    QString pictureFile(const QString &name, QSize size, const char *format)
    {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               qRgba(x * 255 / size.width(), y * 255 / size.height(), 90, 255));
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
};

} // namespace zozir::test
