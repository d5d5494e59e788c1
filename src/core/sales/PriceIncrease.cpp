/*
 * Passes a per-unit price increase on to subscribers who still owe money. `read` checks up to
 * three product and amount boxes and turns them into an Increase. `run` lists the indebted
 * subscribers and calls `applyTo` for each one, and `applyTo` writes the difference lines and
 * raises that subscriber's balance under one transaction. PriceIncreaseRun drives `run` either at
 * once on the caller's connection or on a thread with its own connection. It publishes progress
 * and the finished flag through atomics, and its stop flag is honoured between subscribers. The
 * window polls done, total and finished, and reads outcome only after finished turns true.
 */
#include "PriceIncrease.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/OrderState.h"
#include "data/OwnConnection.h"
#include "data/Sql.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zozir {

bool PriceIncrease::Increase::increaseFor(const QString &product, Money *amount) const
{
    bool found = false;
    // Every box is checked without stopping at the first match. With the same product in boxes 0
    // and 2, *amount holds box 2's amount on return. An empty box never matches, not even an empty
    // product name.
    for (int i = 0; i < Choices; ++i) {
        if (!products[i].isEmpty() && products[i] == product) {
            *amount = perUnit[i];
            found = true;
        }
    }
    return found;
}

bool PriceIncrease::read(const std::array<Choice, Choices> &choices, Increase *increase,
                         QString *error)
{
    // Filled in a local copy, so *increase is left untouched whenever false is returned.
    Increase read;
    bool any = false;
    for (int i = 0; i < Choices; ++i) {
        // Compared as stored: lines name their product exactly as the list offers it.
        const QString product = choices[i].product;
        // A box without a product is never used, so whatever it holds cannot stop the run.
        if (product.trimmed().isEmpty())
            continue;
        const QString typed = choices[i].amount.trimmed();
        bool ok = false;
        const Money amount = Money::parse(typed, &ok);
        // The empty text and a lone minus sign fail the box even if Money::parse were to report ok
        // for them.
        if (typed.isEmpty() || typed == QLatin1String("-") || !ok) {
            *error = QStringLiteral("%1 için yapılan zam tutarı bir sayı olmalıdır.").arg(product);
            return false;
        }
        if (!Limits::amountInRange(amount)) {
            *error = Limits::amountMessage();
            return false;
        }
        // The box index is kept, so an unused box stays empty in products and increaseFor passes
        // over it.
        read.products[i] = product;
        read.perUnit[i] = amount;
        any = true;
    }
    // Only boxes with a product count, so three empty boxes end here, whatever their amounts hold.
    if (!any) {
        *error = QStringLiteral("Zam gelen ürünü seçiniz.");
        return false;
    }
    *increase = read;
    return true;
}

QVector<int> PriceIncrease::indebted() const
{
    QVector<int> numbers;
    // Only a positive sonbakiye puts a subscriber on the list. applyTo reads and checks the
    // balance again inside its own transaction.
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("SELECT abone_no FROM abone WHERE sonbakiye > 0 ORDER BY abone_no"));
    while (q.next())
        numbers.push_back(q.value(0).toInt());
    return numbers;
}

