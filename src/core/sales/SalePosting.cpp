/*
 * Turns order lines in satislar into their balance, stock, deposit and daily-cash effects, and
 * undoes them again. post, reverse and remove first read the line without a lock to learn whether
 * it could be acted on. Then, inside Transaction::retried, they re-read it under a lock and report
 * Changed when it no longer qualifies. The Inside helpers do the writes within the caller's
 * transaction: postInside reprices through recalculateInside before posting, and removeOnce calls
 * reverseInside before logging and deleting. importVehicleRow posts a delivery a vehicle reported,
 * and runDataPatch is a one-time update guarded by a flag in rapor.
 */
#include "SalePosting.h"

#include "Collections.h"
#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace zozir {

namespace {

QSqlRecord lineOf(const QSqlDatabase &db, qint64 satisNo)
{
    // Read without a lock. It is used for the check before the lock and to re-read a line after
    // this transaction has changed it.
    return Sql::row(db, QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {satisNo});
}

// The line as the transaction that acts on it reads it: locked on the server until the end,
// so a second seat acting on the same line waits and then reads what the first one left.
QSqlRecord lockedLine(const QSqlDatabase &db, qint64 satisNo)
{
    return Sql::lockedRow(db, QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"),
                          {satisNo});
}

// Counts are whole and 64-bit all the way: a stored quantity is never narrowed.
qint64 asCount(const QVariant &v)
{
    const double d = v.toDouble();
    if (!Limits::quantityInRange(d))
        throw DbError(Limits::quantityMessage());
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and 2.4 gives 2. The
    // range check comes first, so out-of-range values throw rather than being rounded.
    return std::llround(d);
}

// A line is acted on only when it has a subscriber and that subscriber is not in the deleted list.
bool workable(const QSqlRecord &line)
{
    // A null abone_no or a durum of "0" rules the line out. Any other durum, the empty one
    // included, passes.
    return !line.isEmpty() && !line.value(QStringLiteral("abone_no")).isNull() &&
           line.value(QStringLiteral("durum")).toString() != QLatin1String("0");
}

// Collections, reminders and price-difference lines carry money only: no depot holds them.
bool movesStock(const QString &product)
{
    return !product.isEmpty() && product != Collections::PaymentProduct &&
           product != Collections::ReminderProduct && product != QLatin1String("Zam Farkı");
}

// A special net price counts only when it is a positive amount; older rows and imports leave
// an empty text or 0 where none was set.
bool netPriceSet(const QVariant &stored)
{
    // NULL, "" and blank text give false without parsing. A stored "0" parses to zero and also
    // gives false. Any nonzero amount gives true.
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return false;
    return !Money::fromVariant(stored).isZero();
}

QDate dayOf(const QSqlRecord &line)
{
    return DateText::dateOf(line.value(QStringLiteral("tarih")));
}

} // namespace

void SalePosting::recalculate(qint64 satisNo, bool fillReceived) const
{
    Transaction tx(m_db);
    recalculateInside(satisNo, fillReceived);
    tx.commit();
}

