#include "TestDb.h"

#include "data/DbError.h"
#include "data/SnapshotModel.h"
#include "data/TurkishText.h"
#include "stock/ProductCatalogue.h"

using namespace zozir;
using namespace zozir::test;

namespace {

using Product = ProductCatalogue::Product;

// Every column that stores a product's name and so must follow a rename: the sales, the
// subscribers' usual product, the default product setting, special prices, group discounts,
// the transfer log, account stock, receipts and the lines of a receipt being entered,
// deposits, and the full products whose empty container it is.
const QList<std::pair<const char *, const char *>> NameColumns = {
    {"satislar", "urun"},        {"urun_iskonto", "urun_adi"}, {"iskonto", "urun_adi"},
    {"abone", "urun_adi"},       {"depo_aktarim", "urun_adi"}, {"depo_urunler", "urun_adi"},
    {"dolum", "urun_adi"},       {"emanet", "malzeme"},        {"urunler", "bos_urun"},
    {"urun_miktar", "urun_adi"}, {"admin", "urun_adi"}};

class ProductCatalogueTest : public DbTest
{
protected:
    ProductCatalogue catalogue{QSqlDatabase()};

    void SetUp() override
    {
        DbTest::SetUp();
        catalogue = ProductCatalogue(db());
    }

    qint64 addProduct(const QString &name, const QString &barkod = {}, double price = 0,
                      const QString &bos = {})
    {
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, barkod, fiyati, bos_urun, "
                            "stok_durumu) VALUES (?, ?, ?, ?, 7)"),
             {name, barkod, price, bos});
        return scalar(QStringLiteral("SELECT id FROM urunler WHERE urun_adi = ?"), {name})
            .toLongLong();
    }
    // A row of `table` whose `column` holds `value`; the settings row is the one row there is.
    void holdName(const char *table, const char *column, const QString &value)
    {
        const QString t = QLatin1String(table), c = QLatin1String(column);
        if (t == QLatin1String("admin"))
            exec(QStringLiteral("UPDATE admin SET %1 = ?").arg(c), {value});
        else if (t == QLatin1String("abone"))
            addSubscriber(
                scalar(QStringLiteral("SELECT COALESCE(MAX(abone_no), 0) + 1 FROM abone")).toInt(),
                {{c, value}});
        else if (t == QLatin1String("urunler"))
            addProduct(QStringLiteral("Dolu ") + QString::number(count(table, column, value)) +
                           QLatin1Char(' ') + value,
                       {}, 0, value);
        else if (t == QLatin1String("depo_urunler"))
            exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi) VALUES ('Araç "
                                "1', ?)"),
                 {value});
        else
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c), {value});
    }
    int count(const char *table, const char *column, const QString &value)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table), QLatin1String(column)),
                      {value})
            .toInt();
    }
    // Every name column holding the old name once, and another product's name beside it.
    qint64 productInUse(const QString &name)
    {
        const qint64 id = addProduct(name, QStringLiteral("111"), 850);
        addProduct(QStringLiteral("Su"));
        for (const auto &[table, column] : NameColumns) {
            holdName(table, column, name);
            if (QLatin1String(table) != QLatin1String("admin"))
                holdName(table, column, QStringLiteral("Su"));
        }
        return id;
    }
    Product edited(qint64 id, const QString &name)
    {
        Product p = *catalogue.product(id);
        p.urunAdi = name;
        return p;
    }
    QStringList listed(const std::function<void(SnapshotModel &)> &read)
    {
        SnapshotModel m;
        read(m);
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, QStringLiteral("urun_adi")).toString();
        return out;
    }
};

} // namespace

