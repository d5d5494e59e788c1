/*
 * Tests InvoiceSheet, which takes a layout, an invoice header and its lines and produces placed
 * texts in two ways. The preview uses layout pixels with a fixed 15-pixel line step; the print
 * uses device pixels, scaling by the printer type's factors and stepping by the layout's line
 * pitch. Helpers build one header, one three-line invoice and one layout, and of() picks the texts
 * of one element and kind, so each test checks positions and strings directly. Other tests cover
 * refusals, VAT group rows, total captions, wrapping, a preview that grows, building an invoice
 * from sale records, and a PDF whose words are located with the external pdftotext tool.
 */
#include "invoices/InvoiceSheet.h"

#include "invoices/InvoiceMath.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace zozir;
using E = InvoiceLayout::Element;
using Kind = PlacedText::Kind;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a line with a whole-lira price and tutar = price × quantity. iskTutar equals tutar unless
// net is given, so a discount text alone changes no amount.
InvoiceLine line(const char *urun, double miktar, qint64 price, const char *kdv,
                 const char *discount = "", std::optional<qint64> net = std::nullopt)
{
    InvoiceLine l;
    l.urun = s(urun);
    l.miktar = miktar;
    l.birim = s("Adet");
    l.birimFiyat = Money::lira(price);
    l.tutar = l.birimFiyat.times(miktar);
    l.kdv = s(kdv);
    l.elIskontosu = s(discount);
    l.iskTutar = net ? Money::lira(*net) : l.tutar;
    return l;
}

InvoiceHeader header()
{
    // One fixed header: only the first note is ticked, and the date 15.12.2026 is the text the
    // Tarih checks expect.
    InvoiceHeader h;
    h.faturaNo = s("A-1001");
    h.firmaAdi = s("ÖZTÜRK GAZ LTD");
    h.adres = s("ÇİÇEK MH. GÜL SK. NO:5");
    h.il = s("ÇANKAYA / ANKARA");
    h.vd = s("MALTEPE");
    h.vno = s("1234567890");
    h.irno = s("IR-77");
    h.faturaTarih = QDate(2026, 12, 15);
    h.saat = s("14:05:09");
    h.sevkTarih = s("16.12.2026");
    h.eden = s("ALİ");
    h.alan = s("VELİ");
    h.aciklama[0] = true;
    return h;
}

// The invoice of the PDF test: three lines at 18 % and 8 %, a discount on the first.
QList<InvoiceLine> threeLines()
{
    // The first line is 3 × 100 = 300, discounted to 270; the second is 2 × 25 = 50 at 8 %; the
    // third is 1000 at 18 %.
    return {line("TÜP 12", 3, 100, "18", "%10", 270), line("SU", 2, 25, "8"),
            line("TÜP 45", 1, 1000, "18")};
}

InvoiceLayout layout(int printerType = 0)
{
    // Starts from the defaults, then turns on captioned totals and the Yanlız prefix, and gives
    // note 1 a text so the ticked note prints.
    InvoiceLayout l = InvoiceLayout::defaults();
    l.yaziciTuru = printerType;
    l.tutarYaz = true;
    l.yanliz = true;
    l.aciklama[0] = s("İADE EDİLMEZ");
    return l;
}

// The texts of one element (and kind), in order.
QList<PlacedText> of(const QList<PlacedText> &texts, E e, Kind kind = Kind::Value)
{
    // Keeps the input order, so index 2 of the product texts is the third invoice line.
    QList<PlacedText> out;
    for (const PlacedText &t : texts)
        if (t.element == e && t.kind == kind)
            out << t;
    return out;
}

} // namespace

