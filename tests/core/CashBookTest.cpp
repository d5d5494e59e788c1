/*
 * Exercises CashBook over a test database. The fixture seeds four accounts, two main categories
 * and three sub-categories. Helpers insert gelir_gider rows directly, with chosen dates, amounts,
 * currencies and transfer numbers, and read them back through a fresh CashBook built on db(). The
 * tests cover per-currency totals, the order of save checks, protected daily-sales rows and paired
 * transfer legs, the daily refresh from satislar, combined search criteria with sorting, the copy
 * into gelir_gider_rapor, and category and currency lookups. Listings come out with the highest
 * sira_no first, so later inserts appear before earlier ones even on the same date.
 */
#include "cash/CashBook.h"
#include "TestDb.h"
#include "data/DataRoutines.h"
#include "data/OrderState.h"

using namespace zozir;
using namespace zozir::test;

namespace {

// Description that marks a daily-sales row. Rows carrying it are refused by save and remove, and
// the daily refresh recalculates them.
const QString Daily = DataRoutines::DailySalesText;
const QString A = QStringLiteral("Araç 1");
const QString B = QStringLiteral("Dükkan");
const QString Euro = QStringLiteral("Euro Hesap");
const QString Till = QStringLiteral("Kasa");

// Stored text of the delivered state. Sales inserted with it count in the daily refresh; the row
// stored with 'H' does not.
QString delivered()
{
    return OrderStates::toStored(OrderState::Delivered);
}

} // namespace

// Accounts: "Araç 1" delivers and collects, "Dükkan" does not, a euro account and the till.
// The clock stands at 15.12.2026.
class CashBookTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Only A has odeme_yeri 'True', which is why the refresh recalculates A's daily row and
        // leaves B's alone. Euro is the single EUR account.
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri) VALUES "
                            "(?, 'TL', 'True'), (?, 'TL', 'False'), (?, 'EUR', 'False'), "
                            "(?, 'TL', 'False')"),
             {A, B, Euro, Till});
        exec(QStringLiteral(
            "INSERT INTO kategori_ana (sira_no, kategori_adi) VALUES (1, 'Giderler'), "
            "(2, 'Gelirler')"));
        // Kira and Yakıt hang under main category 1 and Tahsilat under 2. This gives the
        // sub-category lookup and the main-plus-sub search something to split.
        exec(QStringLiteral("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES ('Yakıt', 1), "
                            "('Kira', 1), ('Tahsilat', 2)"));
    }

    CashBook book() const { return CashBook(db()); }

    // Writes the same text to tarih and islem_tarihi. An empty transfer number is stored as NULL,
    // so only rows given a real number pair up as legs. The new row's number is read back as
    // MAX(sira_no), which relies on each insert taking the highest number.
    qint64 add(const QString &tarih, const QString &account, const QVariant &gelir,
               const QVariant &gider, const QString &aciklama = {}, const QString &kategori = {},
               const QString &cins = QStringLiteral("TL"), const QString &virman = {},
               const QString &firma = {}, const QString &ana = {})
    {
        exec(QStringLiteral("INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, gelir, "
                            "gider, aciklama, kategori, cins, virmanno, firma_adi, ana_kategori) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {tarih, tarih, account, gelir, gider, aciklama, kategori, cins,
              virman.isEmpty() ? QVariant() : QVariant(virman), firma, ana});
        return scalar(QStringLiteral("SELECT MAX(sira_no) FROM gelir_gider")).toLongLong();
    }
    int count() { return scalar(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(); }
    // Collects sira_no in listing order, so comparisons check the order as well as the membership.
    QList<qint64> ids(const CashBook::Selection &s)
    {
        QList<qint64> out;
        for (const auto &e : book().rows(s, 0, 1000))
            out << e.siraNo;
        return out;
    }
    // A draft that passes every check. Each validation case breaks exactly one field of it.
    // "1.234,50" uses a dot for thousands and a comma for decimals, so it reads as 1234.50.
    CashBook::Draft draft()
    {
        CashBook::Draft d;
        d.tarih = QDate(2026, 12, 15);
        d.hesapAdi = Till;
        d.kategori = QStringLiteral("Kira");
        d.odemeSekli = QStringLiteral("Nakit");
        d.amount = QStringLiteral("1.234,50");
        return d;
    }
};

