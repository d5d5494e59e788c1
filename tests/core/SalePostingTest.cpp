/*
 * Exercises SalePosting against a test database seeded with three products, a main depot account
 * Kasa, a vehicle account Araç 1 and subscriber 7 with a zero sonbakiye. Each test builds satislar
 * lines through addLine, then drives post, reverse, remove, recalculate, importVehicleRow or
 * runDataPatch and reads the effects back through the helpers: stock in urunler or depo_urunler,
 * the subscriber's sonbakiye and emanet text, the daily gelir_gider cash row and the emanet
 * movement rows. A call repeated on a line already handled is expected to return Skipped rather
 * than post twice, and a refused or failed call to leave the checked tables as they were.
 */
#include "sales/SalePosting.h"
#include "TestDb.h"
#include "data/DbError.h"
#include "data/Money.h"

using namespace zozir;
using namespace zozir::test;

class SalePostingTest : public DbTest
{
protected:
    // Bound to a default QSqlDatabase until SetUp reassigns it after DbTest::SetUp, so every test
    // posts against db().
    SalePosting posting{QSqlDatabase()};
    void SetUp() override
    {
        DbTest::SetUp();
        posting = SalePosting(db());
        // 12 Kg Tüp names 12 Kg Boş Tüp in bos_urun, and the tests expect its sales to move that
        // product's stock and emanet rows; the other two name none. The starting stocks 100, 10
        // and 50 are what the expectations below count from.
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, stok_durumu, "
                            "bos_urun) VALUES "
                            "('12 Kg Tüp', 850, 20, 'Adet', 100, '12 Kg Boş Tüp'), "
                            "('12 Kg Boş Tüp', 0, 20, 'Adet', 10, ''), "
                            "('Su', 20, 1, 'Adet', 50, '')"));
        // Kasa has ana_depo 1 and Araç 1 has 0: the tests expect lines delivered by Kasa to move
        // urunler stock and lines delivered by Araç 1 to move depo_urunler rows instead, leaving
        // urunler untouched.
        exec(QStringLiteral(
            "INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)"));
        addSubscriber(
            7, {{QStringLiteral("adi"), QStringLiteral("AYŞE")}, {QStringLiteral("sonbakiye"), 0}});
    }
    // Inserts one satislar line and returns its satis_no. Each pair overrides the default column
    // of that name or, if there is none, adds a column; cols and vals must stay index-aligned
    // because the INSERT binds them by position. The defaults give subscriber 7 a line of 3 × 12
    // Kg Tüp with 3 empties back, delivered by Kasa, odeme_sekli Nakit, durum 1, group Ev and
    // nothing received.
    qint64 addLine(const QList<std::pair<QString, QVariant>> &values)
    {
        QStringList cols = {"abone_no",    "tarih",       "urun",  "miktar", "emanet_miktar",
                            "teslim_eden", "odeme_sekli", "durum", "grup",   "alinan"};
        QVariantList vals = {7,
                             QStringLiteral("2026-12-15"),
                             QStringLiteral("12 Kg Tüp"),
                             3,
                             3,
                             QStringLiteral("Kasa"),
                             QStringLiteral("Nakit"),
                             QStringLiteral("1"),
                             QStringLiteral("Ev"),
                             0};
        for (const auto &[c, v] : values) {
            // indexOf gives -1 for a name outside the defaults, which is then appended to both
            // lists.
            const int at = int(cols.indexOf(c));
            if (at >= 0)
                vals[at] = v;
            else {
                cols << c;
                vals << v;
            }
        }
        // One ? per column, e.g. three columns give "?,?,?", and vals are bound in that same
        // order.
        exec(QStringLiteral("INSERT INTO satislar (%1) VALUES (%2)")
                 .arg(cols.join(QLatin1Char(',')),
                      QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
             vals);
        // The row just inserted is taken to carry the highest satis_no.
        return scalar(QStringLiteral("SELECT MAX(satis_no) FROM satislar")).toLongLong();
    }
    double num(const QString &sql, const QVariantList &b = {}) { return scalar(sql, b).toDouble(); }
    double stock(const char *product)
    {
        return num(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"),
                   {QString::fromUtf8(product)});
    }
    double balance()
    {
        return num(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 7"));
    }
    // Reads gelir from the 'Günlük Satış Toplamı' row of one payment place, Kasa unless another is
    // named.
    double cash(const char *place = "Kasa")
    {
        return num(QStringLiteral("SELECT gelir FROM gelir_gider WHERE hesap_adi = ? AND aciklama "
                                  "= 'Günlük Satış Toplamı'"),
                   {QString::fromUtf8(place)});
    }
    // Counts every emanet row, whatever line it belongs to.
    int deposits() { return scalar(QStringLiteral("SELECT COUNT(*) FROM emanet")).toInt(); }
    // first() needs the line to exist, so call it only with a number from addLine that has not
    // been removed.
    QSqlRecord line(qint64 no)
    {
        return rows(QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {no}).first();
    }
};

TEST_F(SalePostingTest, EmptiesReturnedDecideTheDepositMovement)
{
    struct Case
    {
        int empties;
        int rows; // deposit rows written
        const char *status;
        int count;
        // Expected 12 Kg Boş Tüp stock after posting, counted from 10.
        double emptyStock;
        // Expected abone.emanet text of subscriber 7 after posting.
        const char *summary;
    };
    // With 3 full cylinders sold each time, the emanet row counts the difference: 1 back leaves 2
    // out with durum 0 and empty stock 10 − 2 = 8; 4 back gives 1 with durum 1 and 10 + 1 = 11; 3
    // back writes no row and leaves 10.
    const Case cases[] = {
        {3, 0, "", 0, 10, ""},
        {1, 1, "0", 2, 8, "12 Kg Boş Tüp : 2 / "},
        {4, 1, "1", 1, 11, "12 Kg Boş Tüp : -1 / "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.empties);
        // Each case starts from the same stocks and no emanet rows, so the cases do not add up
        // across the loop.
        exec(QStringLiteral("DELETE FROM emanet"));
        exec(QStringLiteral("UPDATE urunler SET stok_durumu = CASE urun_adi WHEN '12 Kg Tüp' THEN "
                            "100 ELSE 10 END"));
        const qint64 no = addLine({{QStringLiteral("emanet_miktar"), c.empties}});
        ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
        EXPECT_EQ(deposits(), c.rows);
        if (c.rows) {
            const auto d =
                rows(QStringLiteral("SELECT durum, adet, malzeme, satis_id, Tarih FROM emanet"))
                    .first();
            EXPECT_EQ(d.value(0).toString(), QString::fromUtf8(c.status));
            EXPECT_EQ(d.value(1).toInt(), c.count);
            EXPECT_EQ(d.value(2).toString(), QStringLiteral("12 Kg Boş Tüp"));
            EXPECT_EQ(d.value(3).toLongLong(), no);
            EXPECT_EQ(d.value(4).toString(), QStringLiteral("2026-12-15"));
        }
        EXPECT_EQ(stock("12 Kg Boş Tüp"), c.emptyStock);
        // The full stock falls by the 3 sold in every case, whatever came back: 100 − 3 = 97.
        EXPECT_EQ(stock("12 Kg Tüp"), 97);
        // The emanet text lists the empty product with the difference, 2 or -1, followed by " / ";
        // with no difference it stays empty.
        EXPECT_EQ(scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7")).toString(),
                  QString::fromUtf8(c.summary));
    }
}

TEST_F(SalePostingTest, PostingWritesTheLineBalanceAndCash)
{
    const qint64 no = addLine({{QStringLiteral("alinan"), 1000},
                               {QStringLiteral("miktar"), 2},
                               {QStringLiteral("emanet_miktar"), 2}});
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    const QSqlRecord l = line(no);
    EXPECT_EQ(l.value(QStringLiteral("verildi")).toString(), QStringLiteral("E"));
    EXPECT_EQ(l.value(QStringLiteral("gelis_saati")).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(l.value(QStringLiteral("web")).toString(), QStringLiteral("2"));
    // birim_fiyati is the list price, tutar 2 × 850 = 1700 and kalan 1700 − 1000 = 700, which is
    // also what the balance gains while the Kasa cash row takes the 1000 received.
    EXPECT_EQ(l.value(QStringLiteral("birim_fiyati")).toDouble(), 850);
    EXPECT_EQ(l.value(QStringLiteral("tutar")).toDouble(), 1700);
    EXPECT_EQ(l.value(QStringLiteral("kalan")).toDouble(), 700);
    EXPECT_EQ(l.value(QStringLiteral("emanet")).toString(), QStringLiteral("12 Kg Boş Tüp"));
    EXPECT_EQ(balance(), 700);
    EXPECT_EQ(cash(), 1000);
    // Posting it again does nothing.
    EXPECT_EQ(posting.post(no), SalePosting::Result::Skipped);
    // The Skipped post must leave balance and cash where the first post put them, not add them
    // again.
    EXPECT_EQ(balance(), 700);
    EXPECT_EQ(cash(), 1000);
}

TEST_F(SalePostingTest, CreditSaleGoesWhollyToTheBalance)
{
    const qint64 no = addLine({{QStringLiteral("odeme_sekli"), QStringLiteral("Veresiye")},
                               {QStringLiteral("alinan"), 500}});
    // With odeme_sekli Veresiye the 500 typed as received is expected to become 0, and the whole 3
    // × 850 = 2550 to go to kalan and the balance.
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    EXPECT_EQ(line(no).value(QStringLiteral("alinan")).toDouble(), 0);
    EXPECT_EQ(line(no).value(QStringLiteral("kalan")).toDouble(), 2550);
    EXPECT_EQ(balance(), 2550);
    // The day's cash row exists, with nothing in it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(), 1);
    EXPECT_EQ(cash(), 0);
}

TEST_F(SalePostingTest, RecalculationPricesAndDerivesTotals)
{
    // With admin.alinan 'True', a recalculation after an edit is expected to set the received
    // amount to the line total.
    exec(QStringLiteral("UPDATE admin SET alinan = 'True'"));
    // 2 × 20 with a manual discount of 5, after a quantity edit: the total is received.
    qint64 no = addLine({{QStringLiteral("urun"), QStringLiteral("Su")},
                         {QStringLiteral("miktar"), 2},
                         {QStringLiteral("el_iskontosu"), 5}});
    posting.recalculate(no, true);
    QSqlRecord l = line(no);
    // kdv_tutar is tutar less el_iskontosu, 40 − 5 = 35, and kdv_orani 1 is taken from the Su
    // product.
    EXPECT_EQ(l.value(QStringLiteral("tutar")).toDouble(), 40);
    EXPECT_EQ(l.value(QStringLiteral("kdv_tutar")).toDouble(), 35);
    EXPECT_EQ(l.value(QStringLiteral("alinan")).toDouble(), 35);
    EXPECT_EQ(l.value(QStringLiteral("kalan")).toDouble(), 0);
    EXPECT_EQ(l.value(QStringLiteral("kdv_orani")).toDouble(), 1);
    // Without a product edit the received amount stays as typed.
    exec(QStringLiteral("UPDATE satislar SET alinan = 10 WHERE satis_no = ?"), {no});
    // Without an edit the typed alinan 10 is kept and kalan becomes 35 − 10 = 25.
    posting.recalculate(no, false);
    EXPECT_EQ(line(no).value(QStringLiteral("kalan")).toDouble(), 25);

    struct Case
    {
        const char *name;
        QVariant net;
        const char *own;   // nullptr: no special terms
        const char *group; // nullptr: no group discount
        const char *unit;
    };
    // Whenever an urun_iskonto row exists for subscriber 7 its fiyat decides and the group row is
    // ignored: the first case expects 850 although the group has %10. A fiyat starting with % is a
    // percentage off 850 (%10 gives 765); a plain number is an amount off (50 gives 800); an empty
    // fiyat leaves the list price.
    const Case cases[] = {
        // A net price of 0 or an empty text (older rows, imports) is no special price: the
        // list price less his own discount holds, never a sale at 0,00.
        {"net price 0 is none", 0, "", "%10", "850"},
        {"net price 0 with own discount", 0, "%10", nullptr, "765"},
        {"empty net price text", QStringLiteral(""), "50", "%10", "800"},
        {"blank net price text", QStringLiteral("  "), "", nullptr, "850"},
        {"net price", 700, "", nullptr, "700"},
        {"own discount as an amount", QVariant(), "50", "%10", "800"},
        {"own percentage", QVariant(), "%10", nullptr, "765"},
        {"group percentage", QVariant(), nullptr, "%10", "765"},
        {"nothing", QVariant(), nullptr, nullptr, "850"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server's numeric column cannot hold a text at all: those older rows exist only
        // in files.
        if (onServer() && c.net.typeId() == QMetaType::QString)
            continue;
        // Both discount tables are emptied so that only this case's rows apply.
        exec(QStringLiteral("DELETE FROM urun_iskonto"));
        exec(QStringLiteral("DELETE FROM iskonto"));
        if (c.own)
            exec(QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat, fiyat) "
                                "VALUES (7, '12 Kg Tüp', ?, ?)"),
                 {c.net, QString::fromUtf8(c.own)});
        if (c.group)
            exec(QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi, fiyat) VALUES ('12 Kg "
                                "Tüp', 'Ev', ?)"),
                 {QString::fromUtf8(c.group)});
        // A fresh line of one cylinder per case, so birim_fiyati is the unit price alone.
        no = addLine({{QStringLiteral("miktar"), 1}});
        posting.recalculate(no, false);
        EXPECT_EQ(Money::fromVariant(line(no).value(QStringLiteral("birim_fiyati"))),
                  Money::parse(QString::fromUtf8(c.unit)));
    }
    // A line whose product is not in the list (a collection) keeps its amounts, and posting it
    // at a vehicle moves no stock and makes no depot row.
    no = addLine({{QStringLiteral("urun"), QStringLiteral("Borç Ödeme")},
                  {QStringLiteral("kdv_tutar"), 100},
                  {QStringLiteral("alinan"), 100}});
    // Borç Ödeme is not in urunler, so recalculation keeps kdv_tutar 100 and kalan comes out 100 −
    // 100 = 0.
    posting.recalculate(no, false);
    EXPECT_EQ(line(no).value(QStringLiteral("kdv_tutar")).toDouble(), 100);
    EXPECT_EQ(line(no).value(QStringLiteral("kalan")).toDouble(), 0);
    exec(QStringLiteral("UPDATE satislar SET teslim_eden = 'Araç 1' WHERE satis_no = ?"), {no});
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    // Posting and reversing at Araç 1 must not create depo_urunler rows for a product outside the
    // list.
    ASSERT_EQ(posting.reverse(no), SalePosting::Result::Done);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM depo_urunler")).toInt(), 0);
}