void SalePosting::recalculateInside(qint64 satisNo, bool fillReceived) const
{
    // A missing line is left alone without any error.
    const QSqlRecord line = lineOf(m_db, satisNo);
    if (line.isEmpty())
        return;
    const QString product = line.value(QStringLiteral("urun")).toString();
    const int aboneNo = line.value(QStringLiteral("abone_no")).toInt();
    const Money discount = Money::fromVariant(line.value(QStringLiteral("el_iskontosu")));

    QSqlQuery p = Sql::exec(
        m_db,
        QStringLiteral("SELECT fiyati, birim, bos_urun, kdv_orani FROM urunler WHERE urun_adi = ?"),
        {product});
    const bool known = p.next();
    const QSqlRecord item = known ? p.record() : QSqlRecord();
    // Frees this result set before the further queries on the same connection.
    p.finish();

    QVariantMap set;
    // Starts from the stored kdv_tutar, so for a product not in urunler the total stays as stored
    // and no price fields are set.
    Money total = Money::fromVariant(line.value(QStringLiteral("kdv_tutar")));
    if (known) {
        const Money listPrice = Money::fromVariant(item.value(QStringLiteral("fiyati")));
        Money unit;
        QSqlQuery own = Sql::exec(
            m_db,
            QStringLiteral(
                "SELECT net_fiyat, fiyat FROM urun_iskonto WHERE abone_no = ? AND urun_adi = ?"),
            {aboneNo, product});
        // Order of precedence: the subscriber's net price, then the list price less his own
        // discount, and only with no urun_iskonto row the list price less the group's discount.
        if (own.next()) {
            // The subscriber's own terms: a set net price wins; else the list price less his
            // own discount.
            unit = netPriceSet(own.value(0))
                       ? Money::fromVariant(own.value(0))
                       : DataRoutines::applyDiscount(listPrice, own.value(1).toString());
            own.finish();
        } else {
            own.finish();
            const QString group =
                Sql::scalar(
                    m_db,
                    QStringLiteral("SELECT fiyat FROM iskonto WHERE urun_adi = ? AND grup_adi = ?"),
                    {product, line.value(QStringLiteral("grup"))})
                    .toString();
            unit = DataRoutines::applyDiscount(listPrice, group);
        }
        const double quantity = line.value(QStringLiteral("miktar")).toDouble();
        if (!Limits::quantityInRange(quantity))
            throw DbError(Limits::quantityMessage());
        const Money amount = unit.times(quantity);
        // Example: a unit of 12.00 times 3 gives tutar 36.00. Less an el_iskontosu of 1.00,
        // kdv_tutar becomes 35.00.
        total = amount - discount;
        set[QStringLiteral("birim")] = item.value(QStringLiteral("birim"));
        set[QStringLiteral("birim_fiyati")] = unit.toVariant();
        set[QStringLiteral("emanet")] = item.value(QStringLiteral("bos_urun"));
        set[QStringLiteral("tutar")] = amount.toVariant();
        set[QStringLiteral("kdv_orani")] = item.value(QStringLiteral("kdv_orani"));
        set[QStringLiteral("kdv_tutar")] = total.toVariant();
    }
    Money received = Money::fromVariant(line.value(QStringLiteral("alinan")));
    // Only with fillReceived and the first admin row's alinan flag on does received follow the
    // total. Otherwise the stored alinan is kept.
    if (fillReceived && Flags::on(Sql::scalar(
                            m_db, QStringLiteral("SELECT alinan FROM admin ORDER BY id LIMIT 1"))))
        received = total;
    // Applied after the fill step, so a credit line always owes its whole total: a total of 35
    // gives alinan 0 and kalan 35.
    if (PaymentKinds::fromStored(line.value(QStringLiteral("odeme_sekli"))) == PaymentKind::Credit)
        received = Money();
    set[QStringLiteral("alinan")] = received.toVariant();
    set[QStringLiteral("kalan")] = (total - received).toVariant();

    // One UPDATE is built from the keys set holds: only alinan and kalan for an unknown product.
    // All column names come from the literals above.
    QStringList assignments;
    QVariantList values;
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        assignments << QStringLiteral("`%1` = ?").arg(it.key());
        values << it.value();
    }
    values << satisNo;
    Sql::exec(m_db,
              QStringLiteral("UPDATE satislar SET %1 WHERE satis_no = ?")
                  .arg(assignments.join(QStringLiteral(", "))),
              values);
}

bool SalePosting::postable(const QSqlRecord &line)
{
    // An unreadable verildi compares unequal to Delivered, so such a line counts as postable.
    return workable(line) &&
           OrderStates::fromStored(line.value(QStringLiteral("verildi"))) != OrderState::Delivered;
}

bool SalePosting::reversible(const QSqlRecord &line)
{
    // An unreadable verildi counts as reversible. reverseInside then only sets it to waiting.
    return workable(line) &&
           OrderStates::fromStored(line.value(QStringLiteral("verildi"))) != OrderState::Waiting;
}

SalePosting::Result SalePosting::post(qint64 satisNo) const
{
    // Read before waiting for the line: a line that could be posted then and no more once
    // the lock is had was changed by another seat meanwhile.
    const bool wasPostable = postable(lineOf(m_db, satisNo));
    // The lambda can run a second time after a deadlock, so each attempt opens its own transaction
    // and takes the lock again.
    return Transaction::retried(m_db, [&] {
        Transaction tx(m_db);
        QSqlRecord line = lockedLine(m_db, satisNo);
        if (!postable(line))
            return wasPostable ? Result::Changed : Result::Skipped;
        const Result r = postInside(line);
        // Only Done commits. NoPaymentPlace returns before postInside writes anything.
        if (r == Result::Done)
            tx.commit();
        return r;
    });
}

