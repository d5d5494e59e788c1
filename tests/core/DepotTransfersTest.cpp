#include "stock/DepotTransfers.h"
#include "TestDb.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SnapshotModel.h"
#include "reports/ReportBuilder.h"

#include <QMap>

using namespace zozir;
using namespace zozir::test;

namespace {

const QString Tube = QStringLiteral("12 Kg Tüp");
const QString Water = QStringLiteral("19 Lt Su");
const QString Car1 = QStringLiteral("Araç 1");
const QString Car2 = QStringLiteral("Araç 2");
const QString Shop = QStringLiteral("Dükkan");
const QString Till = QStringLiteral("Kasa");

using Side = DepotTransfers::Side;

} // namespace

// Two products in the catalogue; "Araç 1" carries 20 tubes whose row still holds an old
// barcode and unit; "Kasa" takes no payments, so it is no destination.
class DepotTransfersTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, barkod, birim, stok_durumu) VALUES "
                            "(?, '8690001', 'Adet', 100), (?, '8690002', 'Damacana', 50)"),
             {Tube, Water});
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, odeme_yeri) VALUES "
                            "(?, 'True'), (?, 'True'), (?, 'True'), (?, 'False')"),
             {Shop, Car2, Car1, Till});
        exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, birim, "
                            "stok_durumu) VALUES (?, ?, 'ESKİ', 'Kg', 20)"),
             {Car1, Tube});
    }

    DepotTransfers transfers() const { return DepotTransfers(db()); }

    double central(const QString &product)
    {
        return scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"),
                      {product})
            .toDouble();
    }
    // Every account row: "account/product" → "stock barcode unit".
    QMap<QString, QString> accountRows()
    {
        QMap<QString, QString> out;
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT hesap_adi, urun_adi, stok_durumu, barkod, birim FROM depo_urunler")))
            out.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString(),
                       QStringLiteral("%1 %2 %3")
                           .arg(r.value(2).toDouble())
                           .arg(r.value(3).toString(), r.value(4).toString()));
        return out;
    }
    // Everything a move may write, as one text.
    QString everything()
    {
        QStringList parts;
        for (const QString &sql :
             {QStringLiteral("SELECT urun_adi, stok_durumu FROM urunler ORDER BY id"),
              QStringLiteral("SELECT * FROM depo_urunler ORDER BY hesap_adi, urun_adi"),
              QStringLiteral("SELECT * FROM depo_aktarim")})
            for (const QSqlRecord &r : rows(sql)) {
                QStringList cells;
                for (int c = 0; c < r.count(); ++c)
                    cells << r.value(c).toString();
                parts << cells.join(QLatin1Char('|'));
            }
        return parts.join(QLatin1Char('\n'));
    }
    static DepotTransfers::Move move(Side side, const QString &vehicle, const QString &account,
                                     const QString &product, const QString &quantity)
    {
        DepotTransfers::Move m;
        m.side = side;
        m.vehicle = vehicle;
        m.account = account;
        m.product = product;
        m.quantity = quantity;
        return m;
    }
};

