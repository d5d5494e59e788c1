/*
 * Tests the price increase. For each subscriber with a positive balance, it walks the delivered
 * sales newest first while the balance still covers them. For each line of a chosen product it
 * adds a difference line of quantity times the increase and raises the balance by that amount.
 * PriceIncrease::read turns three product and amount boxes into an Increase or an error message.
 * run and applyTo then write the differences, with progress reports and a stop flag.
 * PriceIncreaseRun runs the same work on its own connection. Tests build rows in abone and
 * satislar and then check those tables directly.
 */
#include "sales/PriceIncrease.h"
#include "TestDb.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

using namespace zozir;
using namespace zozir::test;

namespace {

// Turns UTF-8 literals with Turkish letters into QString.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Product names shared by the choices and the sales lines, which must match exactly.
const QString Tube = QStringLiteral("12 Kg Tüp");
const QString Water = QStringLiteral("19 Lt Su");
const QString Stove = QStringLiteral("Set Üstü Ocak");

class PriceIncreaseTest : public DbTest
{
protected:
    // Starts on a default QSqlDatabase, because db() is only usable after DbTest::SetUp.
    PriceIncrease increase{QSqlDatabase()};

    void SetUp() override
    {
        DbTest::SetUp();
        // Replaced once the test database is open.
        increase = PriceIncrease(db());
    }
    // aktif "0" puts the subscriber in the deleted list. The balance goes into sonbakiye.
    void subscriber(int no, double balance, const char *aktif = "1")
    {
        addSubscriber(no, {{QStringLiteral("adi"), u("AYŞE")},
                           {QStringLiteral("soyadi"), u("KAYA")},
                           {QStringLiteral("grup"), QStringLiteral("Ev")},
                           {QStringLiteral("aktif"), QString::fromLatin1(aktif)},
                           {QStringLiteral("sonbakiye"), balance}});
    }
    // A line of the subscriber: day as "yyyy-MM-dd"; delivered unless told.
    void line(int no, const QString &day, const QString &product, double quantity, double total,
              const char *state = "E")
    {
        // The total goes into kdv_tutar, which the balance is measured against. verildi is "E" for
        // delivered and "H" for not delivered.
        exec(QStringLiteral("INSERT INTO satislar (abone_no, durum, tarih, urun, miktar, "
                            "kdv_tutar, verildi) VALUES (?, '1', ?, ?, ?, ?, ?)"),
             {no, day, product, quantity, total, QString::fromLatin1(state)});
    }
    // A failed read fails the test with its message but still returns the Increase.
    PriceIncrease::Increase read(std::array<PriceIncrease::Choice, 3> choices)
    {
        PriceIncrease::Increase inc;
        QString error;
        EXPECT_TRUE(PriceIncrease::read(choices, &inc, &error)) << error.toStdString();
        return inc;
    }
    double balance(int no)
    {
        return scalar(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = ?"), {no})
            .toDouble();
    }
    // Difference lines in the order they were inserted, including any a case inserted itself.
    QList<QSqlRecord> differences(int no)
    {
        return rows(QStringLiteral("SELECT * FROM satislar WHERE abone_no = ? AND urun = ? "
                                   "ORDER BY satis_no"),
                    {no, PriceIncrease::Product});
    }
};

// Balance 100, newest first: 40 of the tube, 50 of water, 30 of the tube. The first gets the
// difference, the second is passed over, the third is covered no more.
TEST_F(PriceIncreaseTest, WalksFromNewestWhileBalanceCovers)
{
    // Balance 100, walked newest first. 12-12 is skipped as undelivered. The 12-10 tube line (40)
    // is covered and leaves 60. Water (50) leaves 10. The 12-01 tube line (30) is no longer
    // covered.
    subscriber(7, 100);
    line(7, QStringLiteral("2026-12-01"), Tube, 1, 30);
    line(7, QStringLiteral("2026-12-05"), Water, 1, 50);
    line(7, QStringLiteral("2026-12-10"), Tube, 2, 40);
    line(7, QStringLiteral("2026-12-12"), Tube, 9, 20, "H"); // not delivered: not walked

    // Only the first box is filled: the tube at 12,5, that is 12.5.
    const auto outcome = increase.run(read({{{Tube, QStringLiteral("12,5")}, {}, {}}}));
    EXPECT_EQ(outcome.total, 1);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.lines, 1);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.error.isEmpty());

