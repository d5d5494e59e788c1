#pragma once

// An invoice drawn at the layout's positions: the preview's sheet and the print.

#include "InvoiceDocument.h"
#include "InvoiceLayout.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QSqlRecord>
#include <QString>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace zozir {

// One text of the invoice at its place: for the preview in layout pixels, for the print in
// printer device pixels.
struct PlacedText
{
    enum class Kind {
        Value,     // the element's value (row: the invoice line or the VAT group, else -1)
        Heading,   // a column heading of the preview
        SecondLine // the second line of a long name or address
    };
    InvoiceLayout::Element element;
    Kind kind = Kind::Value;
    int row = -1;
    QPoint at;
    QString text;
};

// The invoice as placed texts, and the one routine that paints them: the preview paints them
// onto the white sheet one layout pixel to one screen pixel, the print onto the printer in its
// device pixels (x × fx, y × fy, lines and VAT groups a line pitch apart) from the top-left
// corner of the printable area.
class InvoiceSheet
{
public:
    // The preview's sheet; it grows downwards when the invoice lines need more room.
    static constexpr int SheetWidth = 897;
    static constexpr int SheetHeight = 1400;
    // Preview distances in layout pixels: headings above a column, invoice lines, the second
    // line of name and address, VAT groups.
    static constexpr int HeadingRise = 10;
    static constexpr int PreviewLinePitch = 15;
    static constexpr int PreviewSecondLine = 25;
    static constexpr int PreviewVatPitch = 15;

    InvoiceSheet(InvoiceLayout layout, InvoiceHeader header, QList<InvoiceLine> lines);

    const InvoiceLayout &layout() const { return m_layout; }
    const InvoiceHeader &header() const { return m_header; }
    const QList<InvoiceLine> &lines() const { return m_lines; }

    // Why this invoice cannot be drawn, in Turkish; empty when it can. A layout without
    // positions (after "İlk Ayarlarına Dön") is neither shown nor printed; one without a font
    // size is not shown (the print falls back to 9 points); nor is an invoice with a sixth VAT
    // rate, whose VAT the five VAT lines would leave out.
    QString previewRefusal() const;
    QString printRefusal() const;

    // The grand total in words, "Yanlız : " in front when the layout says so.
    QString amountInWords() const;

    QList<PlacedText> previewTexts() const; // layout pixels
    QList<PlacedText> printTexts() const;   // printer device pixels
    QFont previewFont() const;              // face, bold, `punto` points
    QFont printFont() const;                // face, bold, `punto` points (9 when empty)

    // The white sheet: 897 × 1400, taller when the texts reach further down.
    QSize previewSize() const;
    // The sheet painted into the painter (its origin at the sheet's top-left corner).
    void paintPreview(QPainter &painter) const;
    QImage previewImage() const;

    // The print onto a printer (a QPrinter, or any paged device) in its device pixels from the
    // painter's origin, which a printer puts at the top-left corner of its printable area.
    // False, with the reason, for a layout that may not be printed or a device that failed.
    bool print(QPagedPaintDevice &printer, QString *why = nullptr) const;

    // The same print into a PDF file. The PDF stands for a printer of 96 × fx by 96 × fy dots
    // per inch with no margins: it is written at 96 × fy dpi and every x is drawn at fy / fx of
    // its device value, so device pixel (x × fx, y × fy) lands exactly where layout pixel
    // (x, y) lies on the 96-dpi design sheet — (x, y) × 0.75 points from the page's top-left
    // corner — for every printer type, and a line pitch L sits L / (96 × fy) inch lower.
    bool writePdf(const QString &path, QString *why = nullptr) const;
    // Resolution of that PDF, and the scale of its x against device pixels.
    int pdfResolution() const;
    qreal pdfXScale() const;

    // The painting routine of preview and print: each text left-aligned with its top-left
    // corner at its place; x is multiplied by xScale.
    static void paint(QPainter &painter, const QList<PlacedText> &texts, const QFont &font,
                      qreal xScale = 1.0);

private:
    QList<PlacedText> placePreview() const;

    InvoiceLayout m_layout;
    InvoiceHeader m_header;
    QList<InvoiceLine> m_lines;
    // Placed and measured once: the sheet paints them on every paint event.
    mutable std::optional<QList<PlacedText>> m_previewTexts;
    mutable QSize m_previewSize;
};

// "Fatura (F10)" of the desk: the waiting order lines of one subscriber on one day (the rows
// of DailySales::invoiceSelection, joined with the subscriber) as an invoice: his firm name,
// or his name when he has none, his address line, district and province, tax office and
// number, the day as invoice date; one line per order line at the unit price "Fatura kes"
// would enter (VAT-exclusive for a subscriber billed without VAT), without discount.
struct SaleInvoice
{
    InvoiceHeader header;
    QList<InvoiceLine> lines;
};
SaleInvoice invoiceFromSales(const QList<QSqlRecord> &rows, const QDate &day);

} // namespace zozir