TEST(InvoiceSheetTest, PrintPlacesAtFactorsOfThePrinterType)
{
    struct Case
    {
        int type;
        QPoint tarih;
        int thirdLineY;
    };
    // Lazer: 464 × 7, 104 × 7; third line 248 × 7 + 2 × 25. Nokta Vuruşlu: x × 2, y × 1.
    const Case cases[] = {{2, {3248, 728}, 1786},
                          {1, {928, 104}, 298},
                          {0, {928, 104}, 298},
                          {3, {1392, 312}, 794},
                          {4, {1856, 416}, 1042}};
    QList<InvoiceLine> lines = threeLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QList<PlacedText> texts = InvoiceSheet(layout(c.type), header(), lines).printTexts();
        ASSERT_EQ(of(texts, E::Tarih).size(), 1);
        EXPECT_EQ(of(texts, E::Tarih)[0].at, c.tarih);
        EXPECT_EQ(of(texts, E::Tarih)[0].text, s("15.12.2026"));
        const QList<PlacedText> products = of(texts, E::Urun);
        ASSERT_EQ(products.size(), 3);
        EXPECT_EQ(products[2].at.y(), c.thirdLineY);
        EXPECT_EQ(products[2].text, s("TÜP 45"));
        const auto [fx, fy] = InvoiceLayout::factors(c.type);
        // The amount column's x is scaled by the x factor, and it shares the product line's y.
        EXPECT_EQ(of(texts, E::Tutar)[2].at, QPoint(376 * fx, c.thirdLineY));
    }
}

TEST(InvoiceSheetTest, PreviewPlacesHeadingsLinesAndValuesInLayoutPixels)
{
    InvoiceLayout l = layout(2); // the printer type does not move the preview
    l.positions[E::Tarih] = QPoint(500, 130);
    const QList<PlacedText> texts = InvoiceSheet(l, header(), threeLines()).previewTexts();
    EXPECT_EQ(of(texts, E::Tarih)[0].at, QPoint(500, 130));
    // Each heading sits 10 pixels above its column (248 → 238). The Miktar heading is also 10
    // pixels left of its column, 134 against 144, and Bfiyat's heading reads "B.Fiyat".
    const std::tuple<E, QPoint, const char *> headings[] = {{E::Urun, {48, 238}, "Ürün"},
                                                            {E::Miktar, {134, 238}, "Miktar"},
                                                            {E::Birim, {192, 238}, "Birim"},
                                                            {E::Bfiyat, {256, 238}, "B.Fiyat"},
                                                            {E::Tutar, {376, 238}, "Tutar"}};
    for (const auto &[e, at, text] : headings) {
        ASSERT_EQ(of(texts, e, Kind::Heading).size(), 1);
        EXPECT_EQ(of(texts, e, Kind::Heading)[0].at, at);
        EXPECT_EQ(of(texts, e, Kind::Heading)[0].text, s(text));
    }
    // Lines 15 pixels apart, the first one 15 below the column's position.
    const QList<PlacedText> amounts = of(texts, E::Tutar);
    ASSERT_EQ(amounts.size(), 3);
    // 248 + 15 = 263 for the first line and 248 + 3 × 15 = 293 for the third. Amounts use the
    // grouped two-decimal form.
    EXPECT_EQ(amounts[0].at, QPoint(376, 263));
    EXPECT_EQ(amounts[2].at, QPoint(376, 293));
    EXPECT_EQ(amounts[2].text, s("1.000,00"));
    EXPECT_EQ(of(texts, E::Bfiyat)[1].text, s("25,00"));
    // A whole quantity of 3 is shown without decimals.
    EXPECT_EQ(of(texts, E::Miktar)[0].text, s("3"));
    EXPECT_EQ(of(texts, E::Saat)[0].text, s("14:05:09"));
    // Note line 1 is ticked on this invoice, 2 and 3 are not.
    ASSERT_EQ(of(texts, E::Aciklama1).size(), 1);
    EXPECT_EQ(of(texts, E::Aciklama1)[0].text, s("İADE EDİLMEZ"));
    EXPECT_TRUE(of(texts, E::Aciklama2).isEmpty());
}

