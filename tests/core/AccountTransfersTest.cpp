/*
 * Checks AccountTransfers against the test database. A transfer between two accounts of one
 * currency writes an outgoing and an incoming gelir_gider row under one virmanno taken from the
 * clock. A refused request writes nothing and reports why. balances, balance and balanceText count
 * the rows dated up to a given day, and the last test compares them with plain sums of the rows
 * after many kinds of writes.
 */
#include "cash/AccountTransfers.h"
#include "TestDb.h"
#include "data/DbError.h"

using namespace zozir;
using namespace zozir::test;

// Four accounts in three currencies, entered out of name order; the clock stands at
// 15.12.2026 10:30.
class AccountTransfersTest : public DbTest
{
protected:
    // Runs after the base set-up and empties hesaplar first, so these five accounts are the only
    // ones in every test.
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("DELETE FROM hesaplar"));
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins) VALUES ('Kasa', 'TL'), "
                            "('Döviz', 'EUR'), ('Çek Hesabı', 'TL'), ('Banka', 'TL'), "
                            "('Dolar', 'USD')"));
    }
    // A fresh object on each call, so anything that carries over between calls, such as numbers
    // already taken, has to live in the database.
    AccountTransfers transfers() const { return AccountTransfers(db()); }
    // Writes one book row straight into gelir_gider, without going through AccountTransfers.
    void cash(const QString &day, const QString &account, double gelir, double gider)
    {
        exec(QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, gelir, gider) VALUES "
                            "(?, ?, ?, ?)"),
             {day, account, gelir, gider});
    }
    Money balance(const QString &account) const
    {
        return transfers().balance(account, Clock::today());
    }
    int cashRows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")).toInt(); }
    // Every request is dated 14.12.2026, a day before the clock, so a row's tarih (the request's
    // day) can be told apart from its islem_tarihi (today).
    AccountTransfers::Request request(const QString &from, const QString &to, const QString &amount)
    {
        return {from, to, amount, QDate(2026, 12, 14)};
    }
};

// Kasa holds 1000 and sends "1.250,50", which parses as 1250.5, so Kasa ends at 1000 − 1250.5 =
// −250.5 and the transfer is not refused for going past the balance. The number is the clock as
// day, month, year, hour, minute and second, so 15.12.2026 10:30:00 gives 15122026103000.
TEST_F(AccountTransfersTest, TransferWritesBothLegsUnderOneNumber)
{
    cash(QStringLiteral("2026-12-01"), QStringLiteral("Kasa"), 1000, 0);
    QString why;
    const QString number = transfers().transfer(
        request(QStringLiteral("Kasa"), QStringLiteral("Banka"), QStringLiteral("1.250,50")), &why);
    EXPECT_EQ(number, QStringLiteral("15122026103000")) << why.toStdString();

    // In insertion order the outgoing leg comes first, and each leg's description names the other
    // account.
    const auto legs = rows(QStringLiteral(
        "SELECT tarih, hesap_adi, gider, gelir, cins, kategori, aciklama, islem_tarihi, virmanno "
        "FROM gelir_gider WHERE virmanno IS NOT NULL ORDER BY sira_no"));
    ASSERT_EQ(legs.size(), 2);
    const QStringList expected[] = {
        {"2026-12-14", "Kasa", "1250.5", "", "TL", "Virman", "Banka hesabına aktarma", "2026-12-15",
         number},
        {"2026-12-14", "Banka", "", "1250.5", "TL", "Virman", "Kasa hesabından gelen", "2026-12-15",
         number},
    };
    for (int leg = 0; leg < 2; ++leg)
        for (int c = 0; c < 9; ++c)
            // A NULL reads as "" (the server's driver hands it over as a typed 0).
            EXPECT_EQ(legs[leg].isNull(c) ? QString() : legs[leg].value(c).toString(),
                      expected[leg][c])
                << "leg " << leg + 1 << " column " << c;

    EXPECT_EQ(balance(QStringLiteral("Kasa")), Money::parse(QStringLiteral("-250,5")));
    EXPECT_EQ(balance(QStringLiteral("Banka")), Money::parse(QStringLiteral("1250,5")));
    EXPECT_EQ(transfers().balanceText(QStringLiteral("Banka"), Clock::today()),
              QStringLiteral("1250,5 TL"));
}