    const auto added = differences(7);
    ASSERT_EQ(added.size(), 1);
    const QSqlRecord &r = added.first();
    // Quantity 2 at 12.5 gives the difference of 25.
    EXPECT_EQ(r.value("miktar").toDouble(), 2);
    EXPECT_EQ(r.value("tutar").toDouble(), 25);
    EXPECT_EQ(r.value("kdv_tutar").toDouble(), 25);
    // tutar, kdv_tutar and kalan all hold the difference and alinan is 0, so the line stands
    // unpaid.
    EXPECT_EQ(r.value("kalan").toDouble(), 25);
    EXPECT_EQ(r.value("alinan").toDouble(), 0);
    EXPECT_EQ(r.value("verildi").toString(), QStringLiteral("E"));
    EXPECT_EQ(r.value("tarih").toString(), QStringLiteral("2026-12-15"));
    // Name, surname and group are copied from the subscriber row.
    EXPECT_EQ(r.value("adi").toString(), u("AYŞE"));
    EXPECT_EQ(r.value("soyadi").toString(), u("KAYA"));
    EXPECT_EQ(r.value("grup").toString(), QStringLiteral("Ev"));
    EXPECT_EQ(r.value("durum").toString(), QStringLiteral("1"));
    // 100 + 25.
    EXPECT_EQ(balance(7), 125);
}

TEST_F(PriceIncreaseTest, WhichDeliveriesAreIncreased)
{
    struct Case
    {
        const char *name;
        double balance;
        std::vector<std::tuple<const char *, QString, double, double>> lines; // day, product,
                                                                              // qty, total
        std::array<PriceIncrease::Choice, 3> choices;
        std::vector<double> expected; // differences written, oldest line first
    };
    const QString one = QStringLiteral("10");
    // The third-box case: balance 1000. Tube 400 adds 0.0001 and leaves 600. Water 200 adds 4*2.5
    // = 10 and leaves 400. Stove 300 adds -7. The same-day case: balance 50, and the later-entered
    // line (quantity 2, total 40) gets 20, leaving 10, which cannot cover the other 40.
    const Case cases[] = {
        {"newest alone beyond the balance", 50, {{"2026-12-10", Tube, 1, 60}}, {{{Tube, one}}}, {}},
        {"balance exactly covers", 60, {{"2026-12-10", Tube, 1, 60}}, {{{Tube, one}}}, {10}},
        {"only earlier differences",
         500,
         {{"2026-12-01", PriceIncrease::Product, 1, 10},
          {"2026-12-02", PriceIncrease::Product, 1, 10}},
         {{{Tube, one}}},
         {}},
        // Earlier differences neither use up the balance nor stop the walk.
        {"differences do not count",
         60,
         {{"2026-12-01", Tube, 1, 60}, {"2026-12-05", PriceIncrease::Product, 1, 50}},
         {{{Tube, one}}},
         {10}},
        // The same product in two boxes: the later box wins.
        {"later box wins",
         100,
         {{"2026-12-10", Tube, 3, 30}},
         {{{Tube, QStringLiteral("1")}, {Water, QStringLiteral("2")}, {Tube, QStringLiteral("4")}}},
         {12}},
        // A line without a product is not matched by a box left without one.
        {"empty choice matches nothing",
         100,
         {{"2026-12-10", QString(), 1, 10}},
         {{{Tube, one}, {QString(), QStringLiteral("5")}}},
         {}},
        {"second and third boxes",
         1000,
         {{"2026-12-01", Stove, 1, 300},
          {"2026-12-02", Water, 4, 200},
          {"2026-12-03", Tube, 1, 400}},
         {{{Tube, QStringLiteral("0,0001")},
           {Water, QStringLiteral("2,5")},
           {Stove, QStringLiteral("-7")}}},
         {-7, 10, 0.0001}},
        // Same day: the line entered last counts as the newer one.
        {"same day newest entered first",
         50,
         {{"2026-12-10", Tube, 1, 40}, {"2026-12-10", Tube, 2, 40}},
         {{{Tube, one}}},
         {20}},
        {"zero increase writes nothing",
         100,
         {{"2026-12-10", Tube, 1, 10}},
         {{{Tube, QStringLiteral("0")}}},
         {}},
    };
    int no = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        subscriber(no, c.balance);
        for (const auto &[day, product, qty, total] : c.lines)
            line(no, QString::fromLatin1(day), product, qty, total);
        // read also checks that the choices parse, through the fixture's expectation.
        PriceIncrease::Increase inc = read(c.choices);
        // applyTo returns how many difference lines it wrote for this one subscriber.
        const int written = increase.applyTo(no, inc);
        const auto added = differences(no);
        // Difference lines the case put in itself, which come before any new ones.
        const int before = int(std::count_if(c.lines.begin(), c.lines.end(), [](const auto &l) {
            return std::get<1>(l) == PriceIncrease::Product;
        }));
        ASSERT_EQ(written, int(c.expected.size()));
        ASSERT_EQ(added.size(), before + int(c.expected.size()));
        double sum = 0;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The walk goes newest first, so the newest delivery gets the first new line.
            EXPECT_DOUBLE_EQ(added[before + int(i)].value("kdv_tutar").toDouble(),
                             c.expected[c.expected.size() - 1 - i]);
            sum += c.expected[i];
        }
        // The balance rises by the sum of every difference written, e.g. 1000 + 3.0001 in the
        // three-box case.
        EXPECT_DOUBLE_EQ(balance(no), c.balance + sum);
        ++no;
    }
}

