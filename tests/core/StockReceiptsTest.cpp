/*
 * Tests StockReceipts, which books supplier receipts. Lines gathered in the pending list in
 * urun_miktar are booked by save with a header into dolum, changing stok_durumu of each product
 * and of the empty product named in its bos_urun; booked rows can be removed, taken back for
 * correction, searched, sorted and copied into a report selection. The fixture seeds three
 * products and reads stock and row counts straight from the tables, so each test checks the
 * database rather than the object. A save checks header and lines before writing, and a refusal or
 * a failing statement leaves stock, dolum and the pending list as they were.
 */
#include "stock/StockReceipts.h"
#include "TestDb.h"
#include "data/DbError.h"

using namespace zozir;
using namespace zozir::test;

namespace {

const QString Tube = QStringLiteral("Tüp 12 kg");
// Named in Tube's bos_urun, so empties handed back with Tube move this product's stock.
const QString EmptyTube = QStringLiteral("Boş Tüp 12 kg");
const QString Water = QStringLiteral("Damacana 19 lt");

class StockReceiptsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Every stock starts at zero; Tube and Water carry barcodes, and Water has a price of 4
        // and 8 % VAT.
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, bos_urun, alis_fiyati, kdv_orani, "
                            "stok_durumu, barkod, birim) VALUES (?, ?, 12.5, 18, 0, '869001', "
                            "'Adet'), (?, '', 0, 18, 0, '', 'Adet'), (?, '', 4, 8, 0, '869002', "
                            "'Adet')"),
             {Tube, EmptyTube, EmptyTube, Water});
    }

    // A new object per call, so nothing is carried between calls but the database.
    StockReceipts receipts() const { return StockReceipts(db()); }
    qint64 stock(const QString &product)
    {
        return scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"),
                      {product})
            .toLongLong();
    }
    // A nullptr price leaves alisFiyati unset, for the missing-price refusal; otherwise the text
    // is parsed with a Turkish comma.
    static StockReceipts::PendingLine line(const QString &product, qint64 qty, qint64 empties,
                                           const char *price = "12,50", int kdv = 18)
    {
        StockReceipts::PendingLine l;
        l.urunAdi = product;
        l.miktar = qty;
        l.bos = empties;
        if (price)
            l.alisFiyati = Money::parse(QString::fromLatin1(price));
        l.kdv = kdv;
        return l;
    }
    static StockReceipts::Header header()
    {
        // Fields in order: the value stored in abone_no, firm, delivery-note number and date,
        // invoice number and date, with dates typed as dd.MM.yyyy.
        return {7,
                QStringLiteral("İSTANBUL GAZ"),
                QStringLiteral("A-100"),
                QStringLiteral("14.12.2026"),
                QStringLiteral("F-200"),
                QStringLiteral("15.12.2026")};
    }
    int dolumCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM dolum")).toInt(); }
    int pendingCount()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM urun_miktar")).toInt();
    }
    // A stored line as it would be booked, without its key.
    QVariantList dolumValues(qint64 id)
    {
        const QSqlRecord r =
            Sql::row(db(), QStringLiteral("SELECT * FROM dolum WHERE id = ?"), {id});
        QVariantList out;
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i) != QLatin1String("id"))
                out << r.value(i);
        return out;
    }
    // Receipt lines written straight into the table: (product, quantity, irsaliye date,
    // fatura date, firm, irsaliye no, fatura no).
    void addDolum(const QString &product, int qty, const char *irs, const char *fat,
                  const QString &firm = QStringLiteral("İSTANBUL GAZ"), const char *irsNo = "1",
                  const char *fatNo = "1")
    {
        // A null date pointer stores NULL, so a row can lack either date; every row gets price 10,
        // amount 0 and abone_no 7.
        exec(QStringLiteral("INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, tutar, "
                            "irsaliye_no, irsaliye_tarihi, fatura_no, fatura_tarihi, abone_no, "
                            "firma_adi) VALUES (?, ?, 0, 10, 18, 0, ?, ?, ?, ?, 7, ?)"),
             {product, qty, QString::fromLatin1(irsNo),
              irs ? QVariant(QString::fromLatin1(irs)) : QVariant(), QString::fromLatin1(fatNo),
              fat ? QVariant(QString::fromLatin1(fat)) : QVariant(), firm});
    }
    // Reduces lines to product/count strings so order and content compare in one list.
    static QStringList products(const QList<StockReceipts::Line> &lines)
    {
        QStringList out;
        for (const auto &l : lines)
            out << l.urunAdi + QLatin1Char('/') + QString::number(l.sayi);
        return out;
    }
};