// Each move of the table: the source lowered, the destination raised (its row made when it
// has none), both account rows given the catalogue's barcode and unit, one log row.
TEST_F(DepotTransfersTest, MovesFollowTheMovementTable)
{
    const struct
    {
        const char *name;
        bool unload;
        Side side;
        QString vehicle;
        QString account;
        QString quantity;
        double central; // tubes in the central depot afterwards
        QMap<QString, QString> rows;
        QString from, to;
    } cases[] = {
        // clang-format off
        {"central to an account that never held it", false, Side::Central, Car1, Shop, "5", 95,
         {{"Araç 1/12 Kg Tüp", "20 ESKİ Kg"}, {"Dükkan/12 Kg Tüp", "5 8690001 Adet"}},
         "Merkez Depo", Shop},
        {"central to an account that holds it", false, Side::Central, {}, Car1, "3", 97,
         {{"Araç 1/12 Kg Tüp", "23 8690001 Adet"}},
         "Merkez Depo", Car1},
        {"vehicle to account", false, Side::Vehicle, Car1, Shop, "4", 100,
         {{"Araç 1/12 Kg Tüp", "16 8690001 Adet"}, {"Dükkan/12 Kg Tüp", "4 8690001 Adet"}},
         Car1, Shop},
        {"account to central", true, Side::Central, Car2, Car1, "6", 106,
         {{"Araç 1/12 Kg Tüp", "14 8690001 Adet"}},
         Car1, "Merkez Depo"},
        {"account to vehicle", true, Side::Vehicle, Car2, Car1, "7", 100,
         {{"Araç 1/12 Kg Tüp", "13 8690001 Adet"}, {"Araç 2/12 Kg Tüp", "7 8690001 Adet"}},
         Car1, Car2},
        {"more than there is: stock may go below zero", true, Side::Central, {}, Car1, "25", 125,
         {{"Araç 1/12 Kg Tüp", "-5 8690001 Adet"}},
         Car1, "Merkez Depo"},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE urunler SET stok_durumu = 100 WHERE urun_adi = ?"), {Tube});
        exec(QStringLiteral("DELETE FROM depo_urunler WHERE hesap_adi <> ?"), {Car1});
        exec(QStringLiteral("UPDATE depo_urunler SET stok_durumu = 20, barkod = 'ESKİ', "
                            "birim = 'Kg'"));
        exec(QStringLiteral("DELETE FROM depo_aktarim"));
        const auto m = move(c.side, c.vehicle, c.account, Tube, c.quantity);
        EXPECT_TRUE(c.unload ? transfers().unload(m) : transfers().load(m));
        EXPECT_TRUE(messages.shown.isEmpty())
            << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(central(Tube), c.central);
        EXPECT_EQ(central(Water), 50);
        EXPECT_EQ(accountRows(), c.rows);
        const auto log = rows(QStringLiteral("SELECT tarih, saat, urun_adi, miktar, birim, "
                                             "gelen_depo, giden_depo FROM depo_aktarim"));
        ASSERT_EQ(log.size(), 1);
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells << log[0].value(i).toString();
        EXPECT_EQ(cells,
                  (QStringList{"15.12.2026", "10:30", Tube, c.quantity, "Adet", c.from, c.to}));
    }
}

// The three refusals of each button, the checks against rows without a product or account and
// the quantities that are no whole number from 1 to 100.000: each says why under "Uyarı" and
// writes nothing.
TEST_F(DepotTransfersTest, RefusalsWriteNothing)
{
    const struct
    {
        bool unload;
        Side side;
        QString vehicle, account, product, quantity;
        QString message;
    } cases[] = {
        {false, Side::Vehicle, Car1, Shop, {}, "1", "Araç boş, ürün aktarılamaz."},
        {false, Side::Vehicle, {}, Shop, Tube, "1", "Lütfen araç seçiniz!"},
        {false, Side::Vehicle, Car1, Car1, Tube, "1",
         "Araç ve depo yeri aynı lütfen kontrol ediniz"},
        {true, Side::Vehicle, Car2, Car1, {}, "1", "Araç boş, ürün geri aktarılamaz."},
        {true, Side::Vehicle, {}, Car1, Tube, "1", "Lütfen araç seçiniz!"},
        {true, Side::Vehicle, Car1, Car1, Tube, "1",
         "Araç ve depo yeri aynı lütfen kontrol ediniz"},
        {true, Side::Central, {}, Shop, {}, "1", "Araç boş, ürün geri aktarılamaz."},
        {false, Side::Central, {}, Shop, {}, "1", "Lütfen aktarılacak ürünü seçiniz!"},
        {false, Side::Central, {}, {}, Tube, "1", "Lütfen depo seçiniz!"},
        // The refusals come before the quantity is read.
        {false, Side::Vehicle, Car1, Car1, Tube, "x",
         "Araç ve depo yeri aynı lütfen kontrol ediniz"},
        {false, Side::Central, {}, Shop, Tube, "", "Lütfen aktarılacak miktarı giriniz."},
        {false, Side::Central, {}, Shop, Tube, "  ", "Lütfen aktarılacak miktarı giriniz."},
    };
    const QString before = everything();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.quantity.toStdString());
        messages.shown.clear();
        const auto m = move(c.side, c.vehicle, c.account, c.product, c.quantity);
        EXPECT_FALSE(c.unload ? transfers().unload(m) : transfers().load(m));
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Uyarı|") + c.message});
        EXPECT_EQ(everything(), before);
    }
    const QString range =
        QStringLiteral("Uyarı|Aktarılacak miktar 1 ile 100.000 arasında bir tam sayı olmalıdır.");
    for (const char *quantity :
         {"0", "-3", "2,5", "1.5", "abc", "100001", "99999999999999999999999", "+4", "1e3"}) {
        for (bool unload : {false, true}) {
            SCOPED_TRACE(std::string(quantity) + (unload ? " geri" : " aktar"));
            messages.shown.clear();
            const auto m = move(Side::Central, {}, Car1, Tube, QString::fromLatin1(quantity));
            EXPECT_FALSE(unload ? transfers().unload(m) : transfers().load(m));
            EXPECT_EQ(messages.shown, QStringList{range});
            EXPECT_EQ(everything(), before);
        }
    }
    // The limits themselves are moved.
    EXPECT_EQ(DepotTransfers::parseQuantity(QStringLiteral("1")), 1);
    EXPECT_EQ(DepotTransfers::parseQuantity(QStringLiteral(" 100000 ")), 100000);
}