// The new name reaches every column that held the old one, the subscribers' search text
// included; rows naming another product keep their name.
TEST_F(ProductCatalogueTest, RenameReachesEveryColumnThatHeldTheName)
{
    const qint64 id = productInUse(QStringLiteral("12 Kg Boş Tüp"));
    Product p = edited(id, QStringLiteral("12 Kg Boş Silindir"));
    p.fiyati = Money::parse(QStringLiteral("12,50"));
    QString oldName;
    ASSERT_TRUE(catalogue.update(p, &oldName));
    EXPECT_EQ(oldName, QStringLiteral("12 Kg Boş Tüp"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();

    for (const auto &[table, column] : NameColumns) {
        const std::string where = std::string(table) + "." + column;
        EXPECT_EQ(count(table, column, QStringLiteral("12 Kg Boş Tüp")), 0) << where;
        EXPECT_EQ(count(table, column, QStringLiteral("12 Kg Boş Silindir")), 1) << where;
        if (QLatin1String(table) != QLatin1String("admin"))
            EXPECT_EQ(count(table, column, QStringLiteral("Su")), 1) << where;
    }
    const Product after = *catalogue.product(id);
    EXPECT_EQ(after.urunAdi, QStringLiteral("12 Kg Boş Silindir"));
    EXPECT_EQ(after.fiyati, Money::parse(QStringLiteral("12,5")));
    EXPECT_EQ(after.stokDurumu, 7); // stock is never written by an edit
    const int aboneNo = scalar(QStringLiteral("SELECT abone_no FROM abone WHERE urun_adi = ?"),
                               {QStringLiteral("12 Kg Boş Silindir")})
                            .toInt();
    // The server keeps the folded product name in a hidden column of the row itself.
    const QString searchText =
        scalar(onServer() ? QStringLiteral("SELECT ara_urun_adi FROM abone WHERE abone_no = ?")
                          : QStringLiteral("SELECT metin FROM abone_ara WHERE rowid = ?"),
               {aboneNo})
            .toString();
    EXPECT_TRUE(searchText.contains(TurkishText::searchFold(QStringLiteral("Silindir"))));
    EXPECT_FALSE(searchText.contains(TurkishText::searchFold(QStringLiteral("Boş Tüp"))));
}

// A statement that fails half-way leaves every table as it was: a stale stock row of the new
// name on the same account (left by a product deleted earlier), or any failure at the last
// table written.
TEST_F(ProductCatalogueTest, FailedRenameLeavesEverythingAsItWas)
{
    const struct
    {
        const char *name;
        const char *setup;
    } cases[] = {
        {"stale account stock",
         "INSERT INTO depo_urunler (hesap_adi, urun_adi) VALUES ('Araç 1', 'Tüp 45')"},
        {"last table fails", "CREATE TEMP TRIGGER admin_kilitli BEFORE UPDATE ON admin "
                             "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.admin_kilitli"));
        // Each case starts from no rows (the settings row is only overwritten).
        for (const auto &[table, column] : NameColumns)
            if (QLatin1String(table) != QLatin1String("admin"))
                exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const qint64 id = productInUse(QStringLiteral("Tüp 12"));
        exec(QString::fromUtf8(c.setup));
        Product p = edited(id, QStringLiteral("Tüp 45"));
        p.fiyati = Money::lira(999);
        EXPECT_THROW(catalogue.update(p), DbError);
        for (const auto &[table, column] : NameColumns)
            EXPECT_EQ(count(table, column, QStringLiteral("Tüp 12")), 1) << table << "." << column;
        EXPECT_EQ(count("urunler", "urun_adi", QStringLiteral("Tüp 12")), 1);
        EXPECT_EQ(catalogue.product(id)->fiyati, Money::lira(850));
    }
}

// Each refusal says why and writes nothing, for a new product and an edited one alike.
TEST_F(ProductCatalogueTest, RefusalsWriteNothing)
{
    const qint64 cinar = addProduct(QStringLiteral("Çınar Su"));
    const qint64 tup = addProduct(QStringLiteral("Tüp"));
    addProduct(QStringLiteral("Işık"));
    const QString tooLong = QString(ProductCatalogue::nameWidth() + 1, QLatin1Char('x'));
    const struct
    {
        const char *name;
        const char *bos;
        const char *message;
    } cases[] = {
        {"   ", "", "Ürün Adı boş olamaz."},
        {nullptr, "", "Ürün Adı en fazla 20 karakter olabilir."},
        {"ÇINAR SU", "", "\"Çınar Su\" adında bir ürün zaten kayıtlı."},
        {"ışık", "", "\"Işık\" adında bir ürün zaten kayıtlı."},
        {"Boş Tüp", "boş tüp",
         "Ürün Adı ile Boş Ürün aynı olamaz. Lütfen farklı bir boş ürün seçiniz."},
    };
    for (const auto &c : cases) {
        const QString name = c.name ? QString::fromUtf8(c.name) : tooLong;
        SCOPED_TRACE(name.toStdString());
        Product p;
        p.urunAdi = name;
        p.bosUrun = QString::fromUtf8(c.bos);
        messages.shown.clear();
        EXPECT_EQ(catalogue.add(p), -1);
        EXPECT_EQ(messages.shown,
                  QStringList{QStringLiteral("Uyarı|") + QString::fromUtf8(c.message)});

        p = edited(tup, name);
        p.bosUrun = QString::fromUtf8(c.bos);
        messages.shown.clear();
        EXPECT_FALSE(catalogue.update(p));
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM urunler")).toInt(), 3);
        EXPECT_EQ(catalogue.product(tup)->urunAdi, QStringLiteral("Tüp"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM iskonto")).toInt(), 0);
    }

    // Not refused: "İşık" is another name than "Işık"; a product keeps its own name in other
    // letter case, and one stored longer than a new name may be keeps it while edited.
    messages.shown.clear();
    Product other;
    other.urunAdi = QStringLiteral("İşık");
    EXPECT_GT(catalogue.add(other), 0);
    EXPECT_TRUE(catalogue.update(edited(cinar, QStringLiteral("ÇINAR SU"))));
    const qint64 old = addProduct(QStringLiteral("Eski Uzun Adlı Ürün 19 Litre Damacana"));
    Product keep = edited(old, QStringLiteral("Eski Uzun Adlı Ürün 19 Litre Damacana"));
    keep.fiyati = Money::lira(5);
    EXPECT_TRUE(catalogue.update(keep));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    EXPECT_EQ(catalogue.product(cinar)->urunAdi, QStringLiteral("ÇINAR SU"));
}

TEST_F(ProductCatalogueTest, NewProductGetsOneDiscountRowPerGroup)
{
    // A new database has group "Ev"; a repeated or blank group is no second group.
    exec(QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('İşyeri'), ('Restoran'), "
                        "('Ev'), ('')"));
    Product p;
    p.urunAdi = QStringLiteral(" 19 Lt Damacana ");
    p.barkod = QStringLiteral("869000");
    p.fiyati = Money::parse(QStringLiteral("1.234,50"));
    p.alisFiyati = Money::parse(QStringLiteral("82,5"));
    p.kdvOrani = 1;
    p.birim = QStringLiteral("Adet");
    p.sonAdet = 50;
    p.koliAdet = 4;
    const qint64 id = catalogue.add(p);
    ASSERT_GT(id, 0);
    const Product stored = *catalogue.product(id);
    EXPECT_EQ(stored.urunAdi, QStringLiteral("19 Lt Damacana"));
    EXPECT_EQ(stored.fiyati, Money::parse(QStringLiteral("1234,5")));
    EXPECT_EQ(stored.alisFiyati, Money::parse(QStringLiteral("82,5")));
    EXPECT_EQ(stored.koliAdet, 4);
    EXPECT_EQ(stored.sonAdet, 50);
    EXPECT_EQ(stored.stokDurumu, 0);
    const auto discounts = rows(QStringLiteral("SELECT urun_adi, grup_adi, fiyat FROM iskonto "
                                               "ORDER BY grup_adi"));
    ASSERT_EQ(discounts.size(), 3);
    QStringList groups;
    for (const QSqlRecord &r : discounts) {
        EXPECT_EQ(r.value(0).toString(), QStringLiteral("19 Lt Damacana"));
        EXPECT_EQ(r.value(2).toString(), QString());
        groups << r.value(1).toString();
    }
    EXPECT_EQ(groups, (QStringList{"Ev", "Restoran", "İşyeri"}));
    EXPECT_FALSE(catalogue.product(id + 100).has_value());
}

// The product goes with its discount rows; sales, stock rows and other products' discounts
// that name it stay as they are.
TEST_F(ProductCatalogueTest, DeleteTakesOnlyTheProductAndItsDiscounts)
{
    const qint64 id = addProduct(QStringLiteral("Tüp"));
    addProduct(QStringLiteral("Su"));
    exec(QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi) VALUES ('Tüp', 'Ev'), "
                        "('Tüp', 'İşyeri'), ('Su', 'Ev')"));
    exec(QStringLiteral("INSERT INTO satislar (urun) VALUES ('Tüp')"));
    exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi) VALUES ('Araç 1', 'Tüp')"));
    exec(QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi) VALUES (3, 'Tüp')"));
    ASSERT_TRUE(catalogue.remove(id));
    EXPECT_FALSE(catalogue.product(id).has_value());
    EXPECT_EQ(count("iskonto", "urun_adi", QStringLiteral("Tüp")), 0);
    EXPECT_EQ(count("iskonto", "urun_adi", QStringLiteral("Su")), 1);
    EXPECT_EQ(count("satislar", "urun", QStringLiteral("Tüp")), 1);
    EXPECT_EQ(count("depo_urunler", "urun_adi", QStringLiteral("Tüp")), 1);
    EXPECT_EQ(count("urun_iskonto", "urun_adi", QStringLiteral("Tüp")), 1);
    EXPECT_FALSE(catalogue.remove(id));
}

