/*
 * Tests the invoice service against a test database: storing a header with its lines, refusing bad
 * numbers, keeping orphan and shared lines apart, building a header from a subscriber, searching
 * with totals, copying, and marking stock receipts invoiced. Small helpers build lines, headers
 * and search criteria. The fixture creates a fresh Invoices over db() on each call, so only the
 * database carries state between calls. Results are checked through raw SQL (scalar, rows, count)
 * as well as through load and search.
 */
#include "invoices/Invoices.h"
#include "TestDb.h"
#include "demo/DemoData.h"
#include "invoices/InvoiceMath.h"

using namespace zozir;
using namespace zozir::test;

namespace {

// Builds one line with unit "Adet". The amount is price times quantity, so "100" × 2 gives 200.
// The after-discount amount is passed in separately rather than computed, e.g. "27" for 30 less
// "%10".
InvoiceLine line(const char *urun, double miktar, const char *fiyat, const char *kdv,
                 const char *isk, const char *iskTutar)
{
    InvoiceLine l;
    l.urun = QString::fromUtf8(urun);
    l.miktar = miktar;
    l.birim = QStringLiteral("Adet");
    l.birimFiyat = Money::parse(QString::fromLatin1(fiyat));
    l.tutar = l.birimFiyat.times(miktar);
    l.kdv = QString::fromLatin1(kdv);
    l.elIskontosu = QString::fromLatin1(isk);
    l.iskTutar = Money::parse(QString::fromLatin1(iskTutar));
    return l;
}

// 2 × 100 at 18 % and 3 × 10 less 10 % at 8 %: T 230, discount 3, VAT 36 + 2,16.
QList<InvoiceLine> twoRates()
{
    // The first line has no discount, so its after-discount amount equals its amount of 200. The
    // second comes to 27, which gives the 3 of discount and the 2,16 of VAT at 8 %.
    return {line("Tüp 12 kg", 2, "100", "18", "", "200"),
            line("Damacana 19 lt", 3, "10", "8", "%10", "27")};
}

// Each criteria helper sets one field and leaves the rest at their defaults, so every case filters
// on a single condition.
Invoices::Criteria byFirm(const QString &firma)
{
    Invoices::Criteria c;
    c.firma = firma;
    return c;
}
Invoices::Criteria byNumber(const QString &number)
{
    Invoices::Criteria c;
    c.faturaNo = number;
    return c;
}
// Turns on the range flag besides setting both bounds.
Invoices::Criteria between(QDate from, QDate to)
{
    Invoices::Criteria c;
    c.range = true;
    c.from = from;
    c.to = to;
    return c;
}
Invoices::Criteria ofSubscriber(int aboneNo)
{
    Invoices::Criteria c;
    c.aboneNo = aboneNo;
    return c;
}

class InvoicesTest : public DbTest
{
protected:
    // A new service object over the fixture's database on each call.
    Invoices invoices() const { return Invoices(db()); }
    // Every header belongs to subscriber 7 and has only aciklama[1] set, which the store writes as
    // aciklama2 "True" and aciklama1 "False". saat carries seconds here, but the stored column
    // keeps only "HH:mm".
    InvoiceHeader header(const char *number, const char *firm = "ABC LTD",
                         QDate day = QDate(2026, 12, 10))
    {
        InvoiceHeader h;
        h.faturaNo = QString::fromUtf8(number);
        h.aboneNo = 7;
        h.firmaAdi = QString::fromUtf8(firm);
        h.adres = QStringLiteral("Çiçek Sk. No:3");
        h.il = QStringLiteral("Kadıköy / İstanbul");
        h.vd = QStringLiteral("Kadıköy");
        h.vno = QStringLiteral("1234567890");
        h.irno = QStringLiteral("İ-5");
        h.faturaTarih = day;
        h.saat = QStringLiteral("14:05:09");
        h.sevkTarih = QStringLiteral("11.12.2026");
        h.eden = QStringLiteral("Ali");
        h.alan = QStringLiteral("Veli");
        h.aciklama[1] = true;
        return h;
    }
    // store gives the new sira_no, which is positive on success. The refusal reason is streamed
    // into the failed expectation. The value is returned even on failure so the test can go on.
    qint64 stored(const InvoiceHeader &h, const QList<InvoiceLine> &lines = twoRates())
    {
        QString why;
        const qint64 no = invoices().store(h, lines, &why);
        EXPECT_GT(no, 0) << why.toStdString();
        return no;
    }
    // The table name is spliced into the SQL text, while the invoice number is bound as a
    // parameter.
    int count(const char *table, const char *number)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fatura_no = ?")
                          .arg(QLatin1String(table)),
                      {QString::fromUtf8(number)})
            .toInt();
    }
};