// A statement failing after the stock was changed takes the whole move back.
TEST_F(DepotTransfersTest, FailureMidwayLeavesNothing)
{
    const QString before = everything();
    exec(QStringLiteral("CREATE TRIGGER kapali BEFORE INSERT ON depo_aktarim BEGIN "
                        "SELECT RAISE(ABORT, 'disk dolu'); END"));
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload);
        const auto m = move(Side::Vehicle, Car2, Car1, Tube, QStringLiteral("3"));
        EXPECT_THROW(unload ? transfers().unload(m) : transfers().load(m), DbError);
        EXPECT_EQ(everything(), before);
    }
    exec(QStringLiteral("DROP TRIGGER kapali"));
    // Nothing was left open: the next move goes through.
    EXPECT_TRUE(transfers().load(move(Side::Central, {}, Car2, Tube, QStringLiteral("2"))));
    EXPECT_EQ(central(Tube), 98);
}

// A product that left the catalogue still moves between accounts; the rows keep their own
// barcode and unit, and the log takes the unit of the row it left.
TEST_F(DepotTransfersTest, ProductOutsideTheCatalogueKeepsItsRowsTexts)
{
    exec(QStringLiteral("DELETE FROM urunler WHERE urun_adi = ?"), {Tube});
    EXPECT_TRUE(transfers().load(move(Side::Vehicle, Car1, Shop, Tube, QStringLiteral("2"))));
    EXPECT_EQ(accountRows(), (QMap<QString, QString>{{"Araç 1/12 Kg Tüp", "18 ESKİ Kg"},
                                                     {"Dükkan/12 Kg Tüp", "2 ESKİ Kg"}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT birim FROM depo_aktarim")).toString(),
              QStringLiteral("Kg"));
}

// The lists of the page: the destinations are the accounts that take payments, every account
// is a vehicle, both by name; stock lists by product name, narrowed to an exact barcode.
TEST_F(DepotTransfersTest, ListsOfThePage)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi, barkod, stok_durumu) VALUES "
                        "('Çay', '86900011', 3), ('Ayran', NULL, 0)"));
    exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, stok_durumu) "
                        "VALUES (?, 'Çay', '86900011', 1), (?, 'Ayran', '8690002', 2)"),
         {Car1, Car2});
    EXPECT_EQ(transfers().destinations(), (QStringList{Car1, Car2, Shop}));
    EXPECT_EQ(transfers().vehicles(), (QStringList{Car1, Car2, Shop, Till}));

    SnapshotModel list;
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.value(r, QStringLiteral("urun_adi")).toString();
        return out;
    };
    transfers().centralStock(list);
    EXPECT_EQ(names(), (QStringList{Tube, Water, "Ayran", "Çay"}));
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.value(0, QStringLiteral("stok_durumu")).toDouble(), 100);
    EXPECT_EQ(list.value(0, QStringLiteral("birim")).toString(), QStringLiteral("Adet"));
    transfers().centralStock(list, QStringLiteral("8690001"));
    EXPECT_EQ(names(), QStringList{Tube});
    transfers().centralStock(list, QStringLiteral("869000"));
    EXPECT_EQ(names(), QStringList{});

    transfers().accountStock(list, Car1);
    EXPECT_EQ(names(), (QStringList{Tube, "Çay"}));
    transfers().accountStock(list, Car1, QStringLiteral("86900011"));
    EXPECT_EQ(names(), QStringList{"Çay"});
    transfers().accountStock(list, Car2, QStringLiteral("86900011"));
    EXPECT_EQ(names(), QStringList{});
}