TEST_F(SalePostingTest, ReversalAndRepostingLeaveTheFirstPostingsEffects)
{
    // 3 × 850 = 2550 with 2000 received leaves 550 on the balance; Araç 1 has no depo_urunler rows
    // yet.
    const qint64 no = addLine({{QStringLiteral("emanet_miktar"), 1},
                               {QStringLiteral("alinan"), 2000},
                               {QStringLiteral("teslim_eden"), QStringLiteral("Araç 1")}});
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    // Collects the balance, the vehicle's cash, both vehicle stocks and the emanet text, so the
    // repost can be compared with the first post as a whole.
    auto snapshot = [&] {
        return QVariantList{
            balance(), cash("Araç 1"),
            scalar(QStringLiteral(
                "SELECT stok_durumu FROM depo_urunler WHERE urun_adi = '12 Kg Tüp'")),
            scalar(QStringLiteral(
                "SELECT stok_durumu FROM depo_urunler WHERE urun_adi = '12 Kg Boş Tüp'")),
            scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7"))};
    };
    const QVariantList first = snapshot();
    // Posting at a vehicle without depot rows made them, below zero.
    EXPECT_EQ(first[2].toDouble(), -3);
    EXPECT_EQ(first[3].toDouble(), -2);
    EXPECT_EQ(stock("12 Kg Tüp"), 100); // the main depot is not touched

    ASSERT_EQ(posting.reverse(no), SalePosting::Result::Done);
    EXPECT_EQ(line(no).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(cash("Araç 1"), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7")).toString(),
              QString());
    EXPECT_EQ(posting.reverse(no), SalePosting::Result::Skipped); // already waiting

    // Posting after a reversal must reproduce the first effects exactly rather than stacking on
    // them.
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(deposits(), 3); // the first movement, its opposite, the new one
}

TEST_F(SalePostingTest, AnnouncedLineOnlyGoesBackToWaiting)
{
    const qint64 no = addLine(
        {{QStringLiteral("verildi"), QStringLiteral("S")}, {QStringLiteral("alinan"), 850}});
    // A line with verildi S was never posted, so reversal only sets H: balance and stock stay and
    // no gelir_gider row appears.
    ASSERT_EQ(posting.reverse(no), SalePosting::Result::Done);
    EXPECT_EQ(line(no).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(stock("12 Kg Tüp"), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(), 0);
}

TEST_F(SalePostingTest, FrozenOrIncompleteLinesAreNotPosted)
{
    // durum 0 makes both post and remove return Skipped.
    const qint64 frozen = addLine({{QStringLiteral("durum"), QStringLiteral("0")}});
    EXPECT_EQ(posting.post(frozen), SalePosting::Result::Skipped);
    EXPECT_EQ(posting.remove(frozen), SalePosting::Result::Skipped);
    // A null teslim_eden gives NoPaymentPlace and leaves the line waiting and the stock untouched.
    const qint64 noPlace = addLine({{QStringLiteral("teslim_eden"), QString()}});
    EXPECT_EQ(posting.post(noPlace), SalePosting::Result::NoPaymentPlace);
    EXPECT_EQ(line(noPlace).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_EQ(stock("12 Kg Tüp"), 100);
    // An unknown satis_no is Skipped, not an error.
    EXPECT_EQ(posting.post(999), SalePosting::Result::Skipped);
}

TEST_F(SalePostingTest, AFailureInTheMiddleWritesNothing)
{
    const qint64 no =
        addLine({{QStringLiteral("emanet_miktar"), 1}, {QStringLiteral("alinan"), 500}});
    // The last step, the cash row, fails.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gelir_gider BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    // The trigger aborts the gelir_gider insert, so the whole posting must roll back: verildi, the
    // repricing, both stocks, the balance and the emanet rows.
    EXPECT_THROW(posting.post(no), DbError);
    EXPECT_EQ(line(no).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_TRUE(line(no).value(QStringLiteral("tutar")).isNull()); // not even the repricing
    EXPECT_EQ(stock("12 Kg Tüp"), 100);
    EXPECT_EQ(stock("12 Kg Boş Tüp"), 10);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(deposits(), 0);
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // With the trigger dropped the same line posts normally, so the failed attempt left nothing
    // that would make it Skipped.
    EXPECT_EQ(posting.post(no), SalePosting::Result::Done);
}

TEST_F(SalePostingTest, DeletingADeliveredLineUndoesAndLogsIt)
{
    const qint64 no = addLine({{QStringLiteral("emanet_miktar"), 1},
                               {QStringLiteral("alinan"), 550},
                               {QStringLiteral("aciklama"),
                                QStringLiteral("Kapıcıya bırakılacak, zili çalmayın lütfen")}});
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    // remove on a delivered line reverses it before deleting it, so the totals checked below
    // return to their starting values.
    ASSERT_EQ(posting.remove(no), SalePosting::Result::Done);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM satislar")).toInt(), 0);
    EXPECT_EQ(deposits(), 0);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(stock("12 Kg Tüp"), 100);
    EXPECT_EQ(stock("12 Kg Boş Tüp"), 10);
    // The silinenler row keeps the line as it stood after reversal, with verildi H, and its
    // kdv_tutar of 3 × 850 = 2550.
    const auto log =
        rows(QStringLiteral("SELECT g_satis_no, verildi, aciklama, kdv_tutar FROM silinenler"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value(0).toLongLong(), no);
    EXPECT_EQ(log[0].value(1).toString(), QStringLiteral("H"));
    // The description keeps only its first 25 characters.
    EXPECT_EQ(log[0].value(2).toString(),
              QStringLiteral("Kapıcıya bırakılacak, zil")); // cut to fit
    EXPECT_EQ(log[0].value(3).toDouble(), 2550);
}

TEST_F(SalePostingTest, RemoteCopyGoesFirstOrNothingGoes)
{
    // With internet_otomatik 1, remove calls the callback with the satis_no before changing
    // anything locally.
    exec(QStringLiteral("UPDATE admin SET internet_otomatik = 1"));
    const qint64 no = addLine({});
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    // A throwing callback lets its DbError through and the line stays posted with its balance.
    EXPECT_THROW(
        posting.remove(no, [](qint64) { throw DbError(QStringLiteral("Sunucuya bağlanılamadı")); }),
        DbError);
    EXPECT_EQ(line(no).value(QStringLiteral("verildi")).toString(),
              QStringLiteral("E")); // all as before
    EXPECT_EQ(balance(), 2550);
    qint64 removedRemote = 0;
    EXPECT_EQ(posting.remove(no, [&](qint64 n) { removedRemote = n; }), SalePosting::Result::Done);
    EXPECT_EQ(removedRemote, no);
    // With the exchange off the remote is not asked.
    exec(QStringLiteral("UPDATE admin SET internet_otomatik = 0"));
    // other is never posted; remove still returns Done for a waiting line.
    const qint64 other = addLine({});
    removedRemote = 0;
    EXPECT_EQ(posting.remove(other, [&](qint64 n) { removedRemote = n; }),
              SalePosting::Result::Done);
    EXPECT_EQ(removedRemote, 0);
}

TEST_F(SalePostingTest, VehicleReportedDeliveries)
{
    struct Case
    {
        const char *reported;
        const char *cleaned;
        bool number;
    };
    // cleanAmountText turns dots into commas and drops other characters, giving "0" when nothing
    // is left; "1.234,50 TL" becomes "1,234,50", which has two commas.
    const Case amounts[] = {
        {"12.5", "12,5", true}, {"12,5", "12,5", true},  {"1.234,50 TL", "1,234,50", false},
        {"", "0", true},        {"TL 850", "850", true}, {"abc", "0", true},
    };
    for (const Case &c : amounts) {
        SCOPED_TRACE(c.reported);
        EXPECT_EQ(SalePosting::cleanAmountText(QString::fromUtf8(c.reported)),
                  QString::fromUtf8(c.cleaned));
    }

    // A net price of 0 with %10 makes the unit price 850 × 0.9 = 765.
    exec(QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat, fiyat) VALUES "
                        "(7, '12 Kg Tüp', 0, '%10')"));
    const qint64 no = addLine({{QStringLiteral("teslim_eden"), QStringLiteral("Araç 1")}});
    SalePosting::VehicleRow r;
    r.siparisNo = no;
    r.aboneNo = 7;
    r.urun = QStringLiteral("12 Kg Tüp");
    r.miktar = 2;
    r.emanetMiktar = 1;
    r.alinan = QStringLiteral("1.234,50 TL"); // two commas once cleaned: no number
    r.teslimEden = QStringLiteral("Araç 1");
    r.tarih = QDate(2026, 12, 15);
    r.teslimSaati = QStringLiteral("11:05");
    r.aciklama = QStringLiteral(" +");
    r.grup = QStringLiteral("Ev");
    // The amount is checked before anything is written, so the line stays waiting.
    EXPECT_EQ(posting.importVehicleRow(r), SalePosting::Result::BadAmount);
    EXPECT_EQ(line(no).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));

    // Cleans to "1000,5", a single number.
    r.alinan = QStringLiteral("1000.5");
    ASSERT_EQ(posting.importVehicleRow(r), SalePosting::Result::Done);
    const QSqlRecord l = line(no);
    EXPECT_EQ(l.value(QStringLiteral("verildi")).toString(), QStringLiteral("E"));
    EXPECT_EQ(l.value(QStringLiteral("gelis_saati")).toString(), QStringLiteral("11:05"));
    // The reported aciklama " +" is expected to leave the line's aciklama empty.
    EXPECT_EQ(l.value(QStringLiteral("aciklama")).toString(), QString());
    // The shared price rule: a net price of 0 is not set, the percentage applies: 2 × 765.
    EXPECT_EQ(l.value(QStringLiteral("tutar")).toDouble(), 1530);
    // kalan = 1530 − 1000,5 = 529,5, which the balance also takes while the vehicle's cash row
    // gets 1000,5.
    EXPECT_EQ(Money::fromVariant(l.value(QStringLiteral("kalan"))),
              Money::parse(QStringLiteral("529,5")));
    EXPECT_EQ(Money::fromVariant(QVariant(balance())), Money::parse(QStringLiteral("529,5")));
    EXPECT_EQ(cash("Araç 1"), 1000.5);
    // One emanet row for the 2 − 1 = 1 cylinder not returned; the vehicle's stocks go to −2 full
    // and 0 − (2 − 1) = −1 empty.
    EXPECT_EQ(deposits(), 1);
    EXPECT_EQ(
        num(QStringLiteral("SELECT stok_durumu FROM depo_urunler WHERE urun_adi = '12 Kg Tüp'")),
        -2);
    EXPECT_EQ(num(QStringLiteral(
                  "SELECT stok_durumu FROM depo_urunler WHERE urun_adi = '12 Kg Boş Tüp'")),
              -1);
    // Reported again: already delivered, nothing posted twice.
    EXPECT_EQ(posting.importVehicleRow(r), SalePosting::Result::Skipped);
    EXPECT_EQ(cash("Araç 1"), 1000.5);
    r.siparisNo = 4242; // gone
    // A satis_no with no line is Skipped.
    EXPECT_EQ(posting.importVehicleRow(r), SalePosting::Result::Skipped);
}

TEST_F(SalePostingTest, AProductTakenOutOfTheCatalogueStillLeavesTheVehicle)
{
    // The vehicle was loaded with full and empty cylinders, then the product was deleted from
    // the catalogue; its deliveries must still take them off the vehicle.
    exec(QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, stok_durumu) VALUES "
                        "('Araç 1', '12 Kg Tüp', 20), ('Araç 1', '12 Kg Boş Tüp', 4)"));
    // 3 full out and 1 empty back at Araç 1, with the line's emanet naming the empty product.
    const qint64 no = addLine({{QStringLiteral("teslim_eden"), QStringLiteral("Araç 1")},
                               {QStringLiteral("emanet"), QStringLiteral("12 Kg Boş Tüp")},
                               {QStringLiteral("miktar"), 3},
                               {QStringLiteral("emanet_miktar"), 1},
                               {QStringLiteral("kalan"), 0}});
    // After this neither product is in urunler, so posting has to take the empty product from the
    // line itself.
    exec(QStringLiteral("DELETE FROM urunler WHERE urun_adi IN ('12 Kg Tüp', '12 Kg Boş Tüp')"));
    auto onVehicle = [&](const char *product) {
        return num(QStringLiteral("SELECT stok_durumu FROM depo_urunler WHERE hesap_adi = 'Araç 1' "
                                  "AND urun_adi = ?"),
                   {QString::fromUtf8(product)});
    };
    ASSERT_EQ(posting.post(no), SalePosting::Result::Done);
    // 20 − 3 = 17 full and 4 − (3 − 1) = 2 empty.
    EXPECT_EQ(onVehicle("12 Kg Tüp"), 17);
    EXPECT_EQ(onVehicle("12 Kg Boş Tüp"), 2); // three full left, one empty came back
    ASSERT_EQ(posting.reverse(no), SalePosting::Result::Done);
    // Reversal puts both back to 20 and 4.
    EXPECT_EQ(onVehicle("12 Kg Tüp"), 20);
    EXPECT_EQ(onVehicle("12 Kg Boş Tüp"), 4);

    // The vehicle's own report of the same delivery: the line's empty product is used when the
    // catalogue no longer knows it.
    SalePosting::VehicleRow r;
    r.siparisNo = no;
    r.aboneNo = 7;
    r.urun = QStringLiteral("12 Kg Tüp");
    r.miktar = 3;
    r.emanetMiktar = 1;
    r.alinan = QStringLiteral("0");
    r.teslimEden = QStringLiteral("Araç 1");
    r.tarih = QDate(2026, 12, 15);
    // The import of the same delivery gives the same 17 and 2 as the direct posting.
    ASSERT_EQ(posting.importVehicleRow(r), SalePosting::Result::Done);
    EXPECT_EQ(onVehicle("12 Kg Tüp"), 17);
    EXPECT_EQ(onVehicle("12 Kg Boş Tüp"), 2);

    // Collections and reminders carry money only: still no depot row for them.
    for (const char *money : {"Borç Ödeme", "Borç Hatırlatma"}) {
        const qint64 m = addLine({{QStringLiteral("urun"), QString::fromUtf8(money)},
                                  {QStringLiteral("teslim_eden"), QStringLiteral("Araç 1")}});
        ASSERT_EQ(posting.post(m), SalePosting::Result::Done);
        ASSERT_EQ(posting.reverse(m), SalePosting::Result::Done);
    }
    // Only the two rows inserted at the start exist: the money-only lines added none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM depo_urunler")).toInt(), 2);
}

TEST_F(SalePostingTest, AbsurdQuantitiesAndAmountsAreRefusedWithNothingWritten)
{
    // A quantity that reached the table past the entry checks (an older import): 3 000 000 000
    // used to be narrowed to 32 bits and make the stock rise.
    exec(QStringLiteral("UPDATE urunler SET stok_durumu = 5e9 WHERE urun_adi = '12 Kg Tüp'"));
    // The server's 32-bit count column refuses 3e9 itself; 2e9 is as far beyond the limits.
    const double empties = onServer() ? 2e9 : 3e9;
    // Both counts lie far beyond anything postable: post must throw DbError and write nothing.
    const qint64 huge =
        addLine({{QStringLiteral("miktar"), 3e9}, {QStringLiteral("emanet_miktar"), empties}});
    EXPECT_THROW(posting.post(huge), DbError);
    // 5e9 stays 5e9: the full stock neither rises nor falls.
    EXPECT_EQ(stock("12 Kg Tüp"), 5e9);
    EXPECT_EQ(line(huge).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(deposits(), 0);

    // Price × quantity beyond what Money holds: refused, the line keeps its amounts.
    exec(QStringLiteral("UPDATE urunler SET fiyati = 99999999999 WHERE urun_adi = 'Su'"));
    // 99999999999 × 100000 is about 1e16; tutar and kdv_tutar are set to 1 so a refused
    // recalculation can be seen to leave them.
    const qint64 dear = addLine({{QStringLiteral("urun"), QStringLiteral("Su")},
                                 {QStringLiteral("miktar"), 100000},
                                 {QStringLiteral("tutar"), 1},
                                 {QStringLiteral("kdv_tutar"), 1}});
    EXPECT_THROW(posting.recalculate(dear, true), AmountOutOfRange);
    // post reprices too, so it throws the same AmountOutOfRange and delivers nothing.
    EXPECT_THROW(posting.post(dear), AmountOutOfRange);
    EXPECT_EQ(line(dear).value(QStringLiteral("tutar")).toDouble(), 1);
    EXPECT_EQ(line(dear).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    EXPECT_EQ(stock("Su"), 50);

    // A vehicle report with a barcode for a quantity, or an absurd amount, is not imported.
    SalePosting::VehicleRow r;
    r.siparisNo = huge;
    r.aboneNo = 7;
    r.urun = QStringLiteral("12 Kg Tüp");
    r.teslimEden = QStringLiteral("Araç 1");
    r.tarih = QDate(2026, 12, 15);
    const struct
    {
        double miktar, emanet;
        const char *alinan;
    } reports[] = {{1234567890123.0, 1, "0"}, {1, 3e9, "0"}, {1, 1, "123456789012345678"}};
    for (const auto &c : reports) {
        r.miktar = c.miktar;
        r.emanetMiktar = c.emanet;
        r.alinan = QString::fromUtf8(c.alinan);
        EXPECT_EQ(posting.importVehicleRow(r), SalePosting::Result::BadAmount) << c.alinan;
    }
    EXPECT_EQ(line(huge).value(QStringLiteral("verildi")).toString(), QStringLiteral("H"));
    // No depot row and no cash row may exist after the refused imports and posts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM depo_urunler")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(), 0);
}

TEST_F(SalePostingTest, OneTimeDataPatch)
{
    const qint64 no =
        addLine({{QStringLiteral("miktar"), 4}, {QStringLiteral("emanet_miktar"), QVariant()}});
    exec(QStringLiteral("INSERT INTO dolum (urun_adi, sayi) VALUES ('12 Kg Tüp', 30)"));
    posting.runDataPatch(); // a new database is patched already
    EXPECT_TRUE(line(no).value(QStringLiteral("emanet_miktar")).isNull());
    // With yama '1' the patch is due: it copies miktar 4 into the null emanet_miktar, dolum.bos
    // comes out as the sayi 30, and yama becomes '2' so it is not due again.
    exec(QStringLiteral("UPDATE rapor SET yama = '1'"));
    posting.runDataPatch();
    EXPECT_EQ(line(no).value(QStringLiteral("emanet_miktar")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bos FROM dolum")).toInt(), 30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT yama FROM rapor")).toString(), QStringLiteral("2"));
}