// Ten full cylinders with four empties handed back: the full product up by 10, its empty
// product by 6; the line holds the header and the VAT-inclusive amount; deleting it takes both
// back.
TEST_F(StockReceiptsTest, FullWithEmptiesMovesBothStocksAndDeleteReversesThem)
{
    const StockReceipts r = receipts();
    ASSERT_TRUE(r.addPending(line(Tube, 10, 4)));
    const auto saved = r.save(header());
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(stock(Tube), 10);
    // 10 full cylinders in minus the 4 empties handed back gives 6.
    EXPECT_EQ(stock(EmptyTube), 6);
    EXPECT_EQ(pendingCount(), 0);

    const QList<QSqlRecord> rows = this->rows(QStringLiteral("SELECT * FROM dolum"));
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord &d = rows.first();
    EXPECT_EQ(d.value("urun_adi").toString(), Tube);
    EXPECT_EQ(d.value("sayi").toInt(), 10);
    EXPECT_EQ(d.value("bos").toInt(), 4);
    EXPECT_DOUBLE_EQ(d.value("alis_fiyati").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(d.value("tutar").toDouble(), 147.5); // 12,50 × 10 × 1,18
    // A typed dd.MM.yyyy date is stored as yyyy-MM-dd.
    EXPECT_EQ(d.value("irsaliye_tarihi").toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(d.value("fatura_tarihi").toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(d.value("irsaliye_no").toString(), QStringLiteral("A-100"));
    EXPECT_EQ(d.value("fatura_no").toString(), QStringLiteral("F-200"));
    EXPECT_EQ(d.value("abone_no").toInt(), 7);
    EXPECT_EQ(d.value("firma_adi").toString(), QStringLiteral("İSTANBUL GAZ"));

    // remove reverses both stock moves and deletes the row; a second remove of the same id returns
    // false.
    EXPECT_TRUE(r.remove(d.value("id").toLongLong()));
    EXPECT_EQ(stock(Tube), 0);
    EXPECT_EQ(stock(EmptyTube), 0);
    EXPECT_EQ(dolumCount(), 0);
    EXPECT_FALSE(r.remove(d.value("id").toLongLong()));
}

// The three "Boş Alan" refusals in their order, then a date that is no date: nothing is
// written, stock stays.
TEST_F(StockReceiptsTest, RefusalsWriteNothing)
{
    // Each case sets only the firm and the two dates; the rest of the header comes from header().
    struct Case
    {
        const char *name;
        QString firm;
        QString irsTarihi;
        QString fatTarihi;
        std::optional<StockReceipts::PendingLine> stored; // already in the pending list
        std::optional<StockReceipts::PendingLine> draft;  // the panel's line
        QString title;
        QString message;
    };
    const QString bos = QStringLiteral("Boş Alan");
    // The first case lacks both firm and date and expects the firm message, so the firm is checked
    // first. A draft without product or price counts as no line. A day past the month's end and a
    // yyyy-MM-dd text are both refused as dates.
    const std::vector<Case> cases = {
        {"no firm before no date",
         {},
         {},
         {},
         line(Tube, 1, 0),
         {},
         bos,
         QStringLiteral("Lütfen Firmayı Giriniz.")},
        {"no delivery-note date",
         QStringLiteral("F"),
         {},
         {},
         line(Tube, 1, 0),
         {},
         bos,
         QStringLiteral("Lütfen İrsaliye Tarihini Giriniz.")},
        {"no lines",
         QStringLiteral("F"),
         QStringLiteral("14.12.2026"),
         {},
         {},
         {},
         bos,
         QStringLiteral("Ürün Giriniz.")},
        {"only line has no product",
         QStringLiteral("F"),
         QStringLiteral("14.12.2026"),
         {},
         {},
         line(QString(), 3, 0),
         bos,
         QStringLiteral("Ürün Giriniz.")},
        {"only line has no price",
         QStringLiteral("F"),
         QStringLiteral("14.12.2026"),
         {},
         {},
         line(Tube, 3, 0, nullptr),
         bos,
         QStringLiteral("Ürün Giriniz.")},
        {"delivery-note date no date",
         QStringLiteral("F"),
         QStringLiteral("31.02.2026"),
         {},
         line(Tube, 1, 0),
         {},
         QStringLiteral("Uyarı"),
         QStringLiteral("İrsaliye tarihi geçerli bir tarih değil. Tarihi gün.ay.yıl olarak "
                        "giriniz (örneğin 15.12.2026).")},
        {"invoice date no date",
         QStringLiteral("F"),
         QStringLiteral("14.12.2026"),
         QStringLiteral("2026-12-15"),
         line(Tube, 1, 0),
         {},
         QStringLiteral("Uyarı"),
         QStringLiteral("Fatura tarihi geçerli bir tarih değil. Tarihi gün.ay.yıl olarak "
                        "giriniz (örneğin 15.12.2026).")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StockReceipts r = receipts();
        // A refused save keeps its pending lines, so the list is emptied before each case.
        r.clearPending();
        if (c.stored)
            ASSERT_TRUE(r.addPending(*c.stored));
        StockReceipts::Header h = header();
        h.firmaAdi = c.firm;
        h.irsaliyeTarihi = c.irsTarihi;
        h.faturaTarihi = c.fatTarihi;
        const auto result = r.save(h, c.draft);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.title, c.title);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(dolumCount(), 0);
        EXPECT_EQ(stock(Tube), 0);
        // The stored line is still pending after the refusal.
        EXPECT_EQ(pendingCount(), c.stored ? 1 : 0);
    }
}

// "Kaydet" books the panel's line with the stored ones; every line of the list is booked.
TEST_F(StockReceiptsTest, SaveTakesThePanelLineAndEveryPendingLine)
{
    const StockReceipts r = receipts();
    ASSERT_TRUE(r.addPending(line(Water, 20, 0, "4")));
    // addPending refuses a line without product or price.
    ASSERT_FALSE(r.addPending(line(QString(), 2, 0)));
    ASSERT_FALSE(r.addPending(line(Tube, 2, 0, nullptr)));
    QString why;
    // A quantity of 100001 is refused, with a reason written to why.
    EXPECT_FALSE(r.addPending(line(Tube, 100001, 0), &why));
    EXPECT_FALSE(why.isEmpty());
    ASSERT_EQ(r.pending().size(), 1);

    // The same product twice, and its empty product as a line of its own.
    ASSERT_TRUE(r.addPending(line(Tube, 2, 1)));
    ASSERT_TRUE(r.addPending(line(EmptyTube, 3, 0, "100")));
    StockReceipts::Header h = header();
    h.faturaTarihi.clear();
    // The panel line is booked along with the three pending ones: Water, two Tube lines and
    // EmptyTube, four in all.
    const auto saved = r.save(h, line(Tube, 5, 5));
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.lines, 4);
    EXPECT_EQ(stock(Water), 20);
    // 2 pending plus 5 from the panel.
    EXPECT_EQ(stock(Tube), 7);
    EXPECT_EQ(stock(EmptyTube), 4); // 5 − 5, 2 − 1, and 3 empties bought
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dolum")).toInt(), 4);
    // A cleared invoice date is stored as NULL.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT fatura_tarihi FROM dolum WHERE urun_adi = ?"), {Tube})
                    .isNull());
}

// Pending lines list newest first; one can be removed; a barcode finds only its exact product.
TEST_F(StockReceiptsTest, PendingLinesAndBarcode)
{
    const StockReceipts r = receipts();
    ASSERT_TRUE(r.addPending(line(Tube, 1, 0)));
    ASSERT_TRUE(r.addPending(line(Water, 2, 0)));
    // Newest first: Water, added last, heads the list.
    auto p = r.pending();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.at(0).urunAdi, Water);
    r.removePending(p.at(0).id);
    p = r.pending();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.at(0).urunAdi, Tube);

    const auto found = r.productByBarcode(QStringLiteral("869002"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->urunAdi, Water);
    EXPECT_EQ(found->alisFiyati, Money::lira(4));
    EXPECT_EQ(found->kdv, 8);
    // A barcode prefix finds nothing, and neither does an empty barcode, so lookup is by exact
    // barcode.
    EXPECT_FALSE(r.productByBarcode(QStringLiteral("86900")));
    EXPECT_FALSE(r.productByBarcode(QString()));
    // Only Tube matches: the match is at the start of the name and ignores case, and the empty
    // product, which has the same letters further in, is not found.
    EXPECT_EQ(r.products(QStringLiteral("tü")).size(), 1);
}