// "Aktarımlar": the rows whose date text begins with the day's, in the order of their time,
// read through the date index.
TEST_F(DepotTransfersTest, DayLogByDate)
{
    const char *log[][3] = {{"15.12.2026", "14:10", "a"}, {"14.12.2026", "09:00", "b"},
                            {"15.12.2026", "08:05", "c"}, {"15.12.20260", "09:00", "d"},
                            {"16.12.2026", "00:00", "e"}, {"5.12.2026", "10:00", "f"},
                            {"15.12.2025", "10:00", "g"}, {"15.12.2026 ", "23:59", "h"}};
    // The server keeps a date text to its declared ten letters: the longer ones cannot be
    // stored there.
    for (const auto &row : log)
        if (!onServer() || qstrlen(row[0]) <= 10)
            exec(QStringLiteral("INSERT INTO depo_aktarim (tarih, saat, urun_adi) "
                                "VALUES (?, ?, ?)"),
                 {QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                  QString::fromLatin1(row[2])});
    SnapshotModel list;
    transfers().dayLog(list, QDate(2026, 12, 15));
    QStringList products;
    for (int r = 0; r < list.rowCount(); ++r)
        products << list.value(r, QStringLiteral("urun_adi")).toString();
    // Texts that only begin with the day's date (none the program writes) follow its own.
    EXPECT_EQ(products, onServer() ? (QStringList{"c", "a"}) : (QStringList{"c", "a", "h", "d"}));
    QStringList columns;
    for (int c = 0; c < list.columnCount(); ++c)
        columns << list.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"tarih", "saat", "gelen_depo", "urun_adi", "miktar", "birim",
                                    "giden_depo"}));

    // A move made now is in today's list.
    ASSERT_TRUE(transfers().load(move(Side::Central, {}, Shop, Water, QStringLiteral("1"))));
    transfers().dayLog(list, QDate(2026, 12, 15));
    EXPECT_EQ(list.rowCount(), onServer() ? 3 : 5);
    EXPECT_EQ(list.value(1, QStringLiteral("urun_adi")).toString(), Water);

    if (onServer()) {
        // The server's plan names the index it reads by, and sorts nothing of its own.
        const QList<QSqlRecord> plan =
            rows(QStringLiteral("EXPLAIN SELECT * FROM depo_aktarim WHERE tarih >= ? AND "
                                "tarih < ? ORDER BY tarih, saat"),
                 {QStringLiteral("15.12.2026"), QStringLiteral("15.12.2027")});
        ASSERT_EQ(plan.size(), 1);
        EXPECT_EQ(plan[0].value(QStringLiteral("key")).toString(),
                  QStringLiteral("ix_depo_aktarim_gun"));
        EXPECT_FALSE(plan[0].value(QStringLiteral("Extra")).toString().contains(
            QStringLiteral("filesort")));
        return;
    }
    QString plan;
    for (const QSqlRecord &r :
         rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM depo_aktarim WHERE tarih >= ? "
                             "AND tarih < ? ORDER BY tarih, saat"),
              {QStringLiteral("15.12.2026"), QStringLiteral("15.12.2027")}))
        plan += r.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_depo_aktarim_gun"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}

