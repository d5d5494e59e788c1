/*
 * Keeps one JPEG per subscriber number in a photo folder that folder() creates on demand, and
 * every path is derived from the number alone. Pictures come in through importFile (a file, turned
 * upright by its orientation data) or store (an image already in memory). Either way the picture
 * is scaled onto a white RGB32 canvas of storedSize and written through QSaveFile. A failed read
 * or write therefore leaves the previous photo in place. load, exists and remove resolve the same
 * path.
 */
#include "SubscriberPhoto.h"

#include "data/AppPaths.h"
#include "data/Money.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace zozir {

QString SubscriberPhoto::folder()
{
    const QString dir = AppPaths::file(QStringLiteral("uye_resim"));
    QDir().mkpath(dir);
    return dir;
}

QString SubscriberPhoto::path(int aboneNo)
{
    return QDir(folder()).filePath(QString::number(aboneNo) + QStringLiteral(".jpg"));
}

bool SubscriberPhoto::exists(int aboneNo)
{
    return QFile::exists(path(aboneNo));
}

QImage SubscriberPhoto::load(int aboneNo)
{
    // Checking first means a missing photo returns a null image without asking the reader to open
    // a file that is not there.
    if (!exists(aboneNo))
        return {};
    QImageReader reader(path(aboneNo));
    return reader.read();
}

QSize SubscriberPhoto::storedSize(const QSize &original)
{
    const int w = original.width();
    const int h = original.height();
    // Pictures at most 150 wide, including exactly 150, keep their size; nothing is ever scaled
    // up.
    if (w <= MaxWidth)
        return original;
    // Halves round to even, as the card photos of older installations were cut.
    const int64_t cut = divRoundHalfEven(__int128(w - MaxWidth) * h, w);
    return QSize(MaxWidth, std::max<int>(1, int(h - cut)));
}

bool SubscriberPhoto::importFile(int aboneNo, const QString &file, QString *error)
{
    QImageReader reader(file);
    reader.setAutoTransform(true); // phone pictures carry their orientation separately
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Resim okunamadı: ") + reader.errorString();
        return false;
    }
    return store(aboneNo, image, error);
}

bool SubscriberPhoto::store(int aboneNo, const QImage &image, QString *error)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (error)
            *error = QStringLiteral("Kaydedilecek resim boş.");
        return false;
    }
    // JPEG keeps no transparency: a transparent picture is laid on white, not on black.
    QImage small(storedSize(image.size()), QImage::Format_RGB32);
    small.fill(Qt::white);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // drawImage into the whole canvas rectangle does the scaling, smoothed by the render hint
        // set just before.
        p.drawImage(small.rect(), image);
    }

    // Written beside the old photo and put in its place only when complete.
    QSaveFile out(path(aboneNo));
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Fotoğraf kaydedilemedi: ") + out.errorString();
        return false;
    }
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(Quality);
    if (!writer.write(small)) {
        // Cancelling drops the partly written temporary file, so the old photo is not replaced.
        out.cancelWriting();
        if (error)
            *error = QStringLiteral("Fotoğraf kaydedilemedi: ") + writer.errorString();
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = QStringLiteral("Fotoğraf kaydedilemedi: ") + out.errorString();
        return false;
    }
    return true;
}

bool SubscriberPhoto::remove(int aboneNo)
{
    const QString file = path(aboneNo);
    // A missing file counts as removed; otherwise the result is whether the delete succeeded.
    return !QFile::exists(file) || QFile::remove(file);
}

} // namespace zozir