// A new invoice is written whole: header columns as the window shows them (ISO date, "HH:mm",
// totals as currency text, note flags) and its lines; storing it again under another number
// moves the header and replaces the lines, leaving nothing under the old number.
TEST_F(InvoicesTest, StoresHeaderWithLinesAndRestoresUnderANewNumber)
{
    // Totals are stored as currency text: kdv 38,16 is 36 + 2,16, and toplam is 230 − 3 + 38,16 =
    // 265,16.
    const qint64 no = stored(header("A-1"));
    const QSqlRecord r =
        rows(QStringLiteral("SELECT * FROM faturalar WHERE sira_no = ?"), {no}).value(0);
    auto col = [&r](const char *c) { return r.value(QLatin1String(c)).toString(); };
    EXPECT_EQ(col("fatura_tarih"), QStringLiteral("2026-12-10"));
    EXPECT_EQ(col("saat"), QStringLiteral("14:05"));
    EXPECT_EQ(col("tutar"), QStringLiteral("230"));
    EXPECT_EQ(col("iskonto"), QStringLiteral("3"));
    EXPECT_EQ(col("kdv"), QStringLiteral("38,16"));
    EXPECT_EQ(col("toplam"), QStringLiteral("265,16"));
    EXPECT_EQ(col("aciklama1"), QStringLiteral("False"));
    EXPECT_EQ(col("aciklama2"), QStringLiteral("True"));
    EXPECT_EQ(col("firma_adi"), QStringLiteral("ABC LTD"));
    EXPECT_EQ(invoices().lastNumber(), QStringLiteral("A-1"));

    const auto loaded = invoices().load(no);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.faturaTarih, QDate(2026, 12, 10));
    EXPECT_EQ(loaded->header.il, QStringLiteral("Kadıköy / İstanbul"));
    ASSERT_EQ(loaded->lines.size(), 2);
    EXPECT_EQ(loaded->lines[1].elIskontosu, QStringLiteral("%10"));
    EXPECT_EQ(loaded->lines[1].iskTutar, Money::lira(27));
    EXPECT_EQ(loaded->lines[0].urun, QStringLiteral("Tüp 12 kg"));

    // The loaded header still has its sira_no, so storing it updates that row and returns the same
    // number.
    InvoiceHeader h = loaded->header;
    h.faturaNo = QStringLiteral("A-2");
    EXPECT_EQ(invoices().store(h, {twoRates()[0]}), no);
    EXPECT_EQ(count("faturalar_detay", "A-1"), 0);
    EXPECT_EQ(count("faturalar_detay", "A-2"), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM faturalar")).toInt(), 1);
    // With only the first line left, the total is 200 + 36 = 236.
    EXPECT_EQ(scalar(QStringLiteral("SELECT toplam FROM faturalar")).toString(),
              QStringLiteral("236"));

    // Deleted from the search while still open in the issue window: stored anew, not lost.
    invoices().remove(no);
    // h still carries the deleted sira_no, yet store inserts a new row with a larger sira_no
    // instead of failing.
    const qint64 again = invoices().store(h, {twoRates()[0]});
    EXPECT_GT(again, no);
    EXPECT_EQ(count("faturalar", "A-2"), 1);
    EXPECT_EQ(count("faturalar_detay", "A-2"), 1);
}