// A database of the previous version gets the date index when it is opened.
TEST_F(DepotTransfersTest, OlderDatabaseGetsTheDateIndex)
{
    if (onServer())
        GTEST_SKIP() << "a server database is created at the current version; older versions "
                        "are database files";
    exec(QStringLiteral("DROP INDEX ix_depo_aktarim_gun"));
    exec(QStringLiteral("PRAGMA user_version = 5"));
    dm.close();
    ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
    EXPECT_EQ(Schema::version(db()), Schema::currentVersion());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                    "'ix_depo_aktarim_gun'"))
                  .toInt(),
              1);
}

// "Rapor Al" hands the chosen account to "depo_urunler", which lists that account only;
// "Günlük Araç Satış" hands the vehicle and the day to "gunluk_arac_satis", which reads the
// day from the date text written.
TEST_F(DepotTransfersTest, ReportsReadWhatIsHandedOver)
{
    ASSERT_TRUE(transfers().load(move(Side::Central, {}, Shop, Water, QStringLiteral("4"))));
    EXPECT_EQ(transfers().accountReport(Car1), QStringLiteral("depo_urunler"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT hesap_adi FROM rapor")).toString(), Car1);
    auto listed = [&](const QString &report) {
        QString error;
        const auto doc = ReportBuilder(db()).document(report, {}, {}, &error);
        EXPECT_TRUE(doc.has_value()) << error.toStdString();
        QStringList out;
        if (!doc)
            return out;
        for (const auto &l : doc->lines) {
            if (l.kind == ReportDocument::Line::Kind::Heading)
                out << l.text;
            else if (l.kind == ReportDocument::Line::Kind::Row)
                out << l.cells.value(0);
        }
        return out;
    };
    QStringList car = listed(QStringLiteral("depo_urunler"));
    EXPECT_EQ(car.size(), 2) << car.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(car.join(QLatin1Char(',')).contains(Car1));
    EXPECT_TRUE(car.contains(Tube));
    // An empty account (no destinations at all) lists every depot.
    transfers().accountReport({});
    EXPECT_EQ(listed(QStringLiteral("depo_urunler")).size(), 4);

    exec(QStringLiteral("INSERT INTO satislar (abone_no, tarih, saati, urun, miktar, adi, "
                        "teslim_eden, verildi, kdv_tutar, alinan) VALUES "
                        "(1, '2026-12-14 10:00:00', '10:00', ?, 2, 'AYŞE', ?, 'E', 100, 100), "
                        "(2, '2026-12-14 11:00:00', '11:00', ?, 1, 'FATMA', ?, 'E', 50, 50), "
                        "(3, '2026-12-15 09:00:00', '09:00', ?, 3, 'ZEHRA', ?, 'E', 150, 0)"),
         {Tube, Car1, Tube, Car2, Tube, Car1});
    EXPECT_EQ(transfers().dailyVehicleSalesReport(Car1, QDate(2026, 12, 14)),
              QStringLiteral("gunluk_arac_satis"));
    const QSqlRecord rapor = rows(QStringLiteral("SELECT hesap_adi, basla_tarih FROM rapor"))[0];
    EXPECT_EQ(rapor.value(0).toString(), Car1);
    EXPECT_EQ(rapor.value(1).toString(), QStringLiteral("14.12.2026"));
    const QStringList day = listed(QStringLiteral("gunluk_arac_satis"));
    EXPECT_TRUE(day.join(QLatin1Char(',')).contains(QStringLiteral("Araç 1 - 14.12.2026")))
        << day.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(day.count(QStringLiteral("10:00")), 1) << day.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(day.count(QStringLiteral("11:00")) + day.count(QStringLiteral("09:00")), 0);
}
