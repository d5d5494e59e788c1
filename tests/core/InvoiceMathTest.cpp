/*
 * Tests the invoice arithmetic with no database or GUI. It turns a typed line's text boxes into an
 * InvoiceLine with unit price, gross and discounted amounts, and refuses bad input with a Turkish
 * message. It sums lines into totals and up to five VAT groups, formats money for the status bar
 * and for print, picks where a long text wraps, and spells an amount in Turkish words. Amounts in
 * the tables are Turkish-style texts with a decimal comma, turned into Money by the helper m.
 */
#include "invoices/InvoiceMath.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::InvoiceMath;

namespace {

// Parses a literal through Money::parse. A text the parser rejects makes the calling test fail,
// with that text shown.
Money m(const char *text)
{
    bool ok = false;
    const Money v = Money::parse(QString::fromUtf8(text), &ok);
    EXPECT_TRUE(ok) << text;
    return v;
}

// Builds a LineInput whose invoice number, product and unit are fixed, so only the quantity,
// price, VAT and discount boxes vary. kdvli marks a price typed with VAT included.
LineInput input(const char *miktar, const char *fiyat, const char *kdv, const char *iskonto = "",
                bool kdvli = false)
{
    LineInput in;
    in.faturaNo = QStringLiteral("A-1001");
    in.urun = QStringLiteral("Tüp 12 kg");
    in.birim = QStringLiteral("Adet");
    in.miktar = QString::fromUtf8(miktar);
    in.birimFiyat = QString::fromUtf8(fiyat);
    in.kdv = QString::fromUtf8(kdv);
    in.iskonto = QString::fromUtf8(iskonto);
    in.kdvli = kdvli;
    return in;
}

// Stands for a line already saved: the same amount goes into tutar and iskTutar, so there is no
// discount, and the VAT rate stays text.
InvoiceLine stored(const char *isk, const char *kdv)
{
    InvoiceLine l;
    l.tutar = m(isk);
    l.iskTutar = m(isk);
    l.kdv = QString::fromUtf8(kdv);
    return l;
}

} // namespace

TEST(InvoiceMath, LineAmountsFromTheTypedBoxes)
{
    struct Case
    {
        LineInput in;
        const char *price, *gross, *net;
    };
    // Traces: 118 with 18 % VAT included gives 118 / 1,18 = 100, and 2 × 100 = 200. %10 on 3 × 10
    // = 30 leaves 27. A plain "5" takes 5 off the line, leaving 25. 1,5 × 2,35 = 3,525, and 0,5
    // off leaves 3,025.
    const Case cases[] = {
        {input("2", "118", "18", "", true), "100", "200", "200"}, // price with VAT
        {input("3", "10", "18", "%10"), "10", "30", "27"},
        {input("3", "10", "18", "% 10"), "10", "30", "27"}, // blanks after % trimmed
        {input("3", "10", "18", "%100"), "10", "30", "0"},
        {input("3", "10", "18", "%1005"), "10", "30", "0"}, // three characters after %: 100
        {input("3", "10", "18", "5"), "10", "30", "25"},    // an amount off the whole line
        {input("1,5", "2,35", "8", "0,5"), "2,35", "3,525", "3,025"},
        {input("1", "10", "0,5", "", true), "9,9502", "9,9502", "9,9502"}, // 10 / 1,005 rounded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.in.miktar + QLatin1Char('|') + c.in.iskonto).toStdString());
        QString why;
        const auto l = line(c.in, &why);
        ASSERT_TRUE(l) << why.toStdString();
        EXPECT_EQ(l->birimFiyat, m(c.price));
        EXPECT_EQ(l->tutar, m(c.gross));
        EXPECT_EQ(l->iskTutar, m(c.net));
        // The VAT and discount texts are kept exactly as typed, beside the computed amounts.
        EXPECT_EQ(l->kdv, c.in.kdv);
        EXPECT_EQ(l->elIskontosu, c.in.iskonto);
        EXPECT_EQ(l->urun, c.in.urun);
        EXPECT_EQ(l->birim, c.in.birim);
        // miktar is stored as a double, so it is brought back through Money::fromDouble to compare
        // with the parsed text.
        EXPECT_EQ(Money::fromDouble(l->miktar), m(c.in.miktar.toUtf8().constData()));
    }
}

