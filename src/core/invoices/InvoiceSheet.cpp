/*
 * Builds the texts of one invoice as PlacedText items at layout positions and paints them onto a
 * preview image, a printer or a PDF. Preview and print both use `headerValues` and `twoLines`, but
 * they place texts differently. The preview uses design pixels, fixed pitches and column headings;
 * print multiplies positions by the printer type's factors and uses the layout's line pitch. The
 * preview texts and size are computed once and then reused; `printTexts` is rebuilt on every call.
 * `print` and `writePdf` check `printRefusal` first. `invoiceFromSales` builds a header and lines
 * from sales rows.
 */
#include "InvoiceSheet.h"

#include "InvoiceMath.h"
#include "data/DataRoutines.h"
#include "data/Flags.h"
#include "sales/DailySales.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace zozir {

namespace {

using E = InvoiceLayout::Element;
using Kind = PlacedText::Kind;

// The captions in front of the totals when the layout asks for them ("Tutar ibarelerini
// ekle"), with their blanks; empty otherwise.
struct Captions
{
    QString total, vat, discount, grand, subtotal;
};
// The inner blanks line up the captions on the form; when they are off, every field is empty and
// adds nothing to the amounts.
Captions captions(bool tutarYaz)
{
    if (!tutarYaz)
        return {};
    return {QStringLiteral("Toplam       :    "), QStringLiteral("Kdv   "),
            QStringLiteral("İskonto       :     "), QStringLiteral("G.Toplam   :    "),
            QStringLiteral("Ara Toplam :    ")};
}

QString tl(Money amount)
{
    return InvoiceMath::numberText(amount) + QStringLiteral(" TL");
}

// Goes through Money so that a quantity shows in the same plain form as the stored totals, for
// example "2,5".
QString quantityText(double miktar)
{
    return InvoiceMath::currencyText(Money::fromDouble(miktar));
}

QString dateText(const QDate &d)
{
    // An invalid date gives an empty text, and `paint` skips empty texts.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Where the texts go, apart from the distances that differ between preview and print.
struct Geometry
{
    // With the defaults of 1 the preview uses raw design pixels; print sets them from `factors`.
    int fx = 1, fy = 1;
    QPoint at(const InvoiceLayout &l, E e) const
    {
        const QPoint p = l.position(e);
        return {p.x() * fx, p.y() * fy};
    }
};

// The texts both preview and print place at an element's own position.
void headerValues(QList<PlacedText> &out, const InvoiceLayout &l, const InvoiceHeader &h,
                  const Geometry &g)
{
    const std::pair<E, QString> values[] = {
        {E::Il, h.il},     {E::Vd, h.vd},
        {E::Vno, h.vno},   {E::Tarih, dateText(h.faturaTarih)},
        {E::Saat, h.saat}, {E::Sevk, h.sevkTarih},
        {E::Eden, h.eden}, {E::Alan, h.alan},
    };
    // Values are appended even when empty; `paint` and `previewSize` skip empty texts.
    for (const auto &[e, text] : values)
        out.append({e, Kind::Value, -1, g.at(l, e), text});
    // "İrsaliye Numaralarını gösterme" keeps the number off both preview and print.
    if (!l.irsaliye)
        out.append({E::Irsaliye, Kind::Value, -1, g.at(l, E::Irsaliye), h.irno});
    const E notes[] = {E::Aciklama1, E::Aciklama2, E::Aciklama3};
    // The header only decides whether each note shows; the note text comes from the layout.
    for (int n = 0; n < 3; ++n)
        if (h.aciklama[n])
            out.append({notes[n], Kind::Value, -1, g.at(l, notes[n]), l.aciklama[n]});
}

// Name and address: the first line up to the break blank; the rest (at most 75 characters)
// `below` lower. The print's second line starts with the break blank, the preview's after it.
void twoLines(QList<PlacedText> &out, const InvoiceLayout &l, E e, const QString &text,
              const Geometry &g, int below, bool blankOnSecond)
{
    // For a 60-character text that breaks at 42, the first line is `left(42)`; the second is
    // `mid(41, 75)` for print, which keeps the blank, or `mid(42, 75)` for the preview.
    const int k = InvoiceMath::wrapPosition(text);
    const QPoint at = g.at(l, e);
    out.append({e, Kind::Value, -1, at, text.left(k)});
    // When no break is found, `k` equals the length and only one line is added.
    if (k < text.size())
        out.append({e, Kind::SecondLine, -1, at + QPoint(0, below),
                    text.mid(blankOnSecond ? k - 1 : k, 75)});
}

} // namespace

InvoiceSheet::InvoiceSheet(InvoiceLayout layout, InvoiceHeader header, QList<InvoiceLine> lines)
    : m_layout(std::move(layout)), m_header(std::move(header)), m_lines(std::move(lines))
{
}

namespace {

// Five VAT lines are all the form has room for; a sixth rate's VAT would be left out.
QString vatRefusal(const QList<InvoiceLine> &lines)
{
    // An empty result means no refusal; callers test it with `isEmpty()`.
    if (InvoiceMath::totals(lines).vatOverflow)
        return QStringLiteral("Faturada beşten fazla KDV oranı var; formda beş KDV satırı "
                              "olduğundan fatura bu haliyle gösterilemez ve yazdırılamaz.");
    return {};
}

} // namespace

QString InvoiceSheet::printRefusal() const
{
    if (!m_layout.positioned)
        return QStringLiteral("Fatura dizaynı kaydedilmemiş. Yazdırmadan önce \"Fatura Dizayn\" "
                              "penceresinde yerleri ayarlayıp \"Kaydet\"e basınız.");
    return vatRefusal(m_lines);
}

QString InvoiceSheet::previewRefusal() const
{
    if (!m_layout.positioned)
        return QStringLiteral("Fatura dizaynı kaydedilmemiş. Önizlemeden önce \"Fatura Dizayn\" "
                              "penceresinde yerleri ayarlayıp \"Kaydet\"e basınız.");
    // The preview also needs a positive `punto`, while print falls back to 9 through `pointSize`.
    bool ok = false;
    const int size = m_layout.punto.trimmed().toInt(&ok);
    if (!ok || size <= 0)
        return QStringLiteral("Fatura dizaynında yazı büyüklüğü seçilmemiş. \"Fatura Dizayn\" "
                              "penceresinde yazı büyüklüğünü seçip \"Kaydet\"e basınız.");
    return vatRefusal(m_lines);
}

QString InvoiceSheet::amountInWords() const
{
    // The grand total is net plus VAT, so it already reflects line discounts.
    return InvoiceMath::amountInWords(InvoiceMath::totals(m_lines).grand(), m_layout.yanliz);
}

QList<PlacedText> InvoiceSheet::previewTexts() const
{
    // Built on the first call; later calls return the stored list.
    if (!m_previewTexts)
        m_previewTexts = placePreview();
    return *m_previewTexts;
}

QList<PlacedText> InvoiceSheet::placePreview() const
{
    QList<PlacedText> out;
    const InvoiceLayout &l = m_layout;
    const Geometry g;
    headerValues(out, l, m_header, g);
    twoLines(out, l, E::Unvan, m_header.firmaAdi, g, PreviewSecondLine, false);
    twoLines(out, l, E::Adres, m_header.adres, g, PreviewSecondLine, false);

    // Headings sit `HeadingRise` above their column; the Miktar heading is also moved left by the
    // same amount.
    const QPoint up(0, -HeadingRise);
    out.append({E::Urun, Kind::Heading, -1, l.position(E::Urun) + up, QStringLiteral("Ürün")});
    out.append({E::Miktar, Kind::Heading, -1, l.position(E::Miktar) + QPoint(-HeadingRise, 0) + up,
                QStringLiteral("Miktar")});
    out.append({E::Birim, Kind::Heading, -1, l.position(E::Birim) + up, QStringLiteral("Birim")});
    out.append(
        {E::Bfiyat, Kind::Heading, -1, l.position(E::Bfiyat) + up, QStringLiteral("B.Fiyat")});
    out.append({E::Tutar, Kind::Heading, -1, l.position(E::Tutar) + up, QStringLiteral("Tutar")});

    for (int r = 0; r < m_lines.size(); ++r) {
        const InvoiceLine &line = m_lines[r];
        // Row r sits r + 1 pitches down, so row 0 is one pitch under its heading; print puts row 0
        // at the position itself.
        const QPoint down(0, PreviewLinePitch * (r + 1));
        out.append({E::Urun, Kind::Value, r, l.position(E::Urun) + down, line.urun});
        out.append(
            {E::Miktar, Kind::Value, r, l.position(E::Miktar) + down, quantityText(line.miktar)});
        out.append({E::Birim, Kind::Value, r, l.position(E::Birim) + down, line.birim});
        out.append({E::Bfiyat, Kind::Value, r, l.position(E::Bfiyat) + down,
                    InvoiceMath::numberText(line.birimFiyat)});
        out.append({E::Tutar, Kind::Value, r, l.position(E::Tutar) + down,
                    InvoiceMath::numberText(line.tutar)});
    }

    const InvoiceMath::Totals t = InvoiceMath::totals(m_lines);
    const Captions c = captions(l.tutarYaz);
    // The Ttutar line shows the net amount; the gross amount shows as Ara Toplam, and only
    // together with a positive discount.
    out.append({E::Ttutar, Kind::Value, -1, l.position(E::Ttutar), c.total + tl(t.net)});
    if (t.discount() > Money()) {
        out.append(
            {E::Iskonto, Kind::Value, -1, l.position(E::Iskonto), c.discount + tl(t.discount())});
        out.append(
            {E::AraToplam, Kind::Value, -1, l.position(E::AraToplam), c.subtotal + tl(t.gross)});
    }
    // Every group at its own number's line, as the print places them.
    for (int k = 0; k < int(t.groups.size()); ++k) {
        const InvoiceMath::VatGroup &group = t.groups[size_t(k)];
        // A group with no positive amount is skipped but keeps its slot, so group k stays k
        // pitches down.
        if (!(group.amount > Money()))
            continue;
        const QPoint down(0, PreviewVatPitch * k);
        out.append({E::Kdv, Kind::Value, k, l.position(E::Kdv) + down,
                    c.vat + QStringLiteral("% ") + InvoiceMath::currencyText(group.rate) +
                        QStringLiteral("  :")});
        out.append({E::KdvTutar, Kind::Value, k, l.position(E::KdvTutar) + down, tl(group.amount)});
    }
    out.append({E::Gtoplam, Kind::Value, -1, l.position(E::Gtoplam), c.grand + tl(t.grand())});
    out.append({E::Yazi, Kind::Value, -1, l.position(E::Yazi), amountInWords()});
    return out;
}

QList<PlacedText> InvoiceSheet::printTexts() const
{
    QList<PlacedText> out;
    const InvoiceLayout &l = m_layout;
    const auto [fx, fy] = InvoiceLayout::factors(l.yaziciTuru);
    const Geometry g{fx, fy};
    // The pitch is added after scaling, so it is in printer units and is not multiplied by `fy`;
    // it also spaces the second line of name and address and the VAT lines.
    const int pitch = l.linePitch();
    twoLines(out, l, E::Unvan, m_header.firmaAdi, g, pitch, true);
    twoLines(out, l, E::Adres, m_header.adres, g, pitch, true);
    headerValues(out, l, m_header, g);

    for (int r = 0; r < m_lines.size(); ++r) {
        const InvoiceLine &line = m_lines[r];
        // Row 0 prints at the element position itself, with no heading above it.
        const QPoint down(0, r * pitch);
        out.append({E::Urun, Kind::Value, r, g.at(l, E::Urun) + down, line.urun});
        out.append(
            {E::Miktar, Kind::Value, r, g.at(l, E::Miktar) + down, quantityText(line.miktar)});
        out.append({E::Birim, Kind::Value, r, g.at(l, E::Birim) + down, line.birim});
        out.append({E::Bfiyat, Kind::Value, r, g.at(l, E::Bfiyat) + down,
                    InvoiceMath::numberText(line.birimFiyat)});
        out.append({E::Tutar, Kind::Value, r, g.at(l, E::Tutar) + down,
                    InvoiceMath::numberText(line.tutar)});
    }

    const InvoiceMath::Totals t = InvoiceMath::totals(m_lines);
    const Captions c = captions(l.tutarYaz);
    out.append({E::Ttutar, Kind::Value, -1, g.at(l, E::Ttutar), c.total + tl(t.net)});
    for (int k = 0; k < int(t.groups.size()); ++k) {
        const InvoiceMath::VatGroup &group = t.groups[size_t(k)];
        if (!(group.amount > Money()))
            continue;
        const QPoint down(0, k * pitch);
        out.append({E::Kdv, Kind::Value, k, g.at(l, E::Kdv) + down,
                    c.vat + QStringLiteral("% ") + InvoiceMath::currencyText(group.rate) +
                        QStringLiteral("  :")});
        out.append({E::KdvTutar, Kind::Value, k, g.at(l, E::KdvTutar) + down, tl(group.amount)});
    }
    if (t.discount() > Money()) {
        out.append(
            {E::Iskonto, Kind::Value, -1, g.at(l, E::Iskonto), c.discount + tl(t.discount())});
        out.append(
            {E::AraToplam, Kind::Value, -1, g.at(l, E::AraToplam), c.subtotal + tl(t.gross)});
    }
    out.append({E::Gtoplam, Kind::Value, -1, g.at(l, E::Gtoplam), c.grand + tl(t.grand())});
    out.append({E::Yazi, Kind::Value, -1, g.at(l, E::Yazi), amountInWords()});
    return out;
}

QFont InvoiceSheet::previewFont() const
{
    return m_layout.printFont();
}

QFont InvoiceSheet::printFont() const
{
    return m_layout.printFont(); // 9 points when the record has no size
}

QSize InvoiceSheet::previewSize() const
{
    if (m_previewSize.isValid())
        return m_previewSize;
    // Measured as the white sheet paints: a 96-dpi image.
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(previewFont(), &probe);
    int width = SheetWidth, height = SheetHeight;
    for (const PlacedText &t : previewTexts()) {
        if (t.text.isEmpty())
            continue;
        // The sheet grows past `SheetWidth` × `SheetHeight` to hold the farthest text plus one
        // preview pitch, and never shrinks below it.
        height = std::max(height, t.at.y() + fm.height() + PreviewLinePitch);
        width = std::max(width, t.at.x() + fm.horizontalAdvance(t.text) + PreviewLinePitch);
    }
    m_previewSize = QSize(width, height);
    return m_previewSize;
}

void InvoiceSheet::paint(QPainter &painter, const QList<PlacedText> &texts, const QFont &font,
                         qreal xScale)
{
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The top of each text at its place: the baseline one ascent lower.
    const qreal ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
    for (const PlacedText &t : texts)
        if (!t.text.isEmpty())
            painter.drawText(QPointF(t.at.x() * xScale, t.at.y() + ascent), t.text);
}

void InvoiceSheet::paintPreview(QPainter &painter) const
{
    const QSize size = previewSize();
    // The whole measured size is filled white, which covers any texts placed beyond the design
    // sheet.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(painter, previewTexts(), previewFont());
}

QImage InvoiceSheet::previewImage() const
{
    QImage image(previewSize(), QImage::Format_RGB32);
    // 3780 dots per metre × 0.0254 ≈ 96 dots per inch.
    image.setDotsPerMeterX(3780); // 96 dpi: a point size means what it means on the screen
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    paintPreview(painter);
    return image;
}

bool InvoiceSheet::print(QPagedPaintDevice &printer, QString *why) const
{
    const QString refusal = printRefusal();
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    // The orientation is set before `begin`, because the page layout applies to the pages that are
    // started afterwards.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (why)
            *why = QStringLiteral("Yazıcı açılamadı; fatura yazdırılamadı.");
        return false;
    }
    paint(painter, printTexts(), printFont());
    // The result of `end()` is what the caller gets as success.
    return painter.end();
}

