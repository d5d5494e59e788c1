// Several seats posting the same lines at once: every balance, stock, deposit and cash row must
// come out as if the operations had run one after the other, whatever the interleaving, and a
// seat killed in the middle of a posting leaves nothing behind.
#include "TestDb.h"
#include "cash/AccountTransfers.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "sales/Deposits.h"
#include "sales/SalePosting.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <csignal>
#include <map>

using namespace zozir;
using namespace zozir::test;

namespace {

// Tube's bos_urun in SetUp names EmptyTube, and expectConsistent moves EmptyTube stock by q - e
// for each delivered Tube line.
const QString Tube = QStringLiteral("12 Kg Tüp");
const QString EmptyTube = QStringLiteral("12 Kg Boş Tüp");
const QString Water = QStringLiteral("Su");
const QString Till = QStringLiteral("Kasa");  // the main depot
const QString Van = QStringLiteral("Araç 1"); // a depot of its own
// Subscribers are numbered 1..5, and makeLines gives line i to subscriber 1 + i % 5.
constexpr int Subscribers = 5;

// Starting stock in the main depot; the van starts with none.
struct Opening
{
    const QString *product;
    double stock;
};
const Opening openings[] = {{&Tube, 10000}, {&EmptyTube, 500}, {&Water, 3000}};

// Subscriber 3, for example, starts at 300 lira.
Money openingBalance(int aboneNo)
{
    return Money::lira(100 * aboneNo);
}

} // namespace

// SetUp builds the products, the two places and the subscribers. makeLines adds waiting lines, and
// startSeat runs SeatsChild processes over them. expectConsistent recomputes every balance, stock,
// deposit, cash and deletion total from the satislar rows as they stand and compares each with the
// database.
class SeveralSeatsTest : public DbTest
{
protected:
    // The seats get lines.first()..lines.last() as their range, and the deletion check walks this
    // list.
    QList<qint64> lines; // in the order made