// An empty number or one another invoice has is refused with its message, on insert and on
// update, and nothing is written.
TEST_F(InvoicesTest, RefusesAnEmptyOrTakenNumber)
{
    stored(header("A-1"));
    const qint64 second = stored(header("B-1"));
    // Both refusals are tried as an insert (siraNo −1) and as an update of B-1's row. The
    // whitespace-only number counts as empty.
    struct Case
    {
        const char *number;
        qint64 siraNo;
        QString message;
    } cases[] = {
        {"", -1, Invoices::EmptyNumberMessage},
        {"  ", second, Invoices::EmptyNumberMessage},
        {"A-1", -1, Invoices::takenMessage(QStringLiteral("A-1"))},
        {"A-1", second, Invoices::takenMessage(QStringLiteral("A-1"))},
    };
    for (const Case &c : cases) {
        InvoiceHeader h = header(c.number);
        h.siraNo = c.siraNo;
        QString why;
        EXPECT_EQ(invoices().store(h, twoRates(), &why), -1) << c.number;
        EXPECT_EQ(why, c.message);
    }
    // Nothing was written: there are still two headers with two lines each, and B-1 has kept its
    // number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM faturalar")).toInt(), 2);
    EXPECT_EQ(count("faturalar_detay", "A-1"), 2);
    EXPECT_EQ(count("faturalar_detay", "B-1"), 2);
    EXPECT_EQ(count("faturalar", "B-1"), 1);
}

// Lines left without a header (a discarded invoice of an older program) do not join a new
// invoice of that number; deleting an invoice keeps lines another header of the same number
// (older data) still shows.
TEST_F(InvoicesTest, OrphanAndSharedLinesStayApart)
{
    // This orphan line is not counted after the store: C-1 then has just the two stored lines.
    exec(QStringLiteral("INSERT INTO faturalar_detay (fatura_no, urun, miktar) "
                        "VALUES ('C-1', 'eski', 1)"));
    const qint64 no = stored(header("C-1"));
    EXPECT_EQ(count("faturalar_detay", "C-1"), 2);

    exec(QStringLiteral("INSERT INTO faturalar (fatura_no, firma_adi) VALUES ('C-1', 'eski')"));
    // Another header with number C-1 exists, so its lines survive. They go only when the last
    // header of that number is removed.
    invoices().remove(no);
    EXPECT_EQ(count("faturalar", "C-1"), 1);
    EXPECT_EQ(count("faturalar_detay", "C-1"), 2);
    const qint64 old = scalar(QStringLiteral("SELECT sira_no FROM faturalar")).toLongLong();
    invoices().remove(old);
    EXPECT_EQ(count("faturalar", "C-1"), 0);
    EXPECT_EQ(count("faturalar_detay", "C-1"), 0);
}

