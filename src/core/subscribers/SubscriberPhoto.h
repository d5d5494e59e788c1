#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zozir {

// One small JPEG per subscriber in the data folder's `uye_resim`, named <abone_no>.jpg. Every
// picture is brought down to the card's width before it is stored, so the folder stays small
// however large the camera's or the scanner's pictures are.
class SubscriberPhoto
{
public:
    static constexpr int MaxWidth = 150;
    static constexpr int Quality = 80;

    // The photo folder, created when missing.
    static QString folder();
    static QString path(int aboneNo);
    static bool exists(int aboneNo);
    // The stored photo; a null image when there is none or it cannot be read.
    static QImage load(int aboneNo);

    // The size a picture of the given size is stored at: at most MaxWidth wide, the height cut
    // by the same share as the width (rounded to the nearest pixel).
    static QSize storedSize(const QSize &original);

    // Reads a picture file (JPEG or any format the image readers know) and stores it as the
    // subscriber's photo. On failure the previous photo stays and error gets a Turkish text.
    static bool importFile(int aboneNo, const QString &file, QString *error = nullptr);
    // Stores a picture (a webcam still) the same way.
    static bool store(int aboneNo, const QImage &image, QString *error = nullptr);
    // True when no photo is left (also when there was none).
    static bool remove(int aboneNo);
};

} // namespace zozir
