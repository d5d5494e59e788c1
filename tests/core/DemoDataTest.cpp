/*
 * Exercises DemoData::create on fresh test databases. A small set holds only subscribers. A full
 * year must reach a minimum count in every table, be spread over months, products, places and
 * groups, keep its stock non-negative, and match the cash book's daily sales rows. The same
 * options must yield the same year twice.
 */
#include "demo/DemoData.h"
#include "TestDb.h"
#include "data/OrderState.h"
#include "sales/Collections.h"

namespace zozir::test {

class DemoDataTest : public DbTest
{
protected:
    // Options shared by the year tests: 100 subscribers, 16 orders for the current day and a full
    // year of history.
    static DemoData::Options year()
    {
        DemoData::Options o;
        o.subscribers = 100;
        o.ordersToday = 16;
        o.year = true;
        return o;
    }
    int count(const QString &sql, const QVariantList &binds = {})
    {
        return scalar(sql, binds).toInt();
    }
};

// The abone_no > 0 filter counts positive subscriber numbers only, so 20 means exactly the
// subscribers requested.
TEST_F(DemoDataTest, SmallSetHasNoHistory)
{
    DemoData::Options o;
    o.subscribers = 20;
    DemoData::create(db(), o);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM abone WHERE abone_no > 0")), 20);
    // The table name is streamed on failure, so the table that holds rows is named.
    for (const char *table :
         {"satislar", "emanet", "gelir_gider", "dolum", "cek_senet", "sikayet_abone", "giden_sms"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
            << table;
}

TEST_F(DemoDataTest, YearFillsEveryTableTheWindowsAndReportsRead)
{
    DemoData::create(db(), year());
    // Each pair is a query and the least count it must reach. The 'H' rows must exist both before
    // 2026-12-15 and from 2026-12-16 on, and reminders from 2026-12-15 on.
    const std::pair<const char *, int> atLeast[] = {
        {"SELECT COUNT(*) FROM satislar WHERE verildi = 'E'", 500},
        {"SELECT COUNT(*) FROM satislar WHERE verildi = 'H' AND tarih < '2026-12-15'", 1},
        {"SELECT COUNT(*) FROM satislar WHERE verildi = 'H' AND tarih >= '2026-12-16'", 1},
        {"SELECT COUNT(*) FROM satislar WHERE verildi = 'S'", 1},
        {"SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Ödeme'", 10},
        {"SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Hatırlatma' AND tarih >= '2026-12-15'",
         1},
        {"SELECT COUNT(*) FROM satislar WHERE odeme_sekli = 'Veresiye' AND verildi = 'E'", 10},
        {"SELECT COUNT(DISTINCT zaman) FROM arayanlar", 300},
        {"SELECT COUNT(*) FROM emanet WHERE durum = '0'", 5},
        {"SELECT COUNT(*) FROM emanet WHERE durum = '1'", 1},
        {"SELECT COUNT(*) FROM gelir_gider WHERE gider > 0", 100},
        {"SELECT COUNT(*) FROM gelir_gider_rapor", 100},
        {"SELECT COUNT(*) FROM dolum", 12},
        {"SELECT COUNT(*) FROM depo_aktarim", 52},
        {"SELECT COUNT(*) FROM cek_senet", 10},
        {"SELECT COUNT(*) FROM sikayet_abone", 10},
        {"SELECT COUNT(*) FROM giden_sms", 10},
        {"SELECT COUNT(*) FROM mesajlar", 1},
        // Charts by month, by product, by place and by group have more than one of each.
        {"SELECT COUNT(DISTINCT substr(tarih, 1, 7)) FROM satislar WHERE verildi = 'E'", 12},
        {"SELECT COUNT(DISTINCT substr(tarih, 1, 7)) FROM gelir_gider WHERE gider > 0", 12},
        {"SELECT COUNT(DISTINCT substr(tarih, 1, 7)) FROM dolum", 12},
        {"SELECT COUNT(DISTINCT urun) FROM satislar WHERE verildi = 'E'", 4},
        {"SELECT COUNT(DISTINCT teslim_eden) FROM satislar WHERE verildi = 'E'", 3},
        {"SELECT COUNT(DISTINCT grup) FROM satislar WHERE verildi = 'E'", 3},
        // Some subscribers stopped buying long ago.
        {"SELECT COUNT(*) FROM abone a WHERE a.abone_no > 0 AND a.aktif = '1' AND NOT EXISTS "
         "(SELECT 1 FROM satislar s WHERE s.abone_no = a.abone_no AND s.tarih >= '2026-10-01')",
         1},
    };
    for (const auto &[sql, least] : atLeast)
        EXPECT_GE(count(QString::fromUtf8(sql)), least) << sql;
    // No stock ran out through the year: the loads follow what was sold.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM urunler WHERE stok_durumu < 0")), 0);
    // depo_urunler holds stock per place, so place stock must stay non-negative as well as main
    // stock.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM depo_urunler WHERE stok_durumu < 0")), 0);
    // Nothing dated after today but the orders taken ahead and the reminders.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE tarih >= '2026-12-16' "
                                   "AND verildi <> 'H'")),
              0);
}