    void SetUp() override
    {
        DbTest::SetUp();
        // Only the Tube row names an empty product (EmptyTube); the other two rows have an empty
        // bos_urun.
        exec(QStringLiteral(
                 "INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, stok_durumu, "
                 "bos_urun) VALUES (?, 850, 20, 'Adet', ?, ?), (?, 0, 20, 'Adet', ?, ''), "
                 "(?, 20, 1, 'Adet', ?, '')"),
             {Tube, openings[0].stock, EmptyTube, EmptyTube, openings[1].stock, Water,
              openings[2].stock});
        // Till is the main depot (ana_depo 1), so its stock is in urunler; Van's stock is checked
        // in depo_urunler.
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, ana_depo, cins) VALUES (?, 1, 'TL'), "
                            "(?, 0, 'TL')"),
             {Till, Van});
        for (int no = 1; no <= Subscribers; ++no)
            addSubscriber(no, {{QStringLiteral("sonbakiye"), openingBalance(no).toVariant()}});
    }

    // `count` waiting lines spread over the subscribers, products, both places and two days;
    // some leave containers with the subscriber, some take more back than they bring.
    void makeLines(int count)
    {
        // All lines are committed together, so any seat started afterwards sees every one of them.
        Transaction tx(db());
        for (int i = 0; i < count; ++i) {
            const bool tube = i % 3 != 0;
            const int q = 1 + i % 3;
            // Examples: i=0 gives q=1, e=2 (net deposit -1); i=4 gives q=2, e=0; i=5 gives q=3,
            // e=2; i=2 gives q=3, e=3.
            const int e = i % 7 == 0 ? q + 1 : i % 4 == 0 ? 0 : i % 4 == 1 ? q - 1 : q;
            const qint64 id =
                Sql::exec(db(),
                          QStringLiteral(
                              "INSERT INTO satislar (abone_no, tarih, urun, miktar, emanet_miktar, "
                              "teslim_eden, odeme_sekli, durum, grup, alinan, verildi) VALUES "
                              "(?, ?, ?, ?, ?, ?, 'Nakit', '1', 'Ev', ?, 'H')"),
                          {1 + i % Subscribers,
                           i % 2 ? QStringLiteral("2026-12-14") : QStringLiteral("2026-12-15"),
                           tube ? Tube : Water, q, e, (i / 2) % 2 ? Till : Van, (i % 5) * 10})
                    .lastInsertId()
                    .toLongLong();
            lines << id;
        }
        tx.commit();
    }

    // The caller owns the returned process and waits for it; the child gets the database path
    // first and the password through its environment.
    QProcess *startSeat(const QStringList &args)
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOZIR_DB_PASSWORD"), TestBackend::password());
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(ZOZIR_SEATS_CHILD), QStringList{dm.path()} + args);
        return p;
    }

    // Everything the postings change, checked against the lines as they stand.
    void expectConsistent()
    {
        struct Line
        {
            int abone;
            QString day, product, place;
            qint64 q, e;
            Money kalan, alinan;
            bool delivered;
        };
        // Keyed by satis_no, with only the lines still present.
        std::map<qint64, Line> present;
        for (const QSqlRecord &r : rows(QStringLiteral("SELECT satis_no, abone_no, tarih, urun, "
                                                       "miktar, emanet_miktar, teslim_eden, kalan, "
                                                       "alinan, verildi FROM satislar"))) {
            // tarih is cut to its first ten characters to form the day key; verildi "E" counts as
            // delivered.
            present[r.value(0).toLongLong()] = {r.value(1).toInt(),
                                                r.value(2).toString().left(10),
                                                r.value(3).toString(),
                                                r.value(6).toString(),
                                                r.value(4).toLongLong(),
                                                r.value(5).toLongLong(),
                                                Money::fromVariant(r.value(7)),
                                                Money::fromVariant(r.value(8)),
                                                r.value(9).toString() == QLatin1String("E")};
        }

        // Balances: the opening plus what the delivered lines left open.
        QHash<int, Money> balance;
        for (int no = 1; no <= Subscribers; ++no)
            balance[no] = openingBalance(no);
        // Stock: the opening less what left with the delivered lines, per place.
        QHash<QString, double> mainStock, vanStock;
        // Van totals start at zero, so two tubes delivered from the van expect -2 in its depot
        // row.
        for (const Opening &o : openings)
            mainStock[*o.product] = o.stock;
        QHash<QString, Money> cash;      // day|place
        QHash<qint64, qint64> deposited; // line -> containers left with the subscriber
        // Waiting lines change nothing, so they are skipped.
        for (const auto &[no, l] : present) {
            if (!l.delivered)
                continue;
            balance[l.abone] += l.kalan;
            auto &stock = l.place == Till ? mainStock : vanStock;
            stock[l.product] -= double(l.q);
            // Example: q=2, e=0 lowers EmptyTube by 2, and q=1, e=2 raises it by 1.
            if (l.product == Tube)
                stock[EmptyTube] -= double(l.q - l.e);
            // The key is created even when alinan is 0, so that day and place still need a cash
            // row.
            cash[l.day + QLatin1Char('|') + l.place] += l.alinan;
            // Water lines count as well: a delivered water line with q=3, e=2 expects a net
            // deposit of 1.
            deposited[no] = l.q - l.e;
        }
        for (int no = 1; no <= Subscribers; ++no)
            EXPECT_EQ(Money::fromVariant(scalar(
                          QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = ?"), {no})),
                      balance[no])
                << "subscriber " << no;
        for (auto it = mainStock.cbegin(); it != mainStock.cend(); ++it)
            EXPECT_EQ(scalar(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"),
                             {it.key()})
                          .toDouble(),
                      it.value())
                << it.key().toStdString();
        // Each depot row must belong to Van and appear once per product.
        QHash<QString, double> vanRows;
        for (const QSqlRecord &r :
             rows(QStringLiteral("SELECT urun_adi, stok_durumu, hesap_adi FROM depo_urunler"))) {
            EXPECT_EQ(r.value(2).toString(), Van);
            EXPECT_FALSE(vanRows.contains(r.value(0).toString())) << "two depot rows";
            vanRows[r.value(0).toString()] = r.value(1).toDouble();
        }
        // Compared in both directions, using 0 when one side has no entry, so neither a missing
        // row nor a stray row goes unnoticed.
        for (auto it = vanStock.cbegin(); it != vanStock.cend(); ++it)
            EXPECT_EQ(vanRows.value(it.key()), it.value()) << it.key().toStdString();
        for (auto it = vanRows.cbegin(); it != vanRows.cend(); ++it)
            EXPECT_EQ(it.value(), vanStock.value(it.key())) << it.key().toStdString();

        // Deposits: a delivered line's containers once, nothing for a waiting or deleted one.
        QHash<qint64, qint64> movements;
        // durum "0" adds adet and any other value subtracts it; every movement must belong to a
        // line that still exists.
        for (const QSqlRecord &r :
             rows(QStringLiteral("SELECT satis_id, durum, adet FROM emanet"))) {
            const qint64 line = r.value(0).toLongLong();
            EXPECT_TRUE(present.count(line)) << "movement of deleted line " << line;
            movements[line] += r.value(1).toString() == QLatin1String("0")
                                   ? r.value(2).toLongLong()
                                   : -r.value(2).toLongLong();
        }
        // A waiting line expects a net of 0.
        for (const auto &[no, l] : present)
            EXPECT_EQ(movements.value(no), deposited.value(no)) << "line " << no;
        // The summary kept on each subscriber is the one his rows give.
        for (int no = 1; no <= Subscribers; ++no) {
            const QString kept =
                scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = ?"), {no})
                    .toString();
            // The emanet text kept on the subscriber must equal the summary refreshSummary builds
            // from the rows.
            EXPECT_EQ(Deposits(db()).refreshSummary(no), kept) << "subscriber " << no;
        }

        // Cash: one daily row per day and place holding what its delivered lines received.
        QHash<QString, int> cashRows;
        Money income;
        for (const QSqlRecord &r :
             rows(QStringLiteral(
                      "SELECT tarih, hesap_adi, gelir FROM gelir_gider WHERE aciklama = ?"),
                  {QStringLiteral("Günlük Satış Toplamı")})) {
            const QString key =
                r.value(0).toString().left(10) + QLatin1Char('|') + r.value(1).toString();
            // Counted, so that the number of rows per day and place can be checked as well as the
            // amounts.
            ++cashRows[key];
            EXPECT_EQ(Money::fromVariant(r.value(2)), cash.value(key)) << key.toStdString();
            income += Money::fromVariant(r.value(2));
        }
        for (auto it = cashRows.cbegin(); it != cashRows.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        // Every day and place that had a delivered line needs its row, even when its amount is
        // zero.
        for (auto it = cash.cbegin(); it != cash.cend(); ++it)
            EXPECT_TRUE(cashRows.contains(it.key())) << it.key().toStdString();
        // The accounts' running totals followed every change of those rows.
        const AccountTransfers accounts(db());
        // A date after every line, so the two accounts' running totals together must equal all the
        // daily rows' income.
        EXPECT_EQ(accounts.balance(Till, QDate(2030, 1, 1)) +
                      accounts.balance(Van, QDate(2030, 1, 1)),
                  income);

        // Deleted lines: each logged once.
        int deleted = 0;
        for (qint64 no : std::as_const(lines))
            deleted += present.count(no) ? 0 : 1;
        // Both the count and the distinct count must equal the missing lines, so no line is logged
        // twice.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM silinenler")).toInt(), deleted);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(DISTINCT g_satis_no) FROM silinenler")).toInt(),
            deleted);
    }
};

TEST_F(SeveralSeatsTest, TwoSeatsWorkingTheSameLinesLoseNothing)
{
    // Seeds 11 and 29 give the two seats different random sequences over the same 1000 lines for 8
    // seconds.
    makeLines(1000);
    const QString first = QString::number(lines.first());
    const QString last = QString::number(lines.last());
    const QStringList logs = {dir.filePath(QStringLiteral("seat1.log")),
                              dir.filePath(QStringLiteral("seat2.log"))};
    std::unique_ptr<QProcess> seats[] = {
        std::unique_ptr<QProcess>(
            startSeat({logs[0], QStringLiteral("8"), QStringLiteral("11"), first, last})),
        std::unique_ptr<QProcess>(
            startSeat({logs[1], QStringLiteral("8"), QStringLiteral("29"), first, last})),
    };
    for (auto &seat : seats) {
        // The child's stderr is shown on a bad exit; it carries the message of any non-busy
        // DbError.
        ASSERT_TRUE(seat->waitForFinished(120000));
        ASSERT_EQ(seat->exitCode(), 0) << seat->readAllStandardError().toStdString();
    }

    // What the seats say they did agrees with the rows: per line, the postings that went
    // through less the reversals are its state now, and a line is deleted once at most.
    QHash<qint64, int> posted, removed;
    for (const QString &log : logs) {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int done = 0, errors = 0;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QList<QByteArray> w = raw.split(' ');
            // Skips anything that is not three words, such as the empty piece after the final
            // newline.
            if (w.size() != 3)
                continue;
            const qint64 line = w[1].toLongLong();
            // "busy" is accepted, but "error" is not.
            if (w[2] == "error")
                ++errors;
            // Only "done" changed anything: a post adds one, a reverse subtracts one, a remove
            // counts a deletion.
            if (w[2] != "done")
                continue;
            ++done;
            if (w[0] == "post")
                ++posted[line];
            else if (w[0] == "reverse")
                --posted[line];
            else
                ++removed[line];
        }
        EXPECT_EQ(errors, 0) << log.toStdString();
        EXPECT_GT(done, 0) << log.toStdString() << ": the seat did nothing";
    }
    QSet<qint64> present;
    for (const QSqlRecord &r : rows(QStringLiteral("SELECT satis_no, verildi FROM satislar"))) {
        const qint64 no = r.value(0).toLongLong();
        present << no;
        // Net postings must be 1 for a delivered line and 0 for a waiting one.
        EXPECT_EQ(posted.value(no), r.value(1).toString() == QLatin1String("E") ? 1 : 0)
            << "line " << no;
    }
    for (qint64 no : std::as_const(lines)) {
        EXPECT_EQ(removed.value(no), present.contains(no) ? 0 : 1) << "line " << no;
        // A line can never be net posted twice or reversed below zero.
        EXPECT_TRUE(posted.value(no) == 0 || posted.value(no) == 1) << "line " << no;
    }
    expectConsistent();
}