TEST_F(InvoicesTest, PreparesTheHeaderOfASubscriber)
{
    // The subscriber row supplies city and district, tax office and number, and the street parts.
    exec(QStringLiteral("INSERT INTO abone (abone_no, adi, firma_adi, il, ilce, vergidr, "
                        "vergino, mahalle, sokak, no1) VALUES (7, 'X', 'ABC LTD', 'İstanbul', "
                        "'Kadıköy', 'Göztepe', '123', 'Moda', 'Çiçek', '3')"));
    const InvoiceHeader h =
        invoices().forSubscriber(7, QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    EXPECT_EQ(h.aboneNo, 7);
    EXPECT_EQ(h.siraNo, -1);
    EXPECT_EQ(h.firmaAdi, QStringLiteral("ABC LTD"));
    EXPECT_EQ(h.il, QStringLiteral("Kadıköy / İstanbul"));
    EXPECT_EQ(h.vd, QStringLiteral("Göztepe"));
    EXPECT_EQ(h.vno, QStringLiteral("123"));
    // The address joins neighbourhood, street and door number; the double space before "No:" is
    // part of the expected text. The city line is "district / city".
    EXPECT_EQ(h.adres, QStringLiteral("Moda Mh. Çiçek Sk.  No:3"));
    EXPECT_EQ(h.faturaTarih, QDate(2026, 12, 15));
    // The header built for the window keeps seconds, unlike the stored column.
    EXPECT_EQ(h.saat, QStringLiteral("09:05:07"));
    EXPECT_TRUE(h.faturaNo.isEmpty());
    EXPECT_TRUE(h.irno.isEmpty() && h.sevkTarih.isEmpty() && h.eden.isEmpty());
}

// Firm by its start (Turkish case folded, LIKE letters taken literally), number exactly, an
// inclusive date range (older short-date rows too), one subscriber; newest first; the sums
// leave out cancelled invoices.
TEST_F(InvoicesTest, SearchesByFirmNumberAndDates)
{
    // Dates are chosen so that order by date differs from order by number. Row 6 is inserted by
    // SQL with an old dd.MM.yyyy date and text totals.
    stored(header("1", "ABC LTD", QDate(2026, 12, 1)));
    const qint64 cancelled = stored(header("2", "ABCD AŞ", QDate(2026, 12, 5)), {twoRates()[0]});
    stored(header("3", "abcd aş", QDate(2026, 12, 3)), {twoRates()[1]});
    InvoiceHeader other = header("4", "XABC", QDate(2026, 12, 2));
    other.aboneNo = 9;
    stored(other);
    stored(header("5", "AB%", QDate(2026, 11, 30)));
    exec(QStringLiteral("INSERT INTO faturalar (fatura_no, firma_adi, fatura_tarih, tutar, "
                        "iskonto, kdv, toplam) VALUES ('6', 'ABC ESKİ', '04.12.2026', '10', "
                        "'0', '1,8', '11,8')"));
    invoices().setCancelled(cancelled, true);

    struct Case
    {
        Invoices::Criteria c;
        QStringList numbers;
        const char *toplam;
    } cases[] = {
        {byFirm(QStringLiteral("abc")), {"2", "6", "3", "1"}, "265,16+11,8+29,16"},
        {byNumber(QStringLiteral("3")), {"3"}, "29,16"},
        {byFirm(QStringLiteral("ab%")), {"5"}, "265,16"},
        {between(QDate(2026, 12, 2), QDate(2026, 12, 4)), {"6", "3", "4"}, "11,8+29,16+265,16"},
        {ofSubscriber(9), {"4"}, "265,16"},
    };
    for (const Case &k : cases) {
        const Invoices::Found f = invoices().search(k.c);
        QStringList got;
        for (const auto &r : f.rows)
            got << r.faturaNo;
        EXPECT_EQ(got, k.numbers) << k.numbers.join(',').toStdString();
        Money want;
        for (const QString &part : QString::fromLatin1(k.toplam).split('+'))
            want += Money::parse(part);
        EXPECT_EQ(f.toplam, want) << k.toplam;
    }
    // rows[0] is the newest invoice, the cancelled one. The tutar sum skips it too: invoices 1, 4
    // and 5 at 230 each, 3 at 30 and 6 at 10.
    const Invoices::Found all = invoices().search({});
    EXPECT_EQ(all.rows.size(), 6);
    EXPECT_TRUE(all.rows[0].iptal);
    EXPECT_EQ(all.tutar, Money::lira(230 * 3 + 30 + 10));

    // Clearing the flag brings invoice 2's 236 back into its sum.
    invoices().setCancelled(cancelled, false);
    EXPECT_EQ(invoices().search(byNumber(QStringLiteral("2"))).toplam, Money::lira(236));
}

// A copy has the lines, the header fields and the totals of its source under the new number,
// dated today with today's dispatch date; an empty or taken number writes nothing.
TEST_F(InvoicesTest, CopiesUnderAFreeNumber)
{
    const qint64 from = stored(header("K-1"));
    QString why;
    // Each refusal must leave a reason, and no header is added.
    for (const char *bad : {"", "K-1"}) {
        EXPECT_EQ(invoices().copy(from, QString::fromLatin1(bad), QDate(2026, 12, 15), &why), -1);
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM faturalar")).toInt(), 1);

    // The dispatch date becomes the given day in dd.MM.yyyy form, while the subscriber, firm and
    // irsaliye number come from the source.
    const qint64 copy = invoices().copy(from, QStringLiteral("K-2"), QDate(2026, 12, 15), &why);
    ASSERT_GT(copy, from);
    const auto c = invoices().load(copy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->lines.size(), 2);
    EXPECT_EQ(c->header.firmaAdi, QStringLiteral("ABC LTD"));
    EXPECT_EQ(c->header.irno, QStringLiteral("İ-5"));
    EXPECT_EQ(c->header.aboneNo, 7);
    EXPECT_EQ(c->header.sevkTarih, QStringLiteral("15.12.2026"));
    EXPECT_EQ(c->header.faturaTarih, QDate(2026, 12, 15));
    EXPECT_EQ(invoices().search(byNumber(QStringLiteral("K-2"))).toplam,
              Money::parse(QStringLiteral("265,16")));
    // The source keeps its own lines; the copy gets duplicates.
    EXPECT_EQ(count("faturalar_detay", "K-1"), 2);
}

// Each dispatch note's receipts get the invoice number and ISO date; notes without receipts
// come back in their order.
TEST_F(InvoicesTest, InvoicesStockReceiptsByDispatchNote)
{
    // Two receipts for İ1, one for İ2, and one for İ9, which is never asked for.
    exec(QStringLiteral("INSERT INTO dolum (urun_adi, irsaliye_no) VALUES ('Tüp', 'İ1'), "
                        "('Su', 'İ1'), ('Tüp', 'İ2'), ('Tüp', 'İ9')"));
    const QStringList missing = invoices().invoiceReceipts(
        {QStringLiteral("X1"), QStringLiteral("İ1"), QStringLiteral("X2"), QStringLiteral("İ2")},
        QStringLiteral("F-7"), QDate(2026, 12, 14));
    // Notes with no receipt come back in input order; İ1 and İ2 are left out of the list.
    EXPECT_EQ(missing, (QStringList{"X1", "X2"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dolum WHERE fatura_no = 'F-7' AND "
                                    "fatura_tarihi = '2026-12-14'"))
                  .toInt(),
              3);
    // Only receipts of the listed notes are stamped.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT fatura_no FROM dolum WHERE irsaliye_no = 'İ9'"))
                    .toString()
                    .isEmpty());
}

// The demo's two invoices are written through this service: the first with a discount and
// two VAT rates, totals stored as the window shows them.
TEST_F(InvoicesTest, DemoHasTwoInvoices)
{
    // No calls or user are created, so only the subscribers and the invoices are written.
    DemoData::Options o;
    o.subscribers = 40;
    o.callsToday = 0;
    o.withUser = false;
    DemoData::create(db(), o);
    const Invoices::Found all = invoices().search({});
    ASSERT_EQ(all.rows.size(), 2);
    // The search lists newest first, so rows[1] is the earlier invoice.
    const auto first = invoices().load(all.rows[1].siraNo);
    ASSERT_TRUE(first);
    const InvoiceMath::Totals t = InvoiceMath::totals(first->lines);
    EXPECT_EQ(first->lines.size(), 3);
    EXPECT_GT(t.discount(), Money());
    // groups holds one entry per VAT rate; both must carry an amount.
    EXPECT_TRUE(t.groups[0].amount > Money() && t.groups[1].amount > Money());
    // The stored toplam text must equal the window's currency text of the grand total.
    EXPECT_EQ(all.rows[1].toplam, InvoiceMath::currencyText(t.grand()));
    EXPECT_FALSE(first->header.firmaAdi.isEmpty());
}

} // namespace