// With the clock fixed, both transfers fall in the same second, so the second one takes the next
// free second, 10:30:01.
TEST_F(AccountTransfersTest, NumbersStayUniqueWithinOneSecond)
{
    const auto r = request(QStringLiteral("Kasa"), QStringLiteral("Banka"), QStringLiteral("10"));
    const QString first = transfers().transfer(r);
    const QString second = transfers().transfer(r);
    EXPECT_EQ(first, QStringLiteral("15122026103000"));
    EXPECT_EQ(second, QStringLiteral("15122026103001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT virmanno) FROM gelir_gider")).toInt(),
              2);
    // A number taken by an older transfer is passed over as well.
    exec(QStringLiteral("INSERT INTO gelir_gider (hesap_adi, virmanno) VALUES ('Kasa', "
                        "'15122026103002')"));
    // 103002 is already used by the row inserted above, so the transfer skips to 103003.
    EXPECT_EQ(transfers().transfer(r), QStringLiteral("15122026103003"));
    // Later seconds take their own time again.
    Clock::setFixed(now.addSecs(60));
    EXPECT_EQ(transfers().transfer(r), QStringLiteral("15122026103100"));
}

TEST_F(AccountTransfersTest, RefusedRequestsWriteNothing)
{
    struct Case
    {
        const char *from, *to, *amount, *message;
    };
    // The currencies differ (even between two foreign ones), the amount is zero, negative or
    // unparsable, the first account is empty, or the second is not in hesaplar. Each case must
    // give an empty number and its own message.
    const Case cases[] = {
        {"Kasa", "Döviz", "100", "Farklı para birimindeki hesaplar arasında aktarma yapılamaz."},
        {"Dolar", "Döviz", "100", "Farklı para birimindeki hesaplar arasında aktarma yapılamaz."},
        {"Kasa", "Banka", "0", "Aktarılacak tutar sıfırdan büyük olmalıdır."},
        {"Kasa", "Banka", "-5", "Aktarılacak tutar sıfırdan büyük olmalıdır."},
        {"Kasa", "Banka", "", "Lütfen geçerli bir tutar giriniz."},
        {"Kasa", "Banka", "on lira", "Lütfen geçerli bir tutar giriniz."},
        {"Kasa", "Banka", "1,2,3", "Lütfen geçerli bir tutar giriniz."},
        {"", "Banka", "100", "Lütfen aktarılacak ilk hesabı seçiniz."},
        {"Kasa", "Yok Böyle", "100", "Lütfen aktarılacak hesabı seçiniz."},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_TRUE(transfers()
                        .transfer(request(QString::fromUtf8(c.from), QString::fromUtf8(c.to),
                                          QString::fromUtf8(c.amount)),
                                  &why)
                        .isEmpty())
            << c.from << " → " << c.to << " " << c.amount;
        EXPECT_EQ(why, QString::fromUtf8(c.message)) << c.from << " → " << c.to << " " << c.amount;
    }
    EXPECT_EQ(cashRows(), 0);
}

TEST_F(AccountTransfersTest, SameAccountTwiceCancelsOut)
{
    cash(QStringLiteral("2026-12-01"), QStringLiteral("Kasa"), 300, 0);
    EXPECT_FALSE(transfers()
                     .transfer(request(QStringLiteral("Kasa"), QStringLiteral("Kasa"),
                                       QStringLiteral("100")))
                     .isEmpty());
    // One cash row plus both legs makes three rows, and the legs cancel, so Kasa stays at 300.
    EXPECT_EQ(cashRows(), 3);
    EXPECT_EQ(balance(QStringLiteral("Kasa")), Money::lira(300));
}

TEST_F(AccountTransfersTest, FailedSecondLegLeavesNothing)
{
    // The trigger aborts only rows with an income. The outgoing leg has gelir NULL and goes in,
    // and then the incoming leg fails.
    exec(QStringLiteral("CREATE TRIGGER no_income BEFORE INSERT ON gelir_gider WHEN NEW.gelir "
                        "IS NOT NULL BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(transfers().transfer(request(QStringLiteral("Kasa"), QStringLiteral("Banka"),
                                              QStringLiteral("100"))),
                 DbError);
    // No row remains, so the outgoing leg already written was undone along with the failure, and
    // the two legs are written together or not at all.
    EXPECT_EQ(cashRows(), 0);
}