TEST(InvoiceSheetTest, VatGroupsSkipZeroRatesInPreviewAndPrint)
{
    struct Case
    {
        QList<InvoiceLine> lines;
        QList<std::pair<int, QString>> groups; // group number, rate text
    };
    const Case cases[] = {
        {{line("A", 1, 100, "18"), line("B", 1, 100, "8")}, {{0, s("18")}, {1, s("8")}}},
        // A first line at 0 %: group 0 has nothing, 18 % prints one pitch lower.
        {{line("A", 1, 100, "0"), line("B", 1, 100, "18")}, {{1, s("18")}}},
        // 18, 0, 8: the 0 % line opens no group, 8 % takes group 1.
        {{line("A", 1, 100, "18"), line("B", 1, 100, "0"), line("C", 1, 100, "8")},
         {{0, s("18")}, {1, s("8")}}},
        {{line("A", 1, 100, "0")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.size());
        const InvoiceSheet sheet(layout(2), header(), c.lines);
        const QList<PlacedText> preview = sheet.previewTexts();
        const QList<PlacedText> print = sheet.printTexts();
        ASSERT_EQ(of(preview, E::Kdv).size(), c.groups.size());
        ASSERT_EQ(of(print, E::Kdv).size(), c.groups.size());
        ASSERT_EQ(of(print, E::KdvTutar).size(), c.groups.size());
        for (int i = 0; i < c.groups.size(); ++i) {
            const auto &[k, rate] = c.groups[i];
            // The VAT caption carries the rate text as stored, between fixed blanks and a colon.
            const QString caption = s("Kdv   % ") + rate + s("  :");
            // Rows are spaced by the group number k, not by the index i: 15 pixels in the preview
            // and 25, the pitch, in print, so a skipped group 0 leaves a gap.
            EXPECT_EQ(of(preview, E::Kdv)[i].at, QPoint(344, 368 + 15 * k));
            EXPECT_EQ(of(preview, E::Kdv)[i].text, caption);
            EXPECT_EQ(of(preview, E::KdvTutar)[i].at, QPoint(384, 368 + 15 * k));
            EXPECT_EQ(of(print, E::Kdv)[i].at, QPoint(344 * 7, 368 * 7 + 25 * k));
            EXPECT_EQ(of(print, E::Kdv)[i].text, caption);
            EXPECT_EQ(of(print, E::KdvTutar)[i].at, QPoint(384 * 7, 368 * 7 + 25 * k));
        }
    }
    // Printer type 0 here; each group's VAT amount gets the two-decimal form and " TL".
    const QList<PlacedText> two =
        InvoiceSheet(layout(), header(), {line("A", 1, 100, "18"), line("B", 1, 100, "8")})
            .printTexts();
    EXPECT_EQ(of(two, E::KdvTutar)[0].text, s("18,00 TL"));
    EXPECT_EQ(of(two, E::KdvTutar)[1].text, s("8,00 TL"));
}

TEST(InvoiceSheetTest, TotalCaptionsAndDiscountLines)
{
    struct Case
    {
        bool tutarYaz;
        QList<InvoiceLine> lines;
        QString total, discount, subtotal, grand;
    };
    // With tutarYaz each amount gets its caption; without it only the amount is shown. "Toplam" is
    // the discounted 27 and "Ara Toplam" the 30 before the discount. VAT is 27 × 0,18 = 4,86, so
    // the grand total is 31,86. Without a discount the discount and subtotal texts are not placed
    // at all.
    const Case cases[] = {
        // Quantity 3, price 10, %10 off: 30 before, 27 after, VAT 4,86.
        {true,
         {line("A", 3, 10, "18", "%10", 27)},
         s("Toplam       :    27,00 TL"),
         s("İskonto       :     3,00 TL"),
         s("Ara Toplam :    30,00 TL"),
         s("G.Toplam   :    31,86 TL")},
        {false,
         {line("A", 3, 10, "18", "%10", 27)},
         s("27,00 TL"),
         s("3,00 TL"),
         s("30,00 TL"),
         s("31,86 TL")},
        {true,
         {line("A", 2, 100, "18")},
         s("Toplam       :    200,00 TL"),
         {},
         {},
         s("G.Toplam   :    236,00 TL")},
        // No lines: zero totals, no VAT line.
        {false, {}, s("0,00 TL"), {}, {}, s("0,00 TL")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        InvoiceLayout l = layout(1);
        l.tutarYaz = c.tutarYaz;
        const InvoiceSheet sheet(l, header(), c.lines);
        // Preview and print must place the same texts for the totals.
        for (const QList<PlacedText> &texts : {sheet.previewTexts(), sheet.printTexts()}) {
            EXPECT_EQ(of(texts, E::Ttutar)[0].text, c.total);
            EXPECT_EQ(of(texts, E::Gtoplam)[0].text, c.grand);
            if (c.discount.isEmpty()) {
                EXPECT_TRUE(of(texts, E::Iskonto).isEmpty());
                EXPECT_TRUE(of(texts, E::AraToplam).isEmpty());
            } else {
                ASSERT_EQ(of(texts, E::Iskonto).size(), 1);
                EXPECT_EQ(of(texts, E::Iskonto)[0].text, c.discount);
                EXPECT_EQ(of(texts, E::AraToplam)[0].text, c.subtotal);
            }
        }
        // An invoice with no lines places no VAT row in print.
        if (c.lines.isEmpty())
            EXPECT_TRUE(of(sheet.printTexts(), E::Kdv).isEmpty());
    }
}

TEST(InvoiceSheetTest, AmountInWordsFollowsYanliz)
{
    InvoiceLayout l = layout();
    const QList<InvoiceLine> lines = {line("A", 2, 100, "18")};
    // 2 × 100 plus 36 VAT is 236, spelled with the Yanlız prefix since layout() turns it on.
    EXPECT_EQ(InvoiceSheet(l, header(), lines).amountInWords(), s("Yanlız : İkiYüzOtuzAltı TL  "));
    EXPECT_EQ(of(InvoiceSheet(l, header(), lines).previewTexts(), E::Yazi)[0].text,
              s("Yanlız : İkiYüzOtuzAltı TL  "));
    l.yanliz = false;
    EXPECT_EQ(of(InvoiceSheet(l, header(), lines).printTexts(), E::Yazi)[0].text,
              s("İkiYüzOtuzAltı TL  "));
}

TEST(InvoiceSheetTest, LongNameAndAddressTakeASecondLine)
{
    InvoiceHeader h = header();
    h.adres = s("MERKEZ MAHALLESI ATATURK CADDESI ISTIKLAL SOKAK NO:12 KAT:3 DAIRE:5 CANKAYA");
    h.firmaAdi = s("ABC DEF GHI JKL MNO PQR STUVWXYZ ABCDEFGH"); // 29 letters before the last blank
    const InvoiceSheet sheet(layout(2), h, {});
    const QList<PlacedText> preview = sheet.previewTexts();
    const QList<PlacedText> print = sheet.printTexts();

    // The first preview line is the first 42 characters, the break that wrapPosition gives for
    // this address.
    EXPECT_EQ(of(preview, E::Adres)[0].text, h.adres.left(42));
    ASSERT_EQ(of(preview, E::Adres, Kind::SecondLine).size(), 1);
    // The preview's second line is at (40, 80 + 25) and drops the blank where the line broke.
    EXPECT_EQ(of(preview, E::Adres, Kind::SecondLine)[0].at, QPoint(40, 105));
    EXPECT_EQ(of(preview, E::Adres, Kind::SecondLine)[0].text,
              s("SOKAK NO:12 KAT:3 DAIRE:5 CANKAYA"));
    // In print the second line starts with the break blank, one line pitch lower.
    ASSERT_EQ(of(print, E::Adres, Kind::SecondLine).size(), 1);
    // In print the x is 40 × 7 = 280 and the y is 80 × 7 plus one pitch of 25.
    EXPECT_EQ(of(print, E::Adres, Kind::SecondLine)[0].at, QPoint(280, 80 * 7 + 25));
    EXPECT_EQ(of(print, E::Adres, Kind::SecondLine)[0].text,
              s(" SOKAK NO:12 KAT:3 DAIRE:5 CANKAYA"));

    EXPECT_EQ(of(preview, E::Unvan)[0].text, h.firmaAdi);
    // The name is not broken, so neither preview nor print places a second line for it.
    EXPECT_TRUE(of(preview, E::Unvan, Kind::SecondLine).isEmpty());
    EXPECT_TRUE(of(print, E::Unvan, Kind::SecondLine).isEmpty());
}

TEST(InvoiceSheetTest, DispatchNoteFollowsTheLayoutOption)
{
    InvoiceLayout l = layout(2);
    ASSERT_EQ(of(InvoiceSheet(l, header(), {}).printTexts(), E::Irsaliye).size(), 1);
    EXPECT_EQ(of(InvoiceSheet(l, header(), {}).previewTexts(), E::Irsaliye)[0].text, s("IR-77"));
    EXPECT_EQ(of(InvoiceSheet(l, header(), {}).printTexts(), E::Irsaliye)[0].at,
              QPoint(672 * 7, 96 * 7));
    // Setting irsaliye hides the dispatch note number in both preview and print.
    l.irsaliye = true; // "İrsaliye Numaralarını gösterme"
    EXPECT_TRUE(of(InvoiceSheet(l, header(), {}).printTexts(), E::Irsaliye).isEmpty());
    EXPECT_TRUE(of(InvoiceSheet(l, header(), {}).previewTexts(), E::Irsaliye).isEmpty());
}

TEST(InvoiceSheetTest, IncompleteLayoutAndSixVatRatesAreRefused)
{
    QTemporaryDir dir;
    InvoiceLayout l = layout();
    l.positioned = false;
    const InvoiceSheet unpositioned(l, header(), threeLines());
    EXPECT_FALSE(unpositioned.previewRefusal().isEmpty());
    QString why;
    // writePdf refuses with a reason naming the layout screen and leaves no file behind.
    EXPECT_FALSE(unpositioned.writePdf(dir.filePath(s("f.pdf")), &why));
    EXPECT_TRUE(why.contains(s("Fatura Dizayn"))) << why.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(s("f.pdf"))));
    QPdfWriter writer(dir.filePath(s("g.pdf")));
    // Printing to a device is refused as well, through the same reason out pointer.
    EXPECT_FALSE(unpositioned.print(writer, &why));

    // Without a font size the preview is refused; the print takes 9 points.
    l = layout();
    l.punto.clear();
    const InvoiceSheet sizeless(l, header(), threeLines());
    EXPECT_FALSE(sizeless.previewRefusal().isEmpty());
    EXPECT_TRUE(sizeless.printRefusal().isEmpty());
    // The print falls back to 9 points, the value pointSize() gives for an empty punto.
    EXPECT_EQ(sizeless.printFont().pointSize(), 9);
    EXPECT_TRUE(InvoiceSheet(layout(), header(), {}).previewRefusal().isEmpty());

    // Six VAT rates: the form has five VAT lines, so the sixth rate's VAT would be lost.
    QList<InvoiceLine> six;
    for (const char *rate : {"1", "8", "10", "18", "20", "0,5"})
        six << line("A", 1, 100, rate);
    const InvoiceSheet crowded(layout(), header(), six);
    EXPECT_FALSE(crowded.previewRefusal().isEmpty());
    EXPECT_FALSE(crowded.writePdf(dir.filePath(s("h.pdf")), &why));
    EXPECT_TRUE(why.contains(s("KDV"))) << why.toStdString();
    // With five rates every VAT amount has a row, so printing is allowed again.
    six.removeLast();
    EXPECT_TRUE(InvoiceSheet(layout(), header(), six).printRefusal().isEmpty());
}

