#pragma once

#include "data/Money.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace zozir {

// The order ticket: the waiting order of one subscriber on one day, printed either as plain
// text lines on the ticket printer (the driver's slip) or drawn as a page (F3).
class OrderTicket
{
public:
    struct Line
    {
        qint64 satisNo = 0;
        QString product; // urun
        double quantity = 0;
        QString unit; // birim
        Money unitPrice;
        Money amount;      // tutar: quantity × unit price as priced
        Money lineTotal;   // kdv_tutar: the amount less the manual discount (holds no VAT)
        QString deliverer; // teslim_eden: the payment place
        QString time;      // saati
        QString name;      // the line's adi: number, name and address as taken with the order
        QString note;      // the line's aciklama
        // Quantity × unit price, rounded the way the recalculation rounds it.
        Money gross() const { return unitPrice.times(quantity); }
    };

    struct Data
    {
        QString dealerName; // readable already
        QString dealerPhone;
        int aboneNo = -1;
        QString firmName;
        QString name;      // the subscriber's adi and soyadi
        QString address;   // the subscriber address line
        QString district;  // ilce
        QString province;  // il
        QString taxOffice; // vergidr
        QString taxNumber; // vergino
        QString phone;
        QString mobile;
        QString note;      // the subscriber's aciklama
        QList<Line> lines; // by satis_no
    };

    static inline const QString NoPrinterChoice = QStringLiteral("Yazıcı Seçin");
    static inline const QString NoPrinterText =
        QStringLiteral("Lütfen sipariş fişi için yazıcı seçin");
    static inline const QString NothingToPrintText =
        QStringLiteral("Yazdırılacak sipariş bulunamadı");
    static constexpr int PieceLength = 42;
    static constexpr int NameLength = 80;

    // The waiting lines of the subscriber of that line on that line's day, restricted to
    // the line's table (`masa`) when it has one; nothing when none waits. The line given need
    // not wait itself. Database failures rise as DbError.
    static std::optional<Data> load(QSqlDatabase db, qint64 satisNo);

    // The text ticket, every line folded to plain upper case, six blank lines at the end.
    static QStringList textLines(const Data &data, const QDateTime &now);

    // The "Sipariş Fişi" command: checks the ticket printer setting and the waiting order, asks,
    // and prints. True when the ticket went to the printer.
    static bool printText(QSqlDatabase db, qint64 satisNo, const QDateTime &now);

    // The graphic ticket on any paint device (printer, PDF, image), inside `page` (device
    // units). On a paged device a long order continues on further pages.
    static void paint(QPainter &p, const QRectF &page, const Data &data, const QDateTime &now);
    // The graphic ticket as an A4 portrait PDF file.
    static bool writePdf(const Data &data, const QDateTime &now, const QString &path);

    // Pieces of at most 42 characters of a text cut at 80: the first always, the second only
    // when it holds more than blanks.
    static QStringList pieces(const QString &text);
};

} // namespace zozir