TEST_F(AccountTransfersTest, BalancesCountUpToTodayWithTotalsPerCurrency)
{
    cash(QStringLiteral("2026-12-01"), QStringLiteral("Kasa"), 1200, 200);
    // 18:45 today, though later than the clock's 10:30, still counts, while the row dated the 16th
    // does not.
    cash(QStringLiteral("2026-12-15 18:45:00"), QStringLiteral("Kasa"), 0, 0.25); // today
    cash(QStringLiteral("2026-12-16"), QStringLiteral("Kasa"), 5000, 0);          // tomorrow
    cash(QStringLiteral("2026-11-02"), QStringLiteral("Banka"), 500, 0);
    cash(QStringLiteral("2026-11-02"), QStringLiteral("Döviz"), 200, 0);
    cash(QStringLiteral("2026-11-02"), QStringLiteral("Eski Hesap"), 999, 0); // no account

    const auto b = transfers().balances(Clock::today());
    QStringList names, cells;
    for (const auto &a : b.accounts) {
        names << a.account;
        cells << AccountTransfers::balanceCell(a);
    }
    // The list is sorted by name in Turkish order (Ç after B, ö after o), not in the order the
    // accounts were entered, and an account without rows shows 0 with its currency.
    EXPECT_EQ(names, (QStringList{"Banka", "Çek Hesabı", "Dolar", "Döviz", "Kasa"}));
    EXPECT_EQ(cells, (QStringList{"500 TL", "0 TL", "0 USD", "200 EUR", "999,75 TL"}));
    // Banka 500, plus Çek Hesabı 0, plus Kasa at 1200 − 200 − 0.25 = 999.75, gives 1499.75; the
    // 999 under Eski Hesap, which is not in hesaplar, is left out.
    EXPECT_EQ(b.tl, Money::parse(QStringLiteral("1499,75")));
    EXPECT_EQ(b.eur, Money::lira(200));
    EXPECT_EQ(b.usd, Money());
    // The single account's balance agrees with the list.
    EXPECT_EQ(balance(QStringLiteral("Kasa")), Money::parse(QStringLiteral("999,75")));
}

// The balances come from running totals that triggers keep; after every way a row can be
// written, renamed or removed they must agree with the rows themselves summed up to today.
TEST_F(AccountTransfersTest, BalancesFollowEveryWriteToTheBook)
{
    // Dates compare as text, so '2026-12-15 23:59:59' counts and '2026-12-16' does not. An undated
    // row fails the comparison and counts for nothing.
    const QString upToToday = QStringLiteral("tarih < '2026-12-16'");
    // A plain sum over the rows themselves, where COALESCE gives 0 for an account that has no
    // rows.
    auto naive = [&](const QString &account) {
        return Money::fromVariant(scalar(QStringLiteral("SELECT COALESCE(SUM(gelir), 0) - "
                                                        "COALESCE(SUM(gider), 0) FROM "
                                                        "gelir_gider WHERE hesap_adi = ? AND ") +
                                             upToToday,
                                         {account}));
    };
    struct Step
    {
        const char *what;
        const char *sql;
    };
    // The steps build on one another: inserts with NULL and four-decimal amounts, then a changed
    // amount, account and date, a row without an account that is named later, and finally deletes.
    const Step steps[] = {
        {"rows, one with four decimals, one tomorrow, one undated",
         "INSERT INTO gelir_gider (tarih, hesap_adi, gelir, gider) VALUES "
         "('2026-12-01', 'Kasa', 100.1234, NULL), ('2026-12-15 23:59:59', 'Kasa', NULL, 0.5), "
         "('2026-12-16', 'Kasa', 900, 0), (NULL, 'Kasa', 50, 0), ('2026-11-30', 'Banka', 10, 3)"},
        {"an amount corrected", "UPDATE gelir_gider SET gelir = 120 WHERE gelir = 100.1234"},
        {"a row moved to another account",
         "UPDATE gelir_gider SET hesap_adi = 'Banka' WHERE gider = 0.5"},
        {"a row moved into the future", "UPDATE gelir_gider SET tarih = '2027-01-01' WHERE gelir "
                                        "= 10"},
        {"a row without an account", "INSERT INTO gelir_gider (tarih, gelir) VALUES "
                                     "('2026-12-01', 5)"},
        {"the account name given later", "UPDATE gelir_gider SET hesap_adi = 'Döviz' WHERE "
                                         "hesap_adi IS NULL"},
        {"rows deleted", "DELETE FROM gelir_gider WHERE hesap_adi = 'Banka'"},
        {"every row deleted", "DELETE FROM gelir_gider"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        exec(QString::fromUtf8(step.sql));
        const auto b = transfers().balances(Clock::today());
        for (const auto &a : b.accounts) {
            // For each listed account, both the list and the single-account query must match the
            // plain sum.
            EXPECT_EQ(a.balance, naive(a.account)) << a.account.toStdString();
            EXPECT_EQ(balance(a.account), a.balance) << a.account.toStdString();
        }
    }
    // A failed posting takes its change of the totals back with it.
    cash(QStringLiteral("2026-12-01"), QStringLiteral("Kasa"), 30, 0);
    {
        // The transaction ends without a commit, and a Kasa balance of only 30 shows that the 70
        // row and its change to the totals were both undone.
        Transaction tx(db());
        cash(QStringLiteral("2026-12-02"), QStringLiteral("Kasa"), 70, 0);
    }
    EXPECT_EQ(balance(QStringLiteral("Kasa")), Money::lira(30));
}