SalePosting::Result SalePosting::postInside(QSqlRecord line) const
{
    const qint64 satisNo = line.value(QStringLiteral("satis_no")).toLongLong();
    const QString place = line.value(QStringLiteral("teslim_eden")).toString();
    // Checked before repricing, so a line without teslim_eden writes nothing at all.
    if (place.isEmpty())
        return Result::NoPaymentPlace;
    // The price is the one valid on the day of delivery.
    recalculateInside(satisNo, false);
    // Re-read so the amounts below are the ones recalculateInside just stored, not those of the
    // locked copy.
    line = lineOf(m_db, satisNo);

    const DataRoutines routines(m_db);
    const int aboneNo = line.value(QStringLiteral("abone_no")).toInt();
    const QString product = line.value(QStringLiteral("urun")).toString();
    const QString empty = line.value(QStringLiteral("emanet")).toString();
    const qint64 q = asCount(line.value(QStringLiteral("miktar")));
    const qint64 e = asCount(line.value(QStringLiteral("emanet_miktar")));
    const QDate day = dayOf(line);
    // Example: 5 full delivered and 3 empties back gives q - e = 2. Two deposits of the empty
    // product, or of the product itself when none is set, are recorded with "0". 3 full and 5 back
    // records 2 with "1". Equal counts only refresh the summary.
    if (q != e)
        routines.RecordDeposit(aboneNo, empty.isEmpty() ? product : empty, std::abs(q - e),
                               q > e ? QStringLiteral("0") : QStringLiteral("1"), satisNo, day);
    else
        routines.RefreshDepositSummary(aboneNo);
    // A product taken out of the catalogue may still be on a vehicle: the vehicle's stock moves
    // all the same (the main depot holds only catalogue products).
    if (movesStock(product)) {
        // With more empties returned than delivered, q - e is negative.
        if (!empty.isEmpty())
            routines.DecreaseStock(empty, q - e, place); // the empties that stayed with him
        routines.DecreaseStock(product, q, place);
    }
    // The stored kalan raises the balance, so a credit line adds its whole total.
    routines.AddToSubscriberBalance(Money::fromVariant(line.value(QStringLiteral("kalan"))),
                                    aboneNo);
    // Marks the line delivered with the current time as gelis_saati and web as '2', the same web
    // value reverseInside writes.
    Sql::exec(m_db,
              QStringLiteral(
                  "UPDATE satislar SET verildi = ?, gelis_saati = ?, web = '2' WHERE satis_no = ?"),
              {OrderStates::toStored(OrderState::Delivered),
               DateText::timeText(Clock::now().time()), satisNo});
    // The received amount goes to the cash row of the payment place for the line's own date.
    routines.PostDailySalesIncome(Money::fromVariant(line.value(QStringLiteral("alinan"))), place,
                                  day);
    return Result::Done;
}

SalePosting::Result SalePosting::reverse(qint64 satisNo) const
{
    const bool wasReversible = reversible(lineOf(m_db, satisNo));
    return Transaction::retried(m_db, [&] {
        Transaction tx(m_db);
        const QSqlRecord line = lockedLine(m_db, satisNo);
        if (!reversible(line))
            return wasReversible ? Result::Changed : Result::Skipped;
        const Result r = reverseInside(line);
        // Commits whatever reverseInside returned. Its Skipped path writes nothing.
        tx.commit();
        return r;
    });
}

SalePosting::Result SalePosting::reverseInside(const QSqlRecord &line) const
{
    const qint64 satisNo = line.value(QStringLiteral("satis_no")).toLongLong();
    const std::optional<OrderState> state =
        OrderStates::fromStored(line.value(QStringLiteral("verildi")));
    // For remove, a waiting line returns Skipped here, and removeOnce goes on to delete it with
    // nothing to undo.
    if (!workable(line) || state == OrderState::Waiting)
        return Result::Skipped;
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET verildi = ?, web = '2' WHERE satis_no = ?"),
              {OrderStates::toStored(OrderState::Waiting), satisNo});
    // Only a delivered line had posted effects. Any other state ends after the status change.
    if (state != OrderState::Delivered)
        return Result::Done; // announced only: nothing was posted

    // Undone with the line's own values: a delivered line cannot have been edited since.
    const DataRoutines routines(m_db);
    const int aboneNo = line.value(QStringLiteral("abone_no")).toInt();
    const QString product = line.value(QStringLiteral("urun")).toString();
    const QString empty = line.value(QStringLiteral("emanet")).toString();
    const QString place = line.value(QStringLiteral("teslim_eden")).toString();
    const qint64 q = asCount(line.value(QStringLiteral("miktar")));
    const qint64 e = asCount(line.value(QStringLiteral("emanet_miktar")));
    const QDate day = dayOf(line);
    // The directions are swapped from postInside: 5 full and 3 empties back records 2 with "1"
    // here, where posting recorded "0".
    if (q != e)
        routines.RecordDeposit(aboneNo, empty.isEmpty() ? product : empty, std::abs(q - e),
                               q > e ? QStringLiteral("1") : QStringLiteral("0"), satisNo, day);
    else
        routines.RefreshDepositSummary(aboneNo);
    if (movesStock(product)) {
        // The signs mirror postInside: e - q and -q put back what q - e and q took out.
        if (!empty.isEmpty())
            routines.DecreaseStock(empty, e - q, place);
        routines.DecreaseStock(product, -q, place);
    }
    // A negated kalan takes back exactly what posting added to the balance.
    routines.AddToSubscriberBalance(-Money::fromVariant(line.value(QStringLiteral("kalan"))),
                                    aboneNo);
    // The day's cash row gives the money back; a missing row is not created.
    routines.TakeFromDailySalesIncome(Money::fromVariant(line.value(QStringLiteral("alinan"))),
                                      place, day);
    return Result::Done;
}