TEST_F(DemoDataTest, YearIsPostedLikeTheDesk)
{
    // After the year is generated, the query sums delivered lines' alinan by day (the first ten
    // characters of tarih) and by place. It left-joins the 'Satış' cash rows grouped the same way,
    // counts a missing cash row as 0 and keeps only gaps above one cent. For example, 120 received
    // with no cash row is a gap of 120.
    DemoData::create(db(), year());
    // The cash book's daily sales rows hold what the delivered lines received, day by day and
    // place by place, as the postings wrote them.
    const auto mismatched = rows(QStringLiteral(
        "SELECT s.d, s.p, s.received, g.income FROM (SELECT substr(tarih, 1, 10) AS d, "
        "teslim_eden AS p, ROUND(SUM(alinan), 2) AS received FROM satislar WHERE verildi = 'E' "
        "GROUP BY d, p) s LEFT JOIN (SELECT substr(tarih, 1, 10) AS d, hesap_adi AS p, "
        "ROUND(SUM(gelir), 2) AS income FROM gelir_gider WHERE kategori = 'Satış' GROUP BY d, p) "
        "g ON g.d = s.d AND g.p = s.p WHERE ABS(COALESCE(g.income, 0) - s.received) > "
        "0.01"));
    // The streamed text names the first mismatch's day and place; gtest evaluates it only when the
    // expectation fails, so first() is never called on an empty list.
    EXPECT_TRUE(mismatched.isEmpty()) << mismatched.first().value(0).toString().toStdString() << " "
                                      << mismatched.first().value(1).toString().toStdString();
    // Every delivered order line has its price and its delivery time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE verildi = 'E' AND urun "
                                   "NOT IN (?, ?) AND (COALESCE(tutar, 0) <= 0 OR "
                                   "COALESCE(gelis_saati, '') = '')"),
                    {Collections::PaymentProduct, Collections::ReminderProduct}),
              0);
    // A subscriber's deposit summary is rebuilt from his movements.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM abone WHERE emanet <> ''")), 0);
}

TEST_F(DemoDataTest, SameSeedSameYear)
{
    // The digest joins five figures into one string: row count, total amount, the sum of
    // subscriber number times sale number, the summed final balances, and the caller count. The
    // product sum is sensitive to which subscriber owns each sale.
    const QString digest = QStringLiteral(
        "SELECT COUNT(*) || '/' || ROUND(SUM(tutar), 2) || '/' || SUM(abone_no * satis_no) || "
        "'/' || (SELECT ROUND(SUM(sonbakiye), 2) FROM abone) || '/' || (SELECT COUNT(*) FROM "
        "arayanlar) FROM satislar");
    DemoData::create(db(), year());
    const QString first = scalar(digest).toString();

    // A second database file is opened through the same backend and password, so the second
    // generation starts apart from the first.
    Database again;
    QString error;
    ASSERT_TRUE(again.open(backend.create(dir, QStringLiteral("ikinci.db")), &error,
                           TestBackend::password()))
        << error.toStdString();
    // Equal digests from two separate databases show that the same options produce the same year.
    DemoData::create(again.db(), year());
    EXPECT_EQ(Sql::scalar(again.db(), digest).toString(), first);
}

} // namespace zozir::test