TEST_F(ProductCatalogueTest, ListsInTurkishOrderAndSearches)
{
    for (const char *name : {"Su 19 lt", "Çay", "Cam", "İçme Suyu", "Ilık", "100%", "10 Kg"})
        addProduct(QString::fromUtf8(name), QLatin1String(name) == QLatin1String("Çay")
                                                ? QStringLiteral("8690")
                                                : QString());
    auto all = [this](SnapshotModel &m) { catalogue.all(m); };
    EXPECT_EQ(listed(all),
              (QStringList{"10 Kg", "100%", "Cam", "Çay", "Ilık", "İçme Suyu", "Su 19 lt"}));
    const struct
    {
        const char *prefix;
        QStringList found;
    } prefixes[] = {
        // The search folds dotted and dotless i into one letter, as the subscriber search does.
        {"ı", {"Ilık", "İçme Suyu"}},
        {"İç", {"İçme Suyu"}},
        {"ÇA", {"Çay"}},
        {"c", {"Cam"}},
        {"10", {"10 Kg", "100%"}},
        // Typed % and _ are letters, not wildcards.
        {"100%", {"100%"}},
        {"1%", {}},
        {"1_", {}},
        {"", {"10 Kg", "100%", "Cam", "Çay", "Ilık", "İçme Suyu", "Su 19 lt"}}};
    for (const auto &c : prefixes) {
        const QString prefix = QString::fromUtf8(c.prefix);
        EXPECT_EQ(listed([&](SnapshotModel &m) { catalogue.byNamePrefix(prefix, m); }), c.found)
            << c.prefix;
    }
    EXPECT_EQ(listed([&](SnapshotModel &m) { catalogue.byBarcode(QStringLiteral("8690"), m); }),
              QStringList{"Çay"});
    EXPECT_EQ(listed([&](SnapshotModel &m) { catalogue.byBarcode(QStringLiteral("869"), m); }),
              QStringList{});
}