TEST(InvoiceSheetTest, PreviewShowsEveryLineOnAGrowingSheet)
{
    QList<InvoiceLine> lines;
    for (int i = 0; i < 120; ++i)
        lines << line("TÜP", 1, 10 + i, "18");
    const InvoiceSheet sheet(layout(), header(), lines);
    const QList<PlacedText> products = of(sheet.previewTexts(), E::Urun);
    ASSERT_EQ(products.size(), 120);
    // The last of 120 lines sits at 248 + 15 × 120 = 2048, below the sheet's fixed height, so the
    // preview grows instead of dropping lines.
    EXPECT_EQ(products.last().at.y(), 248 + 15 * 120);
    const QSize size = sheet.previewSize();
    EXPECT_EQ(size.width(), InvoiceSheet::SheetWidth);
    EXPECT_GT(size.height(), 248 + 15 * 120);
    // Three lines fit, so the preview keeps the fixed sheet size.
    EXPECT_EQ(InvoiceSheet(layout(), header(), threeLines()).previewSize(),
              QSize(InvoiceSheet::SheetWidth, InvoiceSheet::SheetHeight));
    // The rendered image takes the size that previewSize() reports.
    EXPECT_EQ(sheet.previewImage().size(), size);
}

TEST(InvoiceSheetTest, SaleLinesBecomeAnInvoiceAtTheDesksPrices)
{
    // Builds a QSqlRecord field by field, each field typed from its value, in the order given.
    auto record = [](const QList<std::pair<const char *, QVariant>> &values) {
        QSqlRecord r;
        for (const auto &[name, value] : values) {
            QSqlField f(QLatin1String(name), value.metaType());
            f.setValue(value);
            r.append(f);
        }
        return r;
    };
    const QList<std::pair<const char *, QVariant>> subscriber = {
        {"firma_adi", QString()}, {"adi", s("AYŞE")},        {"soyadi", s("KAYA")},
        {"mahalle", s("ÇİÇEK")},  {"sokak", s("GÜL")},       {"ilce", s("ÇANKAYA")},
        {"il", s("ANKARA")},      {"vergidr", s("KIZILAY")}, {"vergino", s("42")}};
    // Each sale record carries the sale fields followed by the same subscriber fields.
    auto sale = [&](const char *urun, double miktar, double price, double rate, const char *kdv) {
        QList<std::pair<const char *, QVariant>> v = {
            {"abone_no", 7},         {"urun", s(urun)},   {"miktar", miktar}, {"birim", s("Adet")},
            {"birim_fiyati", price}, {"kdv_orani", rate}, {"kdv", s(kdv)}};
        v += subscriber;
        return record(v);
    };
    const QDate day(2026, 12, 14);
    // A subscriber billed without VAT in his prices gets the price without VAT.
    SaleInvoice exclusive = invoiceFromSales(
        {sale("TÜP 12 KG", 2, 118, 18, "True"), sale("SU", 3, 10.8, 8, "True")}, day);
    EXPECT_EQ(exclusive.header.aboneNo, 7);
    // With an empty firma_adi, the name is made from adi and soyadi.
    EXPECT_EQ(exclusive.header.firmaAdi, s("AYŞE KAYA"));
    EXPECT_TRUE(exclusive.header.adres.startsWith(s("ÇİÇEK Mh. GÜL Sk.")))
        << exclusive.header.adres.toStdString();
    EXPECT_EQ(exclusive.header.il, s("ÇANKAYA / ANKARA"));
    EXPECT_EQ(exclusive.header.vd, s("KIZILAY"));
    EXPECT_EQ(exclusive.header.faturaTarih, day);
    ASSERT_EQ(exclusive.lines.size(), 2);
    EXPECT_EQ(exclusive.lines[0].birimFiyat, Money::lira(100));
    EXPECT_EQ(exclusive.lines[0].tutar, Money::lira(200));
    EXPECT_EQ(exclusive.lines[0].iskTutar, Money::lira(200));
    EXPECT_EQ(exclusive.lines[0].kdv, s("18"));
    EXPECT_EQ(exclusive.lines[1].birimFiyat, Money::lira(10));
    // Prices become 118 / 1,18 = 100 and 10,8 / 1,08 = 10. The total is 200 + 36 + 30 + 2,4 =
    // 268,4, so 4000 raw units here make the 0,40.
    EXPECT_EQ(InvoiceMath::totals(exclusive.lines).grand(),
              Money::lira(236 + 30 + 2) + Money::fromRaw(4000));

    // With "False" the price is kept as given, 118.
    SaleInvoice inclusive = invoiceFromSales({sale("TÜP 12 KG", 2, 118, 18, "False")}, day);
    EXPECT_EQ(inclusive.lines[0].birimFiyat, Money::lira(118));
    EXPECT_TRUE(invoiceFromSales({}, day).lines.isEmpty());
}