SalePosting::Result SalePosting::remove(qint64 satisNo, const RemoteRemoval &remote) const
{
    const bool wasWorkable = workable(lineOf(m_db, satisNo));
    // wasWorkable is taken once, outside the retries, so every attempt compares against the state
    // before any waiting.
    return Transaction::retried(m_db, [&] { return removeOnce(satisNo, wasWorkable, remote); });
}

SalePosting::Result SalePosting::removeOnce(qint64 satisNo, bool wasWorkable,
                                            const RemoteRemoval &remote) const
{
    Transaction tx(m_db);
    const QSqlRecord before = lockedLine(m_db, satisNo);
    if (!workable(before))
        return wasWorkable ? Result::Changed : Result::Skipped;
    // Its result is not looked at: a waiting line gets Skipped there and is still logged and
    // deleted below.
    reverseInside(before);
    // Re-read so that silinenler receives the line as reverseInside left it.
    const QSqlRecord line = lineOf(m_db, satisNo);
    // The line's deposit rows go away, and the summary is rebuilt without them.
    Sql::exec(m_db, QStringLiteral("DELETE FROM emanet WHERE satis_id = ?"), {satisNo});
    const int aboneNo = line.value(QStringLiteral("abone_no")).toInt();
    DataRoutines(m_db).RefreshDepositSummary(aboneNo);
    // The log's narrower text columns take what fits.
    auto cut = [&](const char *column, int size) {
        return line.value(QLatin1String(column)).toString().left(size);
    };
    Sql::exec(
        m_db,
        QStringLiteral(
            "INSERT INTO silinenler (abone_no, tarih, urun, miktar, tutar, alinan, iskonto, "
            "kdv_orani, "
            "kdv_tutar, aciklama, teslim_eden, verildi, emanet, emanet_miktar, el_iskontosu, "
            "birim, "
            "birim_fiyati, fatura_no, irsaliye_no, kalan, adi, soyadi, grup, saati, g_satis_no) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {line.value(QStringLiteral("abone_no")),
         line.value(QStringLiteral("tarih")),
         cut("urun", 30),
         line.value(QStringLiteral("miktar")),
         line.value(QStringLiteral("tutar")),
         line.value(QStringLiteral("alinan")),
         line.value(QStringLiteral("iskonto")),
         line.value(QStringLiteral("kdv_orani")),
         line.value(QStringLiteral("kdv_tutar")),
         cut("aciklama", 25),
         cut("teslim_eden", 25),
         line.value(QStringLiteral("verildi")),
         cut("emanet", 50),
         line.value(QStringLiteral("emanet_miktar")),
         line.value(QStringLiteral("el_iskontosu")),
         cut("birim", 15),
         line.value(QStringLiteral("birim_fiyati")),
         cut("fatura_no", 10),
         cut("irsaliye_no", 15),
         line.value(QStringLiteral("kalan")),
         cut("adi", 20),
         cut("soyadi", 30),
         cut("grup", 20),
         cut("saati", 5),
         satisNo});
    // Called only when a callback was given and the first admin row's internet_otomatik is on. It
    // runs after all other writes and before the delete.
    if (remote &&
        Flags::boolean(Sql::scalar(
            m_db, QStringLiteral("SELECT internet_otomatik FROM admin ORDER BY id LIMIT 1"))))
        remote(satisNo); // throws to keep the line when the vehicle server cannot be reached
    Sql::exec(m_db, QStringLiteral("DELETE FROM satislar WHERE satis_no = ?"), {satisNo});
    tx.commit();
    return Result::Done;
}