TEST_F(PriceIncreaseTest, OnlyIndebtedSubscribersAndTwiceMeansTwice)
{
    subscriber(1, 100);
    subscriber(2, 0);
    subscriber(3, -50);
    subscriber(4, 100, "0"); // in the deleted list: his debt still stands
    for (int no : {1, 2, 3, 4})
        line(no, QStringLiteral("2026-12-10"), Tube, 1, 40);
    const auto inc = read({{{Tube, QStringLiteral("5")}}});
    // Only positive balances are listed, in number order, and inactive subscriber 4 is included.
    EXPECT_EQ(increase.indebted(), (QVector<int>{1, 4}));

    auto outcome = increase.run(inc);
    EXPECT_EQ(outcome.total, 2);
    EXPECT_EQ(outcome.lines, 2);
    EXPECT_EQ(balance(1), 105);
    EXPECT_EQ(balance(2), 0);
    EXPECT_EQ(balance(3), -50);
    // His difference line carries durum "0", matching his aktif value, where an active
    // subscriber's gets "1".
    EXPECT_EQ(differences(4).first().value("durum").toString(), QStringLiteral("0"));

    // A second run adds the difference again: the earlier one does not stand in its way.
    outcome = increase.run(inc);
    EXPECT_EQ(outcome.lines, 2);
    EXPECT_EQ(differences(1).size(), 2);
    // Two runs of 5 each on a balance of 100.
    EXPECT_EQ(balance(1), 110);
}

TEST_F(PriceIncreaseTest, UnreadableAmountRefusesToStart)
{
    struct Case
    {
        const char *product;
        const char *amount;
        const char *message;
    };
    // Empty, a lone or trailing minus, blank, a word and two commas all give the same "must be a
    // number" message. A billion is over the limit and gets its own message.
    const Case cases[] = {
        {"12 Kg Tüp", "", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "-", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "  ", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "on", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "1,2,3", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "5-", "12 Kg Tüp için yapılan zam tutarı bir sayı olmalıdır."},
        {"12 Kg Tüp", "1000000000", "Tutar en fazla 999.999.999,99 TL olabilir."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        PriceIncrease::Increase inc;
        QString error;
        // A good second box does not let a bad first one through.
        EXPECT_FALSE(PriceIncrease::read(
            {{{u(c.product), u(c.amount)}, {Water, QStringLiteral("3")}, {}}}, &inc, &error));
        EXPECT_EQ(error, u(c.message));
    }
    // Nothing chosen at all.
    PriceIncrease::Increase inc;
    QString error;
    // No product in any box gives the "choose the product" message, even when an amount is typed.
    EXPECT_FALSE(PriceIncrease::read({{{QString(), QStringLiteral("5")}, {}, {}}}, &inc, &error));
    EXPECT_EQ(error, u("Zam gelen ürünü seçiniz."));
    // A box without a product is never read.
    EXPECT_TRUE(PriceIncrease::read(
        {{{Tube, QStringLiteral("5")}, {QString(), QStringLiteral("-")}}}, &inc, &error));
}

// A stop asked for while a subscriber is processed takes effect before the next one.
TEST_F(PriceIncreaseTest, StopBetweenSubscribers)
{
    // Two lines of 40 each fit in 100, so a subscriber who is processed gets two differences of 5.
    for (int no : {1, 2, 3}) {
        subscriber(no, 100);
        line(no, QStringLiteral("2026-12-09"), Tube, 1, 40);
        line(no, QStringLiteral("2026-12-10"), Tube, 1, 40);
    }
    std::atomic<bool> stop{false};
    QList<std::pair<int, int>> seen;
    const auto outcome = increase.run(
        read({{{Tube, QStringLiteral("5")}}}),
        [&](int done, int total) {
            seen.push_back({done, total});
            if (done == 1)
                stop.store(true);
        },
        &stop);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.lines, 2);
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{0, 3}, {1, 3}}));
    // 100 + 2*5.
    EXPECT_EQ(balance(1), 110);
    EXPECT_EQ(differences(1).size(), 2);
    EXPECT_EQ(balance(2), 100);
    EXPECT_TRUE(differences(2).isEmpty());
}