int PriceIncrease::applyTo(int aboneNo, const Increase &increase) const
{
    // Every early return below comes before any write. Only the commit at the end keeps the
    // inserts and the balance change.
    Transaction tx(m_db);
    const QSqlRecord who = Sql::row(
        m_db,
        QStringLiteral("SELECT adi, soyadi, grup, sonbakiye, aktif FROM abone WHERE abone_no = ?"),
        {aboneNo});
    // A subscriber who is gone by now gives an empty record, and no lines are written.
    if (who.isEmpty())
        return 0;
    // The balance is read once: the differences added below do not change which deliveries
    // count as unpaid.
    const Money balance = Money::fromVariant(who.value(QStringLiteral("sonbakiye")));
    if (balance <= Money())
        return 0;

    struct Due
    {
        double quantity;
        Money difference;
    };
    QVector<Due> dues;
    {
        // Newest delivered lines come first, with ties on tarih broken by the higher satis_no.
        // This way the balance is matched against the most recent sales.
        QSqlQuery q = Sql::exec(m_db,
                                QStringLiteral("SELECT urun, miktar, kdv_tutar FROM satislar "
                                               "WHERE abone_no = ? AND verildi = ? "
                                               "ORDER BY tarih DESC, satis_no DESC"),
                                {aboneNo, OrderStates::toStored(OrderState::Delivered)});
        Money covered;
        while (q.next()) {
            const QString product = q.value(0).toString();
            // Earlier differences are neither paid for nor increased again.
            if (product == Product)
                continue;
            // Added before the product test, so deliveries of products without an increase still
            // use up the balance.
            covered += Money::fromVariant(q.value(2));
            // Example: a balance of 150 and newest lines of 100 and 80. After the first line
            // covered is 100, which is not above 150, so that line gets a difference. After the
            // second it is 180 and the walk stops. A line that brings covered exactly to the
            // balance still counts.
            if (balance < covered)
                break; // this delivery and every older one count as paid
            Money perUnit;
            if (!increase.increaseFor(product, &perUnit))
                continue;
            const double quantity = q.value(1).toDouble();
            // The DbError leaves applyTo without the commit, and run stores its message and stops.
            if (!Limits::quantityInRange(quantity))
                throw DbError(Limits::quantityMessage());
            // Example: an increase of 2.50 on a quantity of 4 gives a difference of 10.00.
            const Money difference = perUnit.times(quantity);
            // A zero difference changes no balance; a line of it would only pad the reports.
            if (difference.isZero())
                continue;
            dues.push_back({quantity, difference});
        }
    }
    if (dues.isEmpty())
        return 0;

    const QString adi = who.value(QStringLiteral("adi")).toString();
    const QString soyadi = who.value(QStringLiteral("soyadi")).toString();
    const QString grup = who.value(QStringLiteral("grup")).toString();
    // A subscriber in the deleted list keeps his lines out of sight, the new ones too.
    const QString durum = who.value(QStringLiteral("aktif")).toString() == QLatin1String("1")
                              ? QStringLiteral("1")
                              : QStringLiteral("0");
    // One date and one time are shared by all the lines written for this subscriber.
    const QString today = DateText::isoDate(Clock::today());
    const QString now = DateText::timeText(Clock::now().time());
    const QString delivered = OrderStates::toStored(OrderState::Delivered);
    Money total;
    for (const Due &d : dues) {
        // Each difference goes into tutar, kdv_tutar and kalan alike with alinan 0, so the whole
        // amount stays owed. The line is stored as already delivered.
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO satislar (abone_no, durum, adi, soyadi, grup, saati, "
                                 "urun, miktar, tutar, kdv_tutar, kalan, alinan, tarih, verildi) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                  {aboneNo, durum, adi, soyadi, grup, now, Product, d.quantity,
                   d.difference.toVariant(), d.difference.toVariant(), d.difference.toVariant(),
                   today, delivered});
        total += d.difference;
    }
    // The sum is added once, after all the inserts. For example, differences of 10 and 4 raise the
    // balance by 14.
    DataRoutines(m_db).AddToSubscriberBalance(total, aboneNo);
    tx.commit();
    return int(dues.size());
}

PriceIncrease::Outcome PriceIncrease::run(const Increase &increase,
                                          const std::function<void(int, int)> &progress,
                                          const std::atomic<bool> *stop) const
{
    Outcome out;
    QVector<int> numbers;
    try {
        // A failure while listing leaves total, done and lines at zero, with only error set.
        numbers = indebted();
    } catch (const DbError &e) {
        out.error = e.message();
        return out;
    }
    out.total = int(numbers.size());
    if (progress)
        progress(0, out.total);
    for (int aboneNo : numbers) {
        // Checked before each subscriber, so a stop set during applyTo lets that subscriber finish
        // first.
        if (stop && stop->load()) {
            out.stopped = true;
            break;
        }
        try {
            // Only DbError is caught. The failing subscriber is not counted in done, and the ones
            // after it are not tried.
            out.lines += applyTo(aboneNo, increase);
        } catch (const DbError &e) {
            out.error = e.message();
            break;
        }
        ++out.done;
        if (progress)
            progress(out.done, out.total);
    }
    return out;
}

// ---------------------------------------------------------------------------------------

PriceIncreaseRun::PriceIncreaseRun(const QSqlDatabase &db, PriceIncrease::Increase increase)
    : m_increase(std::move(increase)), m_source(db.connectionName())
{
    // Without a separate connection the run happens inside the constructor, so the object is
    // already finished when it is built.
    if (!OwnConnection::possible(db)) {
        run(db);
        return;
    }
    // The thread uses this, and the destructor joins it before the members go away. m_source is
    // the connection name the own connection is opened from.
    m_thread = std::thread([this] {
        // When the own connection cannot be opened, run is never called, so finished is set here
        // with only the error filled in.
        if (!OwnConnection::run(m_source, QStringLiteral("zozir-zam"),
                                [this](const QSqlDatabase &own) { run(own); })) {
            m_outcome.error = QStringLiteral("Zam yansıtmak için veritabanı açılamadı.");
            m_finished.store(true);
        }
    });
}

PriceIncreaseRun::~PriceIncreaseRun()
{
    // Setting the stop flag first lets the thread end after its current subscriber instead of
    // working through the whole list.
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void PriceIncreaseRun::run(const QSqlDatabase &db)
{
    // m_outcome is assigned before m_finished is stored, so a reader that sees finished true also
    // sees the whole outcome.
    m_outcome = PriceIncrease(db).run(
        m_increase,
        [this](int done, int total) {
            m_total.store(total);
            m_done.store(done);
        },
        &m_stop);
    m_finished.store(true);
}

} // namespace zozir