QString SalePosting::cleanAmountText(const QString &reported)
{
    QString out;
    for (QChar c : reported) {
        // Only ASCII digits are kept, so other digit forms and every other character drop out.
        if (c.isDigit() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            out += QLatin1Char(',');
    }
    // Example: " 1.250,5 TL" gives "1,250,5", and "abc" gives "0".
    return out.isEmpty() ? QStringLiteral("0") : out;
}

SalePosting::Result SalePosting::importVehicleRow(const VehicleRow &row) const
{
    // A received amount that is no number, or amounts and counts beyond what a dealer meets,
    // stop the row before anything is written.
    const QString amountText = cleanAmountText(row.alinan);
    bool ok = false;
    // More than one separator leaves ok false, so "1,250,5" is BadAmount while "12,5" goes on to
    // Money::parse.
    const Money received =
        amountText.count(QLatin1Char(',')) > 1 ? Money() : Money::parse(amountText, &ok);
    // Checked before the transaction opens, so a bad row writes nothing.
    if (!ok || !Limits::amountInRange(received) || !Limits::quantityInRange(row.miktar) ||
        !Limits::quantityInRange(row.emanetMiktar))
        return Result::BadAmount;

    Transaction tx(m_db);
    const QSqlRecord line = lockedLine(m_db, row.siparisNo);
    // A missing or delivered line gives Skipped. Any other state, announced included, is posted.
    if (line.isEmpty() ||
        OrderStates::fromStored(line.value(QStringLiteral("verildi"))) == OrderState::Delivered)
        return Result::Skipped; // nothing is posted twice
    const DataRoutines routines(m_db);
    // Priced afresh for the subscriber, not from the line's stored unit. Example: a unit of 10
    // times 3 is 30, and with 20 received the remainder of 10 goes to kalan and to the balance.
    const Money unit = routines.SubscriberUnitPrice(row.urun, row.aboneNo, row.grup);
    const Money amount = unit.times(row.miktar);
    const Money remainder = amount - received;
    // A note of exactly " +" is stored as empty.
    const QString note = row.aciklama == QLatin1String(" +") ? QString() : row.aciklama;
    const qint64 empties = std::llround(row.emanetMiktar);
    Sql::exec(
        m_db,
        QStringLiteral("UPDATE satislar SET gelis_saati = ?, verildi = ?, aciklama = ?, tutar = "
                       "?, kdv_tutar = ?, "
                       "alinan = ?, kalan = ?, miktar = ?, emanet_miktar = ? WHERE satis_no = ?"),
        {row.teslimSaati, OrderStates::toStored(OrderState::Delivered), note, amount.toVariant(),
         amount.toVariant(), received.toVariant(), remainder.toVariant(), row.miktar, empties,
         row.siparisNo});
    routines.AddToSubscriberBalance(remainder, row.aboneNo);
    // A product taken out of the catalogue keeps the empty its line was ordered with.
    QString empty = routines.EmptyProductOf(row.urun);
    if (empty.isEmpty() && line.value(QStringLiteral("urun")).toString() == row.urun)
        empty = line.value(QStringLiteral("emanet")).toString();
    // Example: a miktar of 5 with 3 empties gives n = 2, so 2 empties leave teslimEden's stock and
    // a deposit of 2 is recorded with "0". A negative n goes the other way with "1".
    const qint64 n = std::llround(row.miktar) - empties;
    if (n != 0 && !empty.isEmpty()) {
        routines.DecreaseStock(empty, double(n), row.teslimEden);
        routines.RecordDeposit(row.aboneNo, empty, std::abs(n),
                               n > 0 ? QStringLiteral("0") : QStringLiteral("1"), row.siparisNo,
                               row.tarih);
    }
    // Full stock moves for the reported product, leaving out collections, reminders and
    // price-difference lines.
    if (movesStock(row.urun))
        routines.DecreaseStock(row.urun, row.miktar, row.teslimEden);
    // The received amount goes to teslimEden's cash row for the reported date.
    routines.PostDailySalesIncome(received, row.teslimEden, row.tarih);
    tx.commit();
    return Result::Done;
}

void SalePosting::runDataPatch() const
{
    // Skipped once rapor.yama reads "2". The last update sets that value in the same transaction,
    // so after a commit the patch never runs again.
    if (Sql::scalar(m_db, QStringLiteral("SELECT yama FROM rapor LIMIT 1")).toString() ==
        QLatin1String("2"))
        return;
    Transaction tx(m_db);
    // Every line gets emanet_miktar = miktar and every dolum row gets bos = sayi, with no filter
    // on either update.
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET emanet_miktar = miktar"));
    Sql::exec(m_db, QStringLiteral("UPDATE dolum SET bos = sayi"));
    Sql::exec(m_db, QStringLiteral("UPDATE rapor SET yama = '2'"));
    tx.commit();
}

} // namespace zozir