// The print written to PDF: every text found by pdftotext at its place on the page, for a
// printer type with equal factors and one with unequal ones.
TEST(InvoiceSheetTest, PdfHoldsEveryTextAtItsPlace)
{
    // QFontMetricsF and QPdfWriter need a QGuiApplication, not just a core one.
    ASSERT_TRUE(qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    const QString pdftotext = QStandardPaths::findExecutable(s("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QTemporaryDir dir;
    for (const int type : {2, 1}) {
        SCOPED_TRACE(type);
        InvoiceLayout l = layout(type);
        l.satirArasi = type == 2 ? s("175") : s("25"); // a quarter inch at either resolution
        // The default places overlap once captions are printed; texts that overlap cannot
        // be told apart in the PDF's text.
        const std::pair<E, QPoint> apart[] = {{E::Il, {40, 136}},       {E::AraToplam, {376, 330}},
                                              {E::Iskonto, {376, 355}}, {E::Ttutar, {376, 380}},
                                              {E::Kdv, {344, 405}},     {E::KdvTutar, {480, 405}},
                                              {E::Gtoplam, {344, 460}}, {E::Yazi, {48, 490}},
                                              {E::Eden, {72, 520}},     {E::Alan, {360, 520}}};
        for (const auto &[e, at] : apart)
            l.positions[e] = at;
        InvoiceHeader h = header();
        h.adres = s("MERKEZ MAHALLESI ATATURK CADDESI ISTIKLAL SOKAK NO:12 KAT:3 DAIRE:5 CANKAYA");
        const InvoiceSheet sheet(l, h, threeLines());
        const QString pdf = dir.filePath(QStringLiteral("fatura%1.pdf").arg(type));
        QString why;
        ASSERT_TRUE(sheet.writePdf(pdf, &why)) << why.toStdString();

        QProcess p;
        // -bbox makes pdftotext write each word with its bounding box in points; "-" sends the
        // output to standard output.
        p.start(pdftotext, {s("-bbox"), pdf, s("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        struct Word
        {
            QString text;
            QPointF topLeft; // points
        };
        QList<Word> words;
        // Captures xMin, yMin and the word's text; the right and bottom edges are not needed.
        static const QRegularExpression re(
            s("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">"
              "([^<]*)</word>"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            QString text = m.captured(3);
            text.replace(s("&quot;"), s("\""))
                .replace(s("&lt;"), s("<"))
                .replace(s("&gt;"), s(">"));
            // &amp; is decoded last, so an escaped "&amp;lt;" comes out as "&lt;" and not "<".
            text.replace(s("&amp;"), s("&"));
            words << Word{text, {m.captured(1).toDouble(), m.captured(2).toDouble()}};
        }

        // Device pixels to points: the PDF's resolution, x drawn at fy / fx.
        const qreal pt = 72.0 / sheet.pdfResolution();
        const auto [fx, fy] = InvoiceLayout::factors(type);
        QPdfWriter probe(dir.filePath(s("probe.pdf")));
        probe.setResolution(sheet.pdfResolution());
        const QFontMetricsF fm(sheet.printFont(), &probe);
        // Within one device pixel of the printer the PDF stands for, in either direction.
        const QPointF pixel(72.0 / (96 * fx), 72.0 / (96 * fy));
        for (const PlacedText &t : sheet.printTexts()) {
            const QString trimmed = t.text.trimmed();
            if (trimmed.isEmpty())
                continue;
            // Only the first word of each text is looked for. lead is the width, in the print font
            // on a writer at the PDF's resolution, of any blanks before it, since pdftotext
            // reports where the word itself begins.
            const QString first =
                trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            const qreal lead = fm.horizontalAdvance(t.text.left(t.text.indexOf(first)));
            const QPointF expected((t.at.x() * sheet.pdfXScale() + lead) * pt, t.at.y() * pt);
            bool found = false;
            // A text passes if any extracted word equals its first word and lies within one device
            // pixel on each axis.
            for (const Word &w : words)
                found = found ||
                        (w.text == first && std::abs(w.topLeft.x() - expected.x()) <= pixel.x() &&
                         std::abs(w.topLeft.y() - expected.y()) <= pixel.y());
            EXPECT_TRUE(found) << t.text.toStdString() << " expected at " << expected.x() << ","
                               << expected.y() << " points";
        }
        // Layout pixel (464, 104) of "Tarih" is 348 × 78 points from the page's corner.
        const PlacedText tarih = of(sheet.printTexts(), E::Tarih)[0];
        // The print position is the layout pixel times the type's factors.
        EXPECT_EQ(tarih.at, QPoint(464 * fx, 104 * fy));
        EXPECT_DOUBLE_EQ(tarih.at.x() * sheet.pdfXScale() * pt, 348.0);
        EXPECT_DOUBLE_EQ(tarih.at.y() * pt, 78.0);
    }
}