// The warning is for another product's barcode: not for the one being edited, whose barcode is
// its own, and not for an empty box.
TEST_F(ProductCatalogueTest, DuplicateBarcodeWarnsOnlyForAnotherProduct)
{
    const qint64 tup = addProduct(QStringLiteral("Tüp"), QStringLiteral("8690001"));
    const qint64 su = addProduct(QStringLiteral("Su"));
    addProduct(QStringLiteral("Çay"));
    const struct
    {
        const char *barcode;
        qint64 editing;
        bool warned;
    } cases[] = {{"8690001", -1, true},   {"8690001", su, true},  {"8690001", tup, false},
                 {" 8690001 ", -1, true}, {"8690002", -1, false}, {"", su, false},
                 {"  ", -1, false}};
    for (const auto &c : cases) {
        messages.shown.clear();
        EXPECT_EQ(catalogue.warnDuplicateBarcode(QString::fromUtf8(c.barcode), c.editing), c.warned)
            << c.barcode << " " << c.editing;
        EXPECT_EQ(messages.shown,
                  c.warned ? QStringList{"Uyarı|Ürün daha önce Kaydedilmiş."} : QStringList{});
    }
}

TEST_F(ProductCatalogueTest, StockReportFeedsEveryProduct)
{
    addProduct(QStringLiteral("Su"), {}, 45);
    addProduct(QStringLiteral("Çay"), {}, 10);
    const auto r = rows(ProductCatalogue::stockReportQuery(db()));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value(QStringLiteral("urun_adi")).toString(), QStringLiteral("Çay"));
    for (const char *field : {"urun_adi", "stok_durumu", "fiyati", "kdv_orani", "alis_fiyati"})
        EXPECT_GE(r[0].indexOf(QLatin1String(field)), 0) << field;
    EXPECT_EQ(ProductCatalogue::stockReportTitle(), QStringLiteral("Stok Raporu"));
    EXPECT_EQ(ProductCatalogue::stockReportFile(), QStringLiteral("merkezstok.rpt"));
}