TEST(InvoiceMath, LineRefusals)
{
    struct Case
    {
        LineInput in;
        QString why;
    };
    // An invoice number of blanks counts as missing, and it gets its own message, apart from the
    // other required fields.
    LineInput noNumber = input("1", "10", "18");
    noNumber.faturaNo = QStringLiteral("  ");
    LineInput noProduct = input("1", "10", "18");
    noProduct.urun.clear();
    // A price of only blanks counts as empty. For "%x" the message quotes only the part after the
    // percent sign.
    const Case cases[] = {
        {noNumber, QStringLiteral("Lütfen kesilen fatura numarasını belirtiniz.")},
        {input("", "10", "18"), QStringLiteral("Lütfen gerekli alanları doldurunuz.")},
        {input("1", " ", "18"), QStringLiteral("Lütfen gerekli alanları doldurunuz.")},
        {input("1", "10", ""), QStringLiteral("Lütfen gerekli alanları doldurunuz.")},
        {input("1a", "10", "18"),
         QStringLiteral("\"Miktar\" alanındaki \"1a\" geçerli bir sayı değil.")},
        {input("1", "1,2,3", "18"),
         QStringLiteral("\"Birim Fiyat\" alanındaki \"1,2,3\" geçerli bir sayı değil.")},
        {input("1", "10", "-100", "", true),
         QStringLiteral("\"Kdv %\" alanındaki \"-100\" geçerli bir sayı değil.")},
        {input("1", "10", "18", "%x"),
         QStringLiteral("\"İskonto\" alanındaki \"x\" geçerli bir sayı değil.")},
        {input("1", "10", "18", "beş"),
         QStringLiteral("\"İskonto\" alanındaki \"beş\" geçerli bir sayı değil.")},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_FALSE(line(c.in, &why));
        EXPECT_EQ(why, c.why);
        // Without an out pointer the call still refuses, so a null reason pointer is accepted.
        EXPECT_FALSE(line(c.in)); // no reason asked for
    }
    EXPECT_TRUE(line(noProduct)); // the product name may be empty
}