TEST_F(SeveralSeatsTest, ASeatKilledInTheMiddleOfAPostingLeavesNothingAndTheLineFree)
{
    // With HOLD 5, the child commits lines[0..3] and leaves lines[4] written but uncommitted.
    makeLines(10);
    QStringList args = {dir.filePath(QStringLiteral("killed.log")),
                        QStringLiteral("0"),
                        QStringLiteral("0"),
                        QString::number(lines.first()),
                        QString::number(lines.last()),
                        QStringLiteral("5")};
    std::unique_ptr<QProcess> seat(startSeat(args));
    QByteArray said;
    // Polls stdout until a full line arrives or the child exits, for up to a minute.
    ASSERT_TRUE(waitFor(
        [&] {
            seat->waitForReadyRead(50);
            said += seat->readAllStandardOutput();
            return said.contains('\n') || seat->state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(said.trimmed(), QByteArray("held ") + QByteArray::number(lines[4]))
        << seat->readAllStandardError().toStdString();
    ::kill(pid_t(seat->processId()), SIGKILL);
    // Once the process is gone, its uncommitted posting of lines[4] must not survive.
    ASSERT_TRUE(seat->waitForFinished(30000));

    // This seat posts the line the killed one held: it waits for the lock at most, and the
    // line is posted once.
    const SalePosting posting(db());
    // The first post goes through and the second is Skipped, so lines[4] is posted once.
    EXPECT_EQ(posting.post(lines[4]), SalePosting::Result::Done);
    EXPECT_EQ(posting.post(lines[4]), SalePosting::Result::Skipped);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"), {lines[i]})
                .toString(),
            i <= 4 ? QStringLiteral("E") : QStringLiteral("H"))
            << "line " << i;
    expectConsistent();
}

TEST_F(SeveralSeatsTest, ALineAnotherSeatHoldsIsRefusedWithATurkishMessageAndNothingWritten)
{
    makeLines(2);
    Database other;
    QString error;
    ASSERT_TRUE(other.open(dm.path(), &error, TestBackend::password())) << error.toStdString();
    if (onServer()) // the test need not wait the seat's full five seconds
        Sql::exec(other.db(), QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    {
        // Holds the first seat's posting open until the end of this block, which ends without a
        // commit.
        Transaction holding(db());
        ASSERT_EQ(SalePosting(db()).post(lines[0]), SalePosting::Result::Done);
        try {
            // The second connection meets the held row and must throw Busy instead of posting.
            SalePosting(other.db()).post(lines[0]);
            ADD_FAILURE() << "the second seat went through a held line";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Busy);
            if (onServer()) {
                EXPECT_EQ(e.message(), DbError::busyText());
            }
        }
        // Left without a commit: the first seat's posting is undone as well.
    }
    expectConsistent();
    // After the rollback the line is free: the other connection posts it, and a repeat is Skipped.
    EXPECT_EQ(SalePosting(other.db()).post(lines[0]), SalePosting::Result::Done);
    EXPECT_EQ(SalePosting(db()).post(lines[0]), SalePosting::Result::Skipped);
    expectConsistent();
}

TEST_F(SeveralSeatsTest, ADeadlockedTransactionIsRunOnceMoreOnlyWhenItStandsAlone)
{
    const struct
    {
        const char *name;
        DbError::Kind kind;
        bool outer;
        int runs;
        bool rises;
    } cases[] = {
        {"deadlock, alone", DbError::Kind::Deadlock, false, 2, false},
        {"deadlock inside another transaction", DbError::Kind::Deadlock, true, 1, true},
        {"lock wait past the limit", DbError::Kind::Busy, false, 1, true},
        {"any other failure", DbError::Kind::Other, false, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Left open for the whole iteration and dropped without a commit at its end.
        std::optional<Transaction> outer;
        if (c.outer)
            outer.emplace(db());
        int runs = 0;
        bool rose = false;
        try {
            // Throws on the first run only; a second run returns 7.
            const int r = Transaction::retried(db(), [&] {
                if (++runs == 1)
                    throw DbError(QStringLiteral("x"), c.kind);
                return 7;
            });
            EXPECT_EQ(r, 7);
        } catch (const DbError &e) {
            rose = true;
            EXPECT_EQ(e.kind(), c.kind);
        }
        // Only a deadlock outside any other transaction is run a second time; every other case
        // runs once and rethrows the original kind.
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(rose, c.rises);
    }
}