int InvoiceSheet::pdfResolution() const
{
    // At 96 × fy dpi, a y scaled by `fy` lands where the 96-dpi design pixel would; type 2 gives
    // 672.
    return 96 * InvoiceLayout::factors(m_layout.yaziciTuru).second;
}

qreal InvoiceSheet::pdfXScale() const
{
    const auto [fx, fy] = InvoiceLayout::factors(m_layout.yaziciTuru);
    // Print x is multiplied by fx, so scaling by fy / fx leaves x × fy, the same as y. Type 0
    // gives 1 / 2 = 0.5.
    return qreal(fy) / qreal(fx);
}

bool InvoiceSheet::writePdf(const QString &path, QString *why) const
{
    const QString refusal = printRefusal();
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    QPdfWriter pdf(path);
    pdf.setResolution(pdfResolution());
    // A4 with zero margins, so coordinates start at the corner of the page.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setTitle(QStringLiteral("Fatura %1").arg(m_header.faturaNo));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (why)
            *why = QStringLiteral("%1 yazılamadı.").arg(path);
        return false;
    }
    paint(painter, printTexts(), printFont(), pdfXScale());
    return painter.end();
}

SaleInvoice invoiceFromSales(const QList<QSqlRecord> &rows, const QDate &day)
{
    SaleInvoice out;
    // Empty input gives a default `SaleInvoice` with no lines.
    if (rows.isEmpty())
        return out;
    // The header comes from the first row only.
    const QSqlRecord &a = rows.first();
    auto text = [](const QSqlRecord &r, const char *column) {
        return r.value(QLatin1String(column)).toString().trimmed();
    };
    InvoiceHeader &h = out.header;
    h.aboneNo = a.value(QStringLiteral("abone_no")).toInt();
    h.firmaAdi = text(a, "firma_adi");
    // The joined name is trimmed, so a missing first name or surname leaves no stray blank.
    if (h.firmaAdi.isEmpty())
        h.firmaAdi =
            QStringList{text(a, "adi"), text(a, "soyadi")}.join(QLatin1Char(' ')).trimmed();
    h.adres = DataRoutines::SubscriberAddressLine(a);
    const QString ilce = text(a, "ilce"), il = text(a, "il");
    // The " / " is written even when both ilçe and il are empty.
    h.il = ilce + QStringLiteral(" / ") + il; // as "Fatura kes" fills "İlçe / İl"
    h.vd = text(a, "vergidr");
    h.vno = text(a, "vergino");
    h.faturaTarih = day;
    // The first row's flag sets price handling for every line.
    const bool exclusive = Flags::boolean(a.value(QStringLiteral("kdv")));
    for (const QSqlRecord &r : rows) {
        InvoiceLine line;
        line.urun = text(r, "urun");
        line.miktar = r.value(QStringLiteral("miktar")).toDouble();
        line.birim = text(r, "birim");
        const double rate = r.value(QStringLiteral("kdv_orani")).toDouble();
        // The rate is stored as text in the form `rateOf` parses again when totals are summed.
        line.kdv = InvoiceMath::currencyText(Money::fromDouble(rate));
        line.birimFiyat = DailySales::invoiceUnitPrice(
            Money::fromVariant(r.value(QStringLiteral("birim_fiyati"))), rate, exclusive);
        line.tutar = line.birimFiyat.times(line.miktar);
        // Sales lines carry no discount, so the discounted total equals the line total.
        line.iskTutar = line.tutar;
        out.lines << line;
    }
    return out;
}

} // namespace zozir
