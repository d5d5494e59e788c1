/*
 * Tests the invoice layout: its fixed table of printable elements with their column pairs,
 * captions and default positions; the printer-type scale factors; the numbers read from the text
 * options; and the round trip through the fatura_dizayn table. The InvoiceLayoutTable tests call
 * only static members and plain values, with no database. The fixture tests use the database from
 * test::DbTest, change columns with raw SQL, then call load, save or reset. The main flag checked
 * after load is "positioned": an empty, non-numeric or negative position clears it, while missing
 * note positions leave it set.
 */
#include "invoices/InvoiceLayout.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace zozir;
using E = InvoiceLayout::Element;

namespace {

class InvoiceLayoutTest : public test::DbTest
{
protected:
    void setColumn(const QString &column, const QString &value)
    {
        // The column name is put into the SQL text because placeholders bind only values. There is
        // no WHERE clause, so every row changes; the save test shows the table keeps a single row.
        exec(QStringLiteral("UPDATE fatura_dizayn SET %1 = ?").arg(column), {value});
    }
};

} // namespace

// Walks the element table in order, checking each entry against the expected column names, caption
// and default position, and against the defaults object.
TEST(InvoiceLayoutTable, ElementsCaptionsAndDefaults)
{
    struct Row
    {
        // The enum value, not the table index: 22, 23 and 26 are skipped, so the loop compares
        // int(e.element) with this number.
        int number;
        // "Vd_left" has a capital letter while its pair "vd_top" does not; the comparison below is
        // exact, case included.
        const char *left, *top, *caption;
        int x, y;
    };
    const Row table[] = {
        {1, "unvan_left", "unvan_top", "Ünvan / Adı Soyadı", 40, 56},
        {2, "adres_left", "adres_top", "Adresi", 40, 80},
        {3, "il_left", "il_top", "İlce / İl", 40, 112},
        {4, "Vd_left", "vd_top", "Vergi Dairesi", 136, 168},
        {5, "vno_left", "vno_top", "Vergi No", 240, 168},
        {6, "urun_left", "urun_top", "Ürün Adı", 48, 248},
        {7, "miktar_left", "miktar_top", "Miktar", 144, 248},
        {8, "birim_left", "birim_top", "Birim", 192, 248},
        {9, "tutar_left", "tutar_top", "Tutar", 376, 248},
        {10, "ttutar_left", "ttutar_top", "Toplam Tutar", 344, 344},
        {11, "kdv_left", "kdv_top", "Kdv %", 344, 368},
        {12, "gtoplam_left", "gtoplam_top", "Genel Toplam", 344, 392},
        {13, "yazi_left", "yazi_top", "Yazı ile.............TL", 48, 392},
        {14, "tarih_left", "tarih_top", "Tarih", 464, 104},
        {15, "bfiyat_left", "bfiyat_top", "Birim Fiyatı", 256, 248},
        {16, "iskonto_left", "iskonto_top", "iskonto", 376, 312},
        {17, "irsaliye_left", "irsaliye_top", "İrsaliye No", 672, 96},
        {18, "saat_left", "saat_top", "Düzenleme Saati", 464, 120},
        {19, "sevk_left", "sevk_top", "Fiili Sevk Tarihi", 464, 88},
        {20, "eden_left", "eden_top", "Teslim Eden", 72, 472},
        {21, "alan_left", "alan_top", "Teslim Alan", 360, 472},
        {24, "kdvtutar_left", "kdvtutar_top", "Kdv Tutar", 384, 368},
        {25, "aratoplam_left", "aratoplam_top", "Ara Toplam", 376, 288},
        {27, "aciklama1_left", "aciklama1_top", "Açıklama 1", 664, 128},
        {28, "aciklama2_left", "aciklama2_top", "Açıklama 2", 664, 152},
        {29, "aciklama3_left", "aciklama3_top", "Açıklama 3", 664, 176},
    };
    const auto &elements = InvoiceLayout::elements();
    // Sizes must agree first, because the loop reads elements() by the table's index.
    ASSERT_EQ(size_t(elements.size()), std::size(table));
    const InvoiceLayout defaults = InvoiceLayout::defaults();
    for (size_t i = 0; i < std::size(table); ++i) {
        const Row &r = table[i];
        const auto &e = elements[qsizetype(i)];
        SCOPED_TRACE(r.number);
        EXPECT_EQ(int(e.element), r.number);
        EXPECT_EQ(e.leftColumn, QLatin1String(r.left));
        EXPECT_EQ(e.topColumn, QLatin1String(r.top));
        EXPECT_EQ(e.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(e.defaultPosition, QPoint(r.x, r.y));
        // Addresses are compared, so info() must return a reference into the same table that
        // elements() returns.
        EXPECT_EQ(&InvoiceLayout::info(e.element), &e);
        EXPECT_EQ(defaults.position(e.element), QPoint(r.x, r.y));
    }
    // The defaults count as positioned, with a line pitch of 25 and a point size of 12.
    EXPECT_TRUE(defaults.positioned);
    EXPECT_EQ(defaults.linePitch(), 25);
    EXPECT_EQ(defaults.pointSize(), 12);
}

TEST(InvoiceLayoutTable, FontsPrinterTypesAndFactors)
{
    EXPECT_EQ(InvoiceLayout::fontFaces(), QStringList({"Arial", "Courier", "Courier New", "Tahoma",
                                                       "Times New Roman", "Verdana"}));
    EXPECT_EQ(
        InvoiceLayout::printerTypes(),
        QStringList({"Yok", "Nokta Vuruşlu", "Lazer", "Nokta Vuruşlu (3x)", "Nokta Vuruşlu (4x)"}));
    // Each pair is the (x, y) factor for a printer type. The out-of-range types -1 and 9 get (2,
    // 1), the same as types 0 and 1.
    const std::pair<int, std::pair<int, int>> factors[] = {
        {0, {2, 1}}, {1, {2, 1}}, {2, {7, 7}}, {3, {3, 3}}, {4, {4, 4}}, {-1, {2, 1}}, {9, {2, 1}}};
    for (const auto &[type, f] : factors)
        EXPECT_EQ(InvoiceLayout::factors(type), f) << type;

    // "Tarih" at (464, 104): Lazer prints at (3248, 728), Nokta Vuruşlu at (928, 104).
    const QPoint tarih = InvoiceLayout::defaults().position(E::Tarih);
    // Type 2 multiplies both axes by 7: 464 × 7 = 3248 and 104 × 7 = 728.
    const auto [lx, ly] = InvoiceLayout::factors(2);
    EXPECT_EQ(QPoint(tarih.x() * lx, tarih.y() * ly), QPoint(3248, 728));
    // Type 1 doubles x only: 464 × 2 = 928, and y stays 104.
    const auto [dx, dy] = InvoiceLayout::factors(1);
    EXPECT_EQ(QPoint(tarih.x() * dx, tarih.y() * dy), QPoint(928, 104));
}

TEST(InvoiceLayoutTable, NumbersFromTheOptionTexts)
{
    InvoiceLayout l;
    struct Case
    {
        const char *satirArasi, *punto;
        int pitch, size;
    };
    // An empty or non-numeric satirArasi gives a pitch of 25. An empty punto gives 9, not the
    // default 12. A number with blanks around it, " 8 ", still reads as 8.
    const Case cases[] = {{"30", "16", 30, 16}, {"", "", 25, 9}, {"x", " 8 ", 25, 8}};
    for (const Case &c : cases) {
        l.satirArasi = QLatin1String(c.satirArasi);
        l.punto = QLatin1String(c.punto);
        EXPECT_EQ(l.linePitch(), c.pitch) << c.satirArasi;
        EXPECT_EQ(l.pointSize(), c.size) << c.punto;
    }
    // Index 4 picks the fifth entry of fontFaces(), "Times New Roman", at the punto size and with
    // bold set.
    l.font = 4;
    l.punto = QStringLiteral("14");
    l.bold = true;
    QFont f = l.printFont();
    EXPECT_EQ(f.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_TRUE(f.bold());
    l.font = 17; // an index beyond the list prints in the first face
    EXPECT_EQ(l.printFont().family(), QStringLiteral("Arial"));
}

TEST_F(InvoiceLayoutTest, FreshDatabaseHoldsTheDefaults)
{
    const InvoiceLayout l = InvoiceLayout::load(db());
    EXPECT_TRUE(l.positioned);
    const InvoiceLayout d = InvoiceLayout::defaults();
    // value() with a (-1, -1) fallback makes a missing key fail here, instead of matching through
    // the default that position() would return.
    for (const auto &e : InvoiceLayout::elements())
        EXPECT_EQ(l.positions.value(e.element, QPoint(-1, -1)), d.position(e.element))
            << e.caption.toStdString();
    EXPECT_EQ(l.font, 0);
    EXPECT_EQ(l.punto, QStringLiteral("12"));
    EXPECT_EQ(l.satirArasi, QStringLiteral("25"));
    EXPECT_EQ(l.yaziciTuru, 0);
    // A fresh row has every flag off, font 0, punto "12", line spacing "25" and printer type 0.
    EXPECT_FALSE(l.bold || l.irsaliye || l.yanliz || l.tutarYaz);
}

TEST_F(InvoiceLayoutTest, SaveAndLoadComeBackAlike)
{
    InvoiceLayout l = InvoiceLayout::defaults();
    // A y of 9999 lies past any sheet, yet it is saved and loaded back unchanged.
    l.positions[E::Tarih] = QPoint(500, 9999);
    l.positions[E::Vd] = QPoint(1, 10);
    l.positions[E::Aciklama3] = QPoint(700, 200);
    l.font = 5;
    l.punto = QStringLiteral("9");
    l.bold = l.irsaliye = l.yanliz = l.tutarYaz = true;
    l.satirArasi = QStringLiteral("31");
    l.yaziciTuru = 2;
    l.aciklama[0] = QStringLiteral("Ödeme: 30 gün");
    l.aciklama[2] = QString(60, QLatin1Char('x')); // the column holds 50 characters
    l.save(db());

    // SQLite's || joins the stored texts; bold is stored as the text "True", the same form that
    // the case-insensitivity test writes and then reads as true.
    EXPECT_EQ(scalar("SELECT Vd_left || ',' || vd_top || ',' || bold || ',' || yazici_turu "
                     "FROM fatura_dizayn")
                  .toString(),
              QStringLiteral("1,10,True,2"));
    const InvoiceLayout back = InvoiceLayout::load(db());
    EXPECT_TRUE(back.positioned);
    // Every position, moved or not, must come back equal, so the whole map is compared.
    EXPECT_EQ(back.positions, l.positions);
    EXPECT_EQ(back.font, 5);
    EXPECT_EQ(back.punto, QStringLiteral("9"));
    EXPECT_TRUE(back.bold && back.irsaliye && back.yanliz && back.tutarYaz);
    EXPECT_EQ(back.satirArasi, QStringLiteral("31"));
    EXPECT_EQ(back.yaziciTuru, 2);
    EXPECT_EQ(back.aciklama[0], l.aciklama[0]);
    // The untouched second note loads as a null QString.
    EXPECT_EQ(back.aciklama[1], QString());
    // Sixty characters were saved and fifty come back.
    EXPECT_EQ(back.aciklama[2], QString(50, QLatin1Char('x')));
    // Saving twice over the fresh row still leaves one row, so save updates it rather than adding
    // one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fatura_dizayn").toInt(), 1);
}

// Renaming columns to other cases checks that load looks up each column by name without regard to
// case.
TEST_F(InvoiceLayoutTest, ColumnsAreMatchedWithoutRegardToCase)
{
    exec(QStringLiteral("ALTER TABLE fatura_dizayn RENAME COLUMN vd_top TO VD_TOP"));
    exec(QStringLiteral("ALTER TABLE fatura_dizayn RENAME COLUMN bold TO Bold"));
    setColumn(QStringLiteral("VD_TOP"), QStringLiteral("300"));
    setColumn(QStringLiteral("Bold"), QStringLiteral("True"));
    const InvoiceLayout l = InvoiceLayout::load(db());
    EXPECT_TRUE(l.positioned);
    // Only the top was changed, so the left keeps the 136 stored in the fresh row.
    EXPECT_EQ(l.position(E::Vd), QPoint(136, 300));
    EXPECT_TRUE(l.bold);
}

TEST_F(InvoiceLayoutTest, UnusableRecordsAreNotPositioned)
{
    // "İlk Ayarlarına Dön": only `unvan_top` empties.
    setColumn(QStringLiteral("punto"), QStringLiteral("14"));
    // reset changes only unvan_top. The earlier punto of 14 and the left position of 40 survive,
    // as the concatenation "|40|14" shows.
    InvoiceLayout::reset(db());
    EXPECT_EQ(scalar("SELECT unvan_top || '|' || unvan_left || '|' || punto FROM fatura_dizayn")
                  .toString(),
              QStringLiteral("|40|14"));
    InvoiceLayout reset = InvoiceLayout::load(db());
    EXPECT_FALSE(reset.positioned);
    EXPECT_TRUE(reset.positions.isEmpty());
    // With the map empty, position() falls back to the element's default.
    EXPECT_EQ(reset.position(E::Unvan), QPoint(40, 56)); // the sheet's default
    EXPECT_EQ(reset.punto, QStringLiteral("14"));
    // Saving again makes it whole.
    InvoiceLayout::defaults().save(db());
    EXPECT_TRUE(InvoiceLayout::load(db()).positioned);

    // A position that is no number stops the loading there.
    setColumn(QStringLiteral("urun_top"), QStringLiteral("250"));
    // Urun comes before Miktar in the element order, so Urun's 250 is already read. Miktar's "2x"
    // stops the loading, and Birim, which comes after it, is never filled.
    setColumn(QStringLiteral("miktar_top"), QStringLiteral("2x"));
    const InvoiceLayout bad = InvoiceLayout::load(db());
    EXPECT_FALSE(bad.positioned);
    EXPECT_EQ(bad.positions.value(E::Urun), QPoint(48, 250));
    EXPECT_FALSE(bad.positions.contains(E::Miktar));
    EXPECT_FALSE(bad.positions.contains(E::Birim));
    // A negative position is refused too, so the layout stays unpositioned.
    setColumn(QStringLiteral("miktar_top"), QStringLiteral("-5"));
    EXPECT_FALSE(InvoiceLayout::load(db()).positioned);

    // No note positions: the notes keep their sheet defaults, the layout prints.
    setColumn(QStringLiteral("miktar_top"), QStringLiteral("248"));
    // An empty or non-numeric note position is skipped instead of stopping the load, and that note
    // is left out of the map.
    setColumn(QStringLiteral("aciklama1_left"), QString());
    setColumn(QStringLiteral("aciklama2_left"), QStringLiteral("oops"));
    const InvoiceLayout noNotes = InvoiceLayout::load(db());
    EXPECT_TRUE(noNotes.positioned);
    EXPECT_FALSE(noNotes.positions.contains(E::Aciklama2));
    EXPECT_EQ(noNotes.position(E::Aciklama2), QPoint(664, 152));
}