TEST(InvoiceMath, TotalsAndTheStatusBarTexts)
{
    const auto a = line(input("2", "118", "18", "", true));
    const auto b = line(input("3", "10", "18", "%10"));
    ASSERT_TRUE(a && b);
    // One line of 200 at 18 % gives 36 VAT and a grand total of 236.
    const Totals one = totals({*a});
    EXPECT_EQ(one.vat, m("36"));
    EXPECT_EQ(one.grand(), m("236"));

    // Gross 200 + 30 = 230; net 200 + 27 = 227, so the discount is 3. VAT is 36 + 27 × 0,18 =
    // 40,86, and the grand total is 227 + 40,86 = 267,86.
    const Totals t = totals({*a, *b});
    EXPECT_EQ(t.gross, m("230"));
    EXPECT_EQ(t.net, m("227"));
    EXPECT_EQ(t.discount(), m("3"));
    EXPECT_EQ(t.vat, m("40,86"));
    EXPECT_EQ(t.grand(), m("267,86"));
    // currencyText drops trailing zeros and has no thousands separator. numberText always shows
    // two decimals and groups thousands with dots.
    EXPECT_EQ(currencyText(t.vat), QStringLiteral("40,86"));
    EXPECT_EQ(currencyText(m("125,50")), QStringLiteral("125,5"));
    EXPECT_EQ(currencyText(m("1234")), QStringLiteral("1234"));
    EXPECT_EQ(numberText(m("1234,5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(numberText(Money{}), QStringLiteral("0,00"));

    // Each line's share is rounded on its own: 0,3333 × 18 % = 0,059994 → 0,06 twice.
    const Totals shares = totals({stored("0,3333", "18"), stored("0,3333", "18")});
    EXPECT_EQ(shares.vat, m("0,12"));
    // No lines give a zero grand total and leave even the first VAT group unopened.
    const Totals empty = totals({});
    EXPECT_TRUE(empty.grand().isZero());
    EXPECT_FALSE(empty.groups[0].opened);
}

TEST(InvoiceMath, VatGroupsFillAsThePrintFillsThem)
{
    struct Group
    {
        const char *rate, *amount;
    };
    struct Case
    {
        const char *name;
        QList<InvoiceLine> lines;
        // Only the groups opened, in order; every later group must hold a zero rate and amount.
        QList<Group> groups; // the opened ones, in number order
        bool overflow = false;
    };
    // 100 + 10 at 18 % share one group of 19,8. A leading 0 % line does open group 0 with a zero
    // amount. "18,0" and "18" count as one rate, and "x" counts as 0. A sixth rate above zero sets
    // vatOverflow; a sixth rate of 0 does not.
    const Case cases[] = {
        {"18 and 8",
         {stored("100", "18"), stored("50", "8"), stored("10", "18")},
         {{"18", "19,8"}, {"8", "4"}}},
        {"0 first", {stored("100", "0"), stored("100", "18")}, {{"0", "0"}, {"18", "18"}}},
        // The 0 % line lands in unopened group 1; 8 % then opens group 1.
        {"18, 0, 8",
         {stored("100", "18"), stored("100", "0"), stored("100", "8")},
         {{"18", "18"}, {"8", "8"}}},
        {"same rate typed two ways", {stored("100", "18"), stored("100", "18,0")}, {{"18", "36"}}},
        {"text that is no rate counts as 0",
         {stored("100", "x"), stored("100", "1")},
         {{"0", "0"}, {"1", "1"}}},
        {"five rates",
         {stored("100", "1"), stored("100", "8"), stored("100", "10"), stored("100", "18"),
          stored("100", "20")},
         {{"1", "1"}, {"8", "8"}, {"10", "10"}, {"18", "18"}, {"20", "20"}}},
        {"a sixth rate with VAT overflows",
         {stored("100", "1"), stored("100", "8"), stored("100", "10"), stored("100", "18"),
          stored("100", "20"), stored("100", "0,5")},
         {{"1", "1"}, {"8", "8"}, {"10", "10"}, {"18", "18"}, {"20", "20"}},
         true},
        {"a sixth rate of 0 loses nothing",
         {stored("100", "1"), stored("100", "8"), stored("100", "10"), stored("100", "18"),
          stored("100", "20"), stored("100", "0")},
         {{"1", "1"}, {"8", "8"}, {"10", "10"}, {"18", "18"}, {"20", "20"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Totals t = totals(c.lines);
        EXPECT_EQ(t.vatOverflow, c.overflow);
        // Five groups always exist; each one is checked, the unopened ones included.
        for (int g = 0; g < 5; ++g) {
            const bool opened = g < c.groups.size();
            EXPECT_EQ(t.groups[size_t(g)].opened, opened) << g;
            EXPECT_EQ(t.groups[size_t(g)].rate, opened ? m(c.groups[g].rate) : Money{}) << g;
            EXPECT_EQ(t.groups[size_t(g)].amount, opened ? m(c.groups[g].amount) : Money{}) << g;
        }
    }
}

TEST(InvoiceMath, WrapPosition)
{
    const QString address = QStringLiteral(
        "MERKEZ MAHALLESI ATATURK CADDESI ISTIKLAL SOKAK NO:12 KAT:3 DAIRE:5 CANKAYA");
    ASSERT_EQ(address.size(), 75);
    // The 75-character address breaks at 42, and character 41 is a blank, which goes to the second
    // line.
    EXPECT_EQ(wrapPosition(address), 42);
    EXPECT_EQ(address.mid(41, 1), QStringLiteral(" ")); // the second line starts with the blank

    // Seven words, 42 characters, 29 non-blank characters before the last blank.
    const QString firm = QStringLiteral("AAAAA BBBBB CCCCC DDDDD EEEEE FFFF GGGGGGG");
    ASSERT_EQ(firm.size(), 42);
    // The whole 42 characters come back, so this name is not broken.
    EXPECT_EQ(wrapPosition(firm), 42);

    // An empty text gives 0, and a short one gives its own length, 7 for "KISA AD".
    EXPECT_EQ(wrapPosition(QString()), 0);
    EXPECT_EQ(wrapPosition(QStringLiteral("KISA AD")), 7);
    // 34 characters stay on one line whatever their blanks.
    EXPECT_EQ(wrapPosition(QString(33, QLatin1Char('A')) + QLatin1Char(' ')), 34);
    // The first blank never breaks, even after 35 characters.
    const QString longFirst = QString(40, QLatin1Char('A')) + QStringLiteral(" B C");
    EXPECT_EQ(wrapPosition(longFirst), 43);
    // A text with no blank at all is never broken: 50 comes back.
    EXPECT_EQ(wrapPosition(QString(50, QLatin1Char('A'))), 50);
}

TEST(InvoiceMath, AmountInWords)
{
    struct Case
    {
        const char *amount;
        const char *words;
    };
    // Words run together with no blanks, and " TL  " always follows the lira part. A zero lira
    // part leaves nothing before TL. The kuruş part and " KR" appear only when it is not zero. A
    // thousand reads "Bin" but a million "BirMilyon".
    const Case cases[] = {
        {"0", " TL  "},
        {"1", "Bir TL  "},
        {"10", "On TL  "},
        {"11", "OnBir TL  "},
        {"100", "Yüz TL  "},
        {"1000", "Bin TL  "},
        {"1001", "BinBir TL  "},
        {"12345,67", "OnİkiBinÜçYüzKırkBeş TL  AltmışYedi KR"},
        {"1000000", "BirMilyon TL  "},
        {"999999999,99",
         "DokuzYüzDoksanDokuzMilyonDokuzYüzDoksanDokuzBinDokuzYüzDoksanDokuz TL  DoksanDokuz KR"},
        {"1234,50", "BinİkiYüzOtuzDört TL  Elli KR"},
        {"0,50", " TL  Elli KR"},
        {"0,05", " TL  Beş KR"},
        {"2000", "İkiBin TL  "},
        {"201001", "İkiYüzBirBinBir TL  "},
        {"1000000000", "BirMilyar TL  "},
        {"12,345", "Onİki TL  OtuzDört KR"}, // two decimals, halves to even
    };
    for (const Case &c : cases)
        EXPECT_EQ(amountInWords(m(c.amount)), QString::fromUtf8(c.words)) << c.amount;
    // The second argument puts "Yanlız : " in front of the words.
    EXPECT_EQ(amountInWords(m("1234,50"), true),
              QStringLiteral("Yanlız : BinİkiYüzOtuzDört TL  Elli KR"));
    // A negative total never reads as a positive one.
    EXPECT_EQ(amountInWords(-m("25")), QStringLiteral("Eksi YirmiBeş TL  "));
}