TEST_F(CashBookTest, TotalsArePerCurrencyAndAnEmptyDayShowsZeroLira)
{
    // A day with no rows still yields one TL line with a 0,00 balance, not an empty list.
    const auto empty = book().totals(CashBook::day(QDate(2026, 12, 14)));
    ASSERT_EQ(empty.currencies.size(), 1);
    EXPECT_EQ(empty.currencies[0].currency, QStringLiteral("TL"));
    EXPECT_EQ(empty.currencies[0].kalan().toDisplay(), QStringLiteral("0,00"));
    EXPECT_EQ(empty.rows, 0);

    // A bare date and a time-stamped row both fall inside the day, and the next day's 999 is left
    // out, so there are 3 rows. The 20.25 expense is stored with an empty currency and still
    // counts as TL: 100 − 20.25 = 79,75. The TL line comes before the EUR line.
    add(QStringLiteral("2026-12-15"), Euro, {}, 100, {}, {}, QStringLiteral("EUR"));
    add(QStringLiteral("2026-12-15 09:10:00"), Till, 100, {});
    add(QStringLiteral("2026-12-15"), Till, {}, QStringLiteral("20.25"), {}, {}, {});
    add(QStringLiteral("2026-12-16"), Till, 999, {});
    const auto t = book().totals(CashBook::day(QDate(2026, 12, 15)));
    EXPECT_EQ(t.rows, 3);
    ASSERT_EQ(t.currencies.size(), 2);
    EXPECT_EQ(t.currencies[0].currency, QStringLiteral("TL")); // a row without a unit is lira
    EXPECT_EQ(t.currencies[0].gelir, Money::lira(100));
    EXPECT_EQ(t.currencies[0].gider.toDisplay(), QStringLiteral("20,25"));
    EXPECT_EQ(t.currencies[0].kalan().toDisplay(), QStringLiteral("79,75"));
    EXPECT_EQ(t.currencies[1].currency, QStringLiteral("EUR"));
    EXPECT_EQ(t.currencies[1].gider, Money::lira(100));
    EXPECT_EQ(t.currencies[1].kalan(), -Money::lira(100));
}