// "Düzelt" then "İptal": stock and the line as they were (the line as a new row); "Düzelt"
// then "Kaydet" books the corrected line instead.
TEST_F(StockReceiptsTest, CorrectionCancelledOrSaved)
{
    const StockReceipts r = receipts();
    ASSERT_TRUE(r.addPending(line(Tube, 10, 4)));
    ASSERT_TRUE(r.save(header()).saved);
    const qint64 id = scalar(QStringLiteral("SELECT id FROM dolum")).toLongLong();
    const QVariantList before = dolumValues(id);

    // takeBack deletes the booked row, reverses its stock moves and puts its line back in the
    // pending list, returning the old row for a later cancel.
    auto old = r.takeBack(id);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->sayi, 10);
    EXPECT_EQ(old->firmaAdi, QStringLiteral("İSTANBUL GAZ"));
    EXPECT_EQ(old->irsaliyeTarihi, QDate(2026, 12, 14));
    EXPECT_EQ(stock(Tube), 0);
    EXPECT_EQ(stock(EmptyTube), 0);
    EXPECT_EQ(dolumCount(), 0);
    const auto pending = r.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.at(0).miktar, 10);
    EXPECT_EQ(pending.at(0).bos, 4);
    EXPECT_EQ(pending.at(0).alisFiyati, Money::parse(QStringLiteral("12,5")));

    // cancel books the old row again as a new row, restores both stocks and empties the pending
    // list.
    r.cancel(old);
    EXPECT_EQ(stock(Tube), 10);
    EXPECT_EQ(stock(EmptyTube), 6);
    EXPECT_EQ(pendingCount(), 0);
    const qint64 again = scalar(QStringLiteral("SELECT id FROM dolum")).toLongLong();
    // Every column but id is as before.
    EXPECT_EQ(dolumValues(again), before);

    // Corrected to 8 full, 8 empties.
    old = r.takeBack(again);
    ASSERT_TRUE(old);
    // Drops the taken-back line so only the corrected one is booked.
    r.clearPending();
    ASSERT_TRUE(r.addPending(line(Tube, 8, 8)));
    ASSERT_TRUE(r.save(header()).saved);
    EXPECT_EQ(stock(Tube), 8);
    // 8 full with 8 empties handed back leaves the empty product's stock at zero.
    EXPECT_EQ(stock(EmptyTube), 0);
    EXPECT_EQ(dolumCount(), 1);

    // A line stored without a supplier number keeps none when corrected.
    exec(QStringLiteral("INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, firma_adi, "
                        "irsaliye_tarihi) VALUES (?, 1, 0, 5, 8, 'ESKİ FİRMA', '2026-01-02')"),
         {Water});
    const qint64 noSupplier = scalar(QStringLiteral("SELECT MAX(id) FROM dolum")).toLongLong();
    old = r.takeBack(noSupplier);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->aboneNo.isNull());
    // The -1 in the header's first field keeps abone_no NULL for the booked row, as it was before.
    ASSERT_TRUE(r.save({-1, old->firmaAdi, {}, QStringLiteral("02.01.2026"), {}, {}}).saved);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT abone_no FROM dolum WHERE firma_adi = 'ESKİ FİRMA'"))
                    .isNull());

    // A line without a product is not taken back.
    exec(QStringLiteral("INSERT INTO dolum (urun_adi, sayi) VALUES ('', 3)"));
    const qint64 blank = scalar(QStringLiteral("SELECT MAX(id) FROM dolum")).toLongLong();
    // A row with an empty product stays in dolum, so three rows remain.
    EXPECT_FALSE(r.takeBack(blank));
    EXPECT_EQ(dolumCount(), 3);
}