// A failure while a subscriber's lines are written leaves nothing of him, keeps the
// subscribers done before and stops the run with the message.
TEST_F(PriceIncreaseTest, FailureLeavesNoSubscriberHalfDone)
{
    for (int no : {1, 2, 3}) {
        subscriber(no, 100);
        // Only subscriber 2's older line has quantity 7, so only the difference line for it trips
        // the trigger.
        line(no, QStringLiteral("2026-12-09"), Tube, no == 2 ? 7 : 1, 40);
        line(no, QStringLiteral("2026-12-10"), Tube, 1, 40);
    }
    // The trigger aborts just that insert. Subscriber 2's newer line is written first and must be
    // rolled back with it.
    exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON satislar "
                        "WHEN NEW.urun = 'Zam Farkı' AND NEW.miktar = 7 "
                        "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    const auto outcome = increase.run(read({{{Tube, QStringLiteral("5")}}}));
    EXPECT_FALSE(outcome.error.isEmpty());
    // Subscriber 3 is never reached, so the run stops at the failure.
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(balance(1), 110);
    EXPECT_EQ(balance(2), 100);
    EXPECT_TRUE(differences(2).isEmpty());
    EXPECT_EQ(balance(3), 100);
}

// The window's run on its own connection: it finishes with the same rows, and one stopped at
// once (the window closed) leaves every subscriber whole or untouched.
TEST_F(PriceIncreaseTest, RunOnItsOwnConnection)
{
    // Forty subscribers, so the run can be cut off part-way.
    for (int no = 1; no <= 40; ++no) {
        subscriber(no, 100);
        line(no, QStringLiteral("2026-12-09"), Tube, 1, 40);
        line(no, QStringLiteral("2026-12-10"), Tube, 1, 40);
    }
    const auto inc = read({{{Tube, QStringLiteral("5")}}});
    {
        // Destroyed at the end of this block, right after starting: the stop at once.
        PriceIncreaseRun run(db(), inc);
    }
    for (int no = 1; no <= 40; ++no) {
        SCOPED_TRACE(no);
        const auto added = differences(no).size();
        // Each subscriber has either both differences or none, never one.
        EXPECT_TRUE(added == 0 || added == 2);
        // 5 per difference line.
        EXPECT_EQ(balance(no), 100 + 5 * added);
    }
    // Clears the differences and resets balances so the second run starts from the same state.
    exec(QStringLiteral("DELETE FROM satislar WHERE urun = ?"), {PriceIncrease::Product});
    exec(QStringLiteral("UPDATE abone SET sonbakiye = 100"));

    PriceIncreaseRun run(db(), inc);
    // Polls every 5 ms for up to a minute for the run on its own connection to finish.
    QDeadlineTimer wait(60000);
    while (!run.finished() && !wait.hasExpired())
        QThread::msleep(5);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.outcome().done, 40);
    // Forty subscribers with two lines each.
    EXPECT_EQ(run.outcome().lines, 80);
    EXPECT_EQ(run.done(), 40);
    EXPECT_EQ(run.total(), 40);
    EXPECT_EQ(balance(40), 110);
}

} // namespace