TEST_F(CashBookTest, SaveChecksInOrderAndRefusesBadAmounts)
{
    struct Case
    {
        const char *name;
        std::function<void(CashBook::Draft &)> change;
        CashBook::Check expected;
    };
    // The first case clears both payment type and account yet expects NoPaymentType, so payment
    // type is checked before the account. A 16-digit amount exceeds what the currency holds.
    // Letters and a second comma are both BadAmount.
    const QList<Case> cases = {
        {"no payment type, no account", [](auto &d) { d.odemeSekli.clear(), d.hesapAdi.clear(); },
         CashBook::Check::NoPaymentType},
        {"no account", [](auto &d) { d.hesapAdi.clear(); }, CashBook::Check::NoAccount},
        {"no sub-category", [](auto &d) { d.kategori.clear(); }, CashBook::Check::NoCategory},
        {"no amount", [](auto &d) { d.amount = QStringLiteral("  "); }, CashBook::Check::NoAmount},
        {"letters", [](auto &d) { d.amount = QStringLiteral("on beş"); },
         CashBook::Check::BadAmount},
        {"two commas", [](auto &d) { d.amount = QStringLiteral("1,2,3"); },
         CashBook::Check::BadAmount},
        {"beyond the currency", [](auto &d) { d.amount = QStringLiteral("9999999999999999"); },
         CashBook::Check::BadAmount},
    };
    for (const Case &c : cases) {
        CashBook::Draft d = draft();
        c.change(d);
        // Every case must fail without writing, which the zero count after the loop confirms.
        // Every refusal also has a user message.
        EXPECT_EQ(book().save(d), c.expected) << c.name;
        EXPECT_FALSE(CashBook::message(c.expected).isEmpty()) << c.name;
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(CashBook::message(CashBook::Check::NoCategory),
              QStringLiteral("Lütfen kategori seçiniz"));
}

TEST_F(CashBookTest, SavesNewAndEditedEntriesWithTheAccountsCurrency)
{
    // No main category is needed; the unit comes from the account.
    CashBook::Draft d = draft();
    // The draft names no currency. EUR comes from the Euro account.
    d.hesapAdi = Euro;
    d.aboneNo = 7;
    d.firmaAdi = QStringLiteral("ABC LTD");
    qint64 id = 0;
    ASSERT_EQ(book().save(d, &id), CashBook::Check::Saved);
    CashBook::Entry e = book().entry(id);
    EXPECT_EQ(e.gider.toDisplay(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(e.gelir.isZero());
    EXPECT_EQ(e.cins, QStringLiteral("EUR"));
    EXPECT_EQ(e.islemTarihi, QDate(2026, 12, 15));
    EXPECT_EQ(e.aboneNo, 7);
    EXPECT_EQ(e.firmaAdi, QStringLiteral("ABC LTD"));

    // Edited into an income on the till, dated yesterday: the expense is zeroed.
    d.siraNo = id;
    d.hesapAdi = Till;
    // With income set, the amount goes to gelir and the previous gider is zeroed.
    d.income = true;
    d.amount = QStringLiteral("50");
    d.tarih = QDate(2026, 12, 14);
    // The draft still holds "ABC LTD", yet the saved firm is empty, so a zero subscriber number
    // drops the firm name.
    d.aboneNo = 0;
    ASSERT_EQ(book().save(d), CashBook::Check::Saved);
    e = book().entry(id);
    EXPECT_EQ(e.gelir, Money::lira(50));
    EXPECT_TRUE(e.gider.isZero());
    EXPECT_EQ(e.cins, QStringLiteral("TL"));
    EXPECT_EQ(e.tarih, QDate(2026, 12, 14));
    EXPECT_TRUE(e.firmaAdi.isEmpty());
    EXPECT_EQ(count(), 1);
}

TEST_F(CashBookTest, DailySalesRowsAreProtectedAndTransferLegsGoTogether)
{
    const qint64 daily =
        add(QStringLiteral("2026-12-15"), A, 75, {}, Daily, QStringLiteral("Satış"));
    // Both legs share one transfer number: 100 out of the till and 100 into B.
    const qint64 leg1 =
        add(QStringLiteral("2026-12-15"), Till, {}, 100, {}, QStringLiteral("Virman"),
            QStringLiteral("TL"), QStringLiteral("15122026103000"));
    const qint64 leg2 = add(QStringLiteral("2026-12-15"), B, 100, {}, {}, QStringLiteral("Virman"),
                            QStringLiteral("TL"), QStringLiteral("15122026103000"));
    const qint64 plain = add(QStringLiteral("2026-12-15"), Till, {}, 10);
    const qint64 other = add(QStringLiteral("2026-12-15"), Till, {}, 20);

    CashBook::Draft d = draft();
    // Editing the daily row is refused, and its 75 stays as stored.
    d.siraNo = daily;
    EXPECT_EQ(book().save(d), CashBook::Check::Protected);
    EXPECT_EQ(book().entry(daily).gelir, Money::lira(75));
    EXPECT_EQ(book().remove(daily), CashBook::Removal::Protected);

    // Removing either leg deletes its partner too. An entry that no longer exists comes back with
    // siraNo 0.
    EXPECT_EQ(book().remove(leg2), CashBook::Removal::Removed); // either leg takes both
    EXPECT_EQ(book().entry(leg1).siraNo, 0);
    EXPECT_EQ(book().remove(plain), CashBook::Removal::Removed);
    // A second removal of the same row reports Gone rather than Removed.
    EXPECT_EQ(book().remove(plain), CashBook::Removal::Gone);
    // Only other and daily remain on the day. Both share the date, and other lists first because
    // its sira_no is higher.
    EXPECT_EQ(ids(CashBook::day(QDate(2026, 12, 15))), (QList<qint64>{other, daily}));
}

TEST_F(CashBookTest, RefreshSetsTodaysDailyRowsOfPaymentPlacesOnly)
{
    // For A on the 15th, the two delivered sales give 30 + 45.5. The 1000 sale is not delivered,
    // B's 60 belongs to an account that is not a payment place, and the 7 lies on the previous
    // day.
    exec(QStringLiteral("INSERT INTO satislar (tarih, teslim_eden, verildi, alinan) VALUES "
                        "('2026-12-15 09:00:00', ?, ?, 30), ('2026-12-15 11:00:00', ?, ?, 45.5), "
                        "('2026-12-15 12:00:00', ?, 'H', 1000), ('2026-12-15 12:00:00', ?, ?, 60), "
                        "('2026-12-14 12:00:00', ?, ?, 7)"),
         {A, delivered(), A, delivered(), A, B, delivered(), A, delivered()});
    const qint64 todayA =
        add(QStringLiteral("2026-12-15"), A, 1, {}, Daily, QStringLiteral("Satış"));
    const qint64 todayB =
        add(QStringLiteral("2026-12-15"), B, 3, {}, Daily, QStringLiteral("Satış"));
    const qint64 yesterdayA =
        add(QStringLiteral("2026-12-14"), A, 2, {}, Daily, QStringLiteral("Satış"));
    CashBook cash(db());
    // An empty return means the refresh succeeded.
    EXPECT_TRUE(cash.refreshDailyRows(QDate(2026, 12, 15)).isEmpty());
    // The stored 1 is replaced by 30 + 45.5 = 75,50.
    EXPECT_EQ(cash.entry(todayA).gelir.toDisplay(), QStringLiteral("75,50"));
    EXPECT_EQ(cash.entry(todayB).gelir, Money::lira(3));
    // Refreshing one day leaves other days' daily rows untouched.
    EXPECT_EQ(cash.entry(yesterdayA).gelir, Money::lira(2));
    // Only existing daily rows are updated. An account with sales but no daily row gets none.
    EXPECT_EQ(count(), 3); // no row is created
}

TEST_F(CashBookTest, ARefreshErrorIsReportedOnceAndTheListStillLoads)
{
    add(QStringLiteral("2026-12-15"), A, 1, {}, Daily, QStringLiteral("Satış"));
    exec(QStringLiteral("DROP TABLE satislar"));
    CashBook cash(db());
    // With satislar gone, the first refresh on this object reports the failure. The second call on
    // the same object returns empty, so the error is shown once, and the list still reads its one
    // row.
    EXPECT_EQ(cash.refreshDailyRows(QDate(2026, 12, 15)), CashBook::RefreshFailed);
    EXPECT_TRUE(cash.refreshDailyRows(QDate(2026, 12, 15)).isEmpty());
    EXPECT_EQ(cash.rows(CashBook::day(QDate(2026, 12, 15)), 0, 10).size(), 1);
}

TEST_F(CashBookTest, SearchCriteriaCombine)
{
    const qint64 rent =
        add(QStringLiteral("2026-05-01"), Till, {}, 500, QStringLiteral("Ocak kira ödemesi"),
            QStringLiteral("Kira"), QStringLiteral("TL"), {}, QStringLiteral("ABC LTD"),
            QStringLiteral("Giderler"));
    const qint64 fuel = add(QStringLiteral("2026-05-31 18:00:00"), A, {}, 80,
                            QStringLiteral("Mazot"), QStringLiteral("Yakıt"), QStringLiteral("TL"),
                            {}, QStringLiteral("XAB"), QStringLiteral("Giderler"));
    const qint64 shop =
        add(QStringLiteral("2026-06-01"), B, 40, {}, QStringLiteral("Tahsilat"),
            QStringLiteral("Tahsilat"), QStringLiteral("TL"), {}, {}, QStringLiteral("Gelirler"));
    const qint64 virman = add(QStringLiteral("2026-04-30"), Euro, 10, {}, QStringLiteral("aktarma"),
                              QStringLiteral("Virman"), QStringLiteral("EUR"), QStringLiteral("1"));
    // An account name containing '%' shows whether a typed percent sign matches literally.
    const qint64 pct = add(QStringLiteral("2026-05-15"), QStringLiteral("A%B"), 1, {});

    struct Case
    {
        const char *name;
        CashBook::Criteria c;
        QList<qint64> expected; // newest first
    };
    auto criteria = [](auto change) {
        CashBook::Criteria c;
        change(c);
        return c;
    };
    // With no criteria, the whole book lists by sira_no descending, not by date. Account and firm
    // filters match a case-insensitive prefix, so "AB" finds "ABC LTD" but not "XAB", while the
    // description matches anywhere. SpecialChoice swaps the typed text for the choice list, and an
    // empty list matches nothing. "Yakıt" and "Tahsilat" under "Gid" find only fuel, because
    // Tahsilat sits under Gelirler. The May range keeps the 31st at 18:00 and drops 30 April and 1
    // June. Hiding transfers drops the one Virman row.
    const QList<Case> cases = {
        {"nothing: the whole book", {}, {pct, virman, shop, fuel, rent}},
        {"account prefix", criteria([](auto &c) { c.account = QStringLiteral("Ka"); }), {rent}},
        {"account prefix in any case",
         criteria([](auto &c) { c.account = QStringLiteral("kAS"); }),
         {rent}},
        {"a typed % is a letter",
         criteria([](auto &c) { c.account = QStringLiteral("A%"); }),
         {pct}},
        {"two chosen accounts",
         criteria([](auto &c) {
             c.account = CashBook::SpecialChoice;
             c.accountChoices = {Till, B};
         }),
         {shop, rent}},
        {"an empty choice list finds nothing",
         criteria([](auto &c) { c.mainCategory = CashBook::SpecialChoice; }),
         {}},
        {"description anywhere",
         criteria([](auto &c) { c.description = QStringLiteral("kira"); }),
         {rent}},
        {"firm starts with", criteria([](auto &c) { c.firm = QStringLiteral("AB"); }), {rent}},
        {"main and sub category",
         criteria([](auto &c) {
             c.mainCategory = QStringLiteral("Gid");
             c.subCategory = CashBook::SpecialChoice;
             c.subChoices = {QStringLiteral("Yakıt"), QStringLiteral("Tahsilat")};
         }),
         {fuel}},
        {"May, both ends whole",
         criteria([](auto &c) {
             c.byDate = true;
             c.from = QDate(2026, 5, 1);
             c.to = QDate(2026, 5, 31);
         }),
         {pct, fuel, rent}},
        {"transfers hidden",
         criteria([](auto &c) { c.hideTransfers = true; }),
         {pct, shop, fuel, rent}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(book().search(c.c)), c.expected) << c.name;

    // Sorting keeps the condition; unknown columns keep the order.
    const auto may = std::find_if(cases.begin(), cases.end(), [](const Case &c) {
                         return QLatin1String(c.name).startsWith(QLatin1String("May"));
                     })->c;
    // Ascending by account: "A%B" < "Araç 1" < "Kasa".
    EXPECT_EQ(ids(CashBook::sorted(book().search(may), QStringLiteral("hesap_adi"), false)),
              (QList<qint64>{pct, fuel, rent}));
    // A column name that sorted does not know leaves the search order as it was.
    EXPECT_EQ(ids(CashBook::sorted(book().search(may), QStringLiteral("1; DROP"), false)),
              (QList<qint64>{pct, fuel, rent}));
    // Descending by expense: rent's 500, fuel's 80, then pct, which has no expense.
    EXPECT_EQ(ids(CashBook::sorted(book().search(may), QStringLiteral("gider"), true)),
              (QList<qint64>{rent, fuel, pct}));
}

TEST_F(CashBookTest, PreviewCopiesTheListedRowsTheReportReads)
{
    add(QStringLiteral("2026-12-15"), Till, 100, {}, QStringLiteral("bir"));
    add(QStringLiteral("2026-12-15"), Euro, {}, 5, QStringLiteral("iki"), {},
        QStringLiteral("EUR"));
    add(QStringLiteral("2026-12-14"), Till, 1, {}, QStringLiteral("dün"));
    // A stale row in the report table. It must be gone after writeReport, since only the two rows
    // of the 15th are expected.
    exec(QStringLiteral("INSERT INTO gelir_gider_rapor (sira_no, aciklama) VALUES (99, 'eski')"));
    EXPECT_EQ(book().writeReport(CashBook::day(QDate(2026, 12, 15))), 2);
    QStringList texts;
    for (const QSqlRecord &r : rows(QStringLiteral("SELECT aciklama, cins FROM gelir_gider_rapor "
                                                   "ORDER BY rowid")))
        texts << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
    // The report rows follow the listing order, newest first, and carry each row's currency.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("iki/EUR"), QStringLiteral("bir/TL")}));
}

TEST_F(CashBookTest, SubCategoriesFollowTheMainCategory)
{
    // Sub-categories of Giderler come back sorted. With no main category, or one that does not
    // exist, all three come back. An unknown account's currency falls back to TL.
    EXPECT_EQ(book().subCategories(QStringLiteral("Giderler")),
              (QStringList{QStringLiteral("Kira"), QStringLiteral("Yakıt")}));
    EXPECT_EQ(book().subCategories().size(), 3);
    EXPECT_EQ(book().subCategories(QStringLiteral("Yok")).size(), 3);
    EXPECT_EQ(book().currencyOf(Euro), QStringLiteral("EUR"));
    EXPECT_EQ(book().currencyOf(QStringLiteral("Bilinmeyen")), QStringLiteral("TL"));
}