// A statement failing half way through the booking leaves nothing written: no stock, no
// line, the pending lines still there to save again.
TEST_F(StockReceiptsTest, FailureMidSaveWritesNothing)
{
    // The trigger aborts only Water's insert, so anything the same save wrote before it must be
    // undone.
    exec(QStringLiteral("CREATE TRIGGER stop_water BEFORE INSERT ON dolum "
                        "WHEN NEW.urun_adi = 'Damacana 19 lt' BEGIN SELECT RAISE(ABORT, 'dur'); "
                        "END"));
    const StockReceipts r = receipts();
    ASSERT_TRUE(r.addPending(line(Water, 3, 0, "4")));
    ASSERT_TRUE(r.addPending(line(Tube, 10, 4)));
    // The failure comes out of save as a thrown DbError, not as a refusal result.
    EXPECT_THROW(r.save(header()), DbError);
    EXPECT_EQ(stock(Tube), 0);
    EXPECT_EQ(stock(EmptyTube), 0);
    EXPECT_EQ(stock(Water), 0);
    EXPECT_EQ(dolumCount(), 0);
    EXPECT_EQ(pendingCount(), 2);
}

// 3 × 12,50 at 18 %: "Tutar :" 37,5, "Kdv :" 6,75, "Toplam :" 44,25; each product rounded to
// four decimals, halves to even, before it is summed.
TEST_F(StockReceiptsTest, Totals)
{
    struct Case
    {
        const char *price;
        qint64 qty;
        int kdv;
        const char *net, *vat, *total;
    };
    // Last case: 1234,5678 × 1000 = 1234567,8, VAT at 8 % is 98765,424, total 1333333,224.
    const Case cases[] = {
        {"12,50", 3, 18, "37,5", "6,75", "44,25"},
        {"0,0001", 1, 50, "0,0001", "0", "0,0001"},      // 0,00005 to even: 0
        {"0,0003", 1, 50, "0,0003", "0,0002", "0,0005"}, // 0,00015 to even: 0,0002
        {"1234,5678", 1000, 8, "1234567,8", "98765,424", "1333333,224"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        StockReceipts::Line l;
        // Line.alisFiyati is a variant, so the parsed Money is converted.
        l.alisFiyati = Money::parse(QString::fromLatin1(c.price)).toVariant();
        l.sayi = c.qty;
        l.kdv = c.kdv;
        const auto t = StockReceipts::totals({l});
        EXPECT_EQ(t.net.toPlain(), QString::fromLatin1(c.net));
        EXPECT_EQ(t.kdv.toPlain(), QString::fromLatin1(c.vat));
        EXPECT_EQ(t.total.toPlain(), QString::fromLatin1(c.total));
    }
    // Two lines: the VAT of each line rounded on its own.
    StockReceipts::Line a, b;
    a.alisFiyati = b.alisFiyati = Money::parse(QStringLiteral("0,0003")).toVariant();
    a.sayi = b.sayi = 1;
    a.kdv = b.kdv = 50;
    // Each line's 0,00015 rounds to 0,0002, summing to 0,0004; rounding the unrounded sum would
    // give 0,0003.
    EXPECT_EQ(StockReceipts::totals({a, b}).kdv.toPlain(), QStringLiteral("0,0004"));
    // lineAmount is VAT-inclusive: 12,5 × 3 = 37,5, plus 18 % gives 44,25.
    EXPECT_EQ(StockReceipts::lineAmount(Money::parse(QStringLiteral("12,5")), 3, 18).toPlain(),
              QStringLiteral("44,25"));
}

// Criteria joined by AND; each ticked date range on its own column, both ends included.
TEST_F(StockReceiptsTest, SearchCriteriaAndDateRanges)
{
    // C's invoice date carries a time, D lacks a delivery-note date and Tube an invoice date, so
    // each range meets a boundary and a null.
    addDolum(QStringLiteral("A"), 1, "2026-12-01", "2026-11-20");
    addDolum(QStringLiteral("B"), 2, "2026-11-30", "2026-12-01");
    addDolum(QStringLiteral("C"), 3, "2026-12-15", "2026-12-15 09:30:00");
    addDolum(QStringLiteral("D"), 4, nullptr, "2026-12-10", QStringLiteral("ıspart su"), "9", "8");
    addDolum(Tube, 5, "2026-12-10", nullptr, QStringLiteral("ÇAMLICA"), "9", "7");
    const StockReceipts r = receipts();

    StockReceipts::Criteria c;
    // No criteria lists every row, latest delivery-note date first and the row without one last.
    EXPECT_EQ(products(r.search(c)), QStringList({"C/3", Tube + "/5", "A/1", "B/2", "D/4"}));

    StockReceipts::Criteria irs;
    irs.byIrsaliyeTarihi = true;
    irs.irsaliyeFrom = QDate(2026, 12, 1);
    irs.irsaliyeTo = QDate(2026, 12, 15);
    irs.faturaFrom = QDate(2026, 12, 14); // not ticked: not used
    irs.faturaTo = QDate(2026, 12, 14);
    // Both ends included: A on the first day and C on the last; D, without a date, is left out.
    EXPECT_EQ(products(r.search(irs)), QStringList({"C/3", Tube + "/5", "A/1"}));

    StockReceipts::Criteria fat;
    fat.byFaturaTarihi = true;
    fat.faturaFrom = QDate(2026, 12, 1);
    fat.faturaTo = QDate(2026, 12, 15);
    // C matches although its value has a time on the last day, so the end is compared by day;
    // Tube, without a date, is left out.
    EXPECT_EQ(products(r.search(fat)), QStringList({"C/3", "B/2", "D/4"}));

    StockReceipts::Criteria both = irs;
    both.byFaturaTarihi = true;
    both.faturaFrom = QDate(2026, 12, 1);
    both.faturaTo = QDate(2026, 12, 15);
    // Both ranges must hold; only C has both dates inside.
    EXPECT_EQ(products(r.search(both)), QStringList({"C/3"}));

    // Criteria fields in order: firm prefix, product prefix, delivery-note number, invoice number.
    // The firm prefix ignores Turkish case, so ISPA matches a name starting with dotless ı; a
    // typed % is only a letter; the numbers compare for equality.
    const struct
    {
        const char *name;
        StockReceipts::Criteria c;
        QStringList expected;
    } texts[] = {
        {"firm prefix folded", {QStringLiteral("ISPA")}, {"D/4"}},
        {"firm prefix Ç", {QStringLiteral("çam")}, {Tube + "/5"}},
        {"product prefix", {{}, QStringLiteral("tüp")}, {Tube + "/5"}},
        {"wildcard typed is a letter", {{}, QStringLiteral("%")}, {}},
        {"irsaliye no equal", {{}, {}, QStringLiteral("9")}, {Tube + "/5", "D/4"}},
        {"and fatura no", {{}, {}, QStringLiteral("9"), QStringLiteral("8")}, {"D/4"}},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(products(r.search(t.c)), t.expected);
    }
}

// Every sortable column sorts by its own values in both directions; names in Turkish order.
TEST_F(StockReceiptsTest, SortingByListedColumns)
{
    // Each column orders the three rows differently: Cam before Çay in Turkish order, counts 2,
    // 10, 100 numerically where text order would give 10, 100, 2, and Id by insertion.
    addDolum(QStringLiteral("Çay"), 10, "2026-12-01", "2026-12-03");
    addDolum(QStringLiteral("Cam"), 2, "2026-12-02", "2026-12-01");
    addDolum(QStringLiteral("Dut"), 100, "2026-12-03", "2026-12-02");
    const StockReceipts r = receipts();
    using C = StockReceipts::Column;
    const struct
    {
        C column;
        QStringList ascending;
    } cases[] = {
        {C::UrunAdi, {"Cam/2", "Çay/10", "Dut/100"}},
        {C::Sayi, {"Cam/2", "Çay/10", "Dut/100"}},
        {C::IrsaliyeTarihi, {"Çay/10", "Cam/2", "Dut/100"}},
        {C::FaturaTarihi, {"Cam/2", "Dut/100", "Çay/10"}},
        {C::Id, {"Çay/10", "Cam/2", "Dut/100"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(StockReceipts::columnName(c.column).toStdString());
        // The second field of the sort pair asks for descending order.
        EXPECT_EQ(products(r.search({}, {c.column, false})), c.ascending);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(products(r.search({}, {c.column, true})), descending);
    }
    // Every column the list offers sorts without failing.
    for (int i = 0; i <= int(C::Id); ++i)
        EXPECT_EQ(r.search({}, {C(i), true}).size(), 3) << i;
}

// "Rapor Al": the listed ids into `rapor_suz`, in the list's order.
TEST_F(StockReceiptsTest, ReportSelectionHoldsTheListedIds)
{
    addDolum(QStringLiteral("A"), 1, "2026-12-01", nullptr);
    addDolum(QStringLiteral("B"), 1, "2026-12-02", nullptr);
    const StockReceipts r = receipts();
    const auto lines = r.search({});
    // reportSelection returns the name faturalar_suz and writes the listed ids into the abone_no
    // column of rapor_suz.
    EXPECT_EQ(r.reportSelection(lines), QStringLiteral("faturalar_suz"));
    QList<qint64> ids;
    for (const QSqlRecord &rec :
         rows(QStringLiteral("SELECT abone_no FROM rapor_suz ORDER BY rowid")))
        ids << rec.value(0).toLongLong();
    // The ids stand in rapor_suz in the order of the list.
    EXPECT_EQ(ids, (QList<qint64>{lines.at(0).id, lines.at(1).id}));
}

} // namespace
