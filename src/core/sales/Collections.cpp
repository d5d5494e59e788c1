/*
 * Records debt collections and payment reminders as rows of `satislar`. `collect` first checks the
 * typed texts; only then does it open a transaction. Inside it, it reads the subscriber's names
 * and inserts a line born delivered. It then moves the subscriber's balance by the negative of
 * payment plus discount and posts the paid amount to the place's daily sales, committing only
 * after all three writes. `remind` inserts a waiting line with the cash payment type on the
 * promised day. `reminderText` only formats text and touches no table.
 */
#include "Collections.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/Limits.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

namespace {

struct Who
{
    QString adi;
    QString soyadi;
    QString grup;
};

// When no `abone` row has this number, `adi`, `soyadi` and `grup` stay empty and the callers still
// insert their line, with blank name columns.
Who subscriber(const QSqlDatabase &db, int aboneNo)
{
    QSqlQuery q = Sql::exec(
        db, QStringLiteral("SELECT adi, soyadi, grup FROM abone WHERE abone_no = ?"), {aboneNo});
    Who w;
    if (q.next())
        w = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return w;
}

QString lineName(int aboneNo, const Who &w)
{
    // The `adi` column holds the number and both names, e.g. 42 gives "42 - <adi> <soyadi>";
    // `soyadi` is also stored on its own column.
    return QString::number(aboneNo) + QStringLiteral(" - ") + w.adi + QLatin1Char(' ') + w.soyadi;
}

// The time column holds five characters: hours and minutes.
QString nowText()
{
    return DateText::timeText(Clock::now().time());
}

} // namespace

Collections::Result Collections::collect(const Payment &p, qint64 *satisNo) const
{
    // A blank or whitespace-only place or amount is refused before anything is parsed; the
    // discount alone may be blank.
    if (p.place.trimmed().isEmpty() || p.amount.trimmed().isEmpty())
        return Result::EmptyField;
    bool ok = false;
    const Money paid = Money::parse(p.amount, &ok);
    // `Money()` is zero, so a zero payment passes and only a negative one is refused.
    if (!ok || paid < Money() || !Limits::amountInRange(paid))
        return Result::BadAmount;
    Money discount;
    // A blank discount keeps `discount` at zero and skips its checks.
    if (!p.discount.trimmed().isEmpty()) {
        discount = Money::parse(p.discount, &ok);
        if (!ok || discount < Money() || !Limits::amountInRange(discount))
            return Result::BadDiscount;
    }
    // Both lower the debt: paid 100 and discount 10 give a remainder of -110, while `kdv_tutar`
    // stores only -10.
    const Money remainder = -(paid + discount);

    // Every refusal above returns before this point, so a refused payment opens no transaction and
    // writes no row.
    Transaction tx(m_db);
    const Who w = subscriber(m_db, p.aboneNo);
    // The note repeats the discount as typed, trimmed: "5" gives "5 TL iskonto uygulandı."; no
    // discount leaves it empty.
    const QString note = discount.isZero()
                             ? QString()
                             : p.discount.trimmed() + QStringLiteral(" TL iskonto uygulandı.");
    const QSqlQuery insert = Sql::exec(
        m_db,
        QStringLiteral("INSERT INTO satislar (abone_no, durum, adi, soyadi, grup, saati, urun, "
                       "tutar, alinan, el_iskontosu, kdv_tutar, kalan, teslim_eden, "
                       "odeme_sekli, tarih, verildi, aciklama) VALUES "
                       "(?, '1', ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {p.aboneNo, lineName(p.aboneNo, w), w.soyadi, w.grup, nowText(), PaymentProduct,
         paid.toVariant(), discount.toVariant(), (-discount).toVariant(), remainder.toVariant(),
         p.place, p.paymentType, DateText::isoDate(p.day),
         OrderStates::toStored(OrderState::Delivered), note});
    // The new `satis_no` is read at once, before the balance and cash statements run on the same
    // connection.
    const qint64 no = insert.lastInsertId().toLongLong();
    const DataRoutines routines(m_db);
    // The discount lowers the debt but never reaches the cash book. The subscriber's row
    // before the cash row, in the order a delivery takes them: two seats never wait for each
    // other the other way round.
    routines.AddToSubscriberBalance(remainder, p.aboneNo);
    routines.PostDailySalesIncome(paid, p.place, p.day);
    tx.commit();
    // The out-parameter is optional and is filled only after the commit has succeeded.
    if (satisNo)
        *satisNo = no;
    return Result::Done;
}

qint64 Collections::remind(int aboneNo, const QDate &day) const
{
    // No amount columns are written here; only the state, names, time, product, cash payment type
    // and the promised day.
    Transaction tx(m_db);
    const Who w = subscriber(m_db, aboneNo);
    const QSqlQuery insert = Sql::exec(
        m_db,
        QStringLiteral("INSERT INTO satislar (abone_no, durum, adi, soyadi, grup, saati, urun, "
                       "odeme_sekli, tarih, verildi) VALUES "
                       "(?, '1', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {aboneNo, lineName(aboneNo, w), w.soyadi, w.grup, nowText(), ReminderProduct,
         PaymentKinds::toStored(PaymentKind::Cash), DateText::isoDate(day),
         OrderStates::toStored(OrderState::Waiting)});
    const qint64 no = insert.lastInsertId().toLongLong();
    tx.commit();
    return no;
}

QString Collections::reminderText(const QString &adi, const QString &soyadi, const QDate &day)
{
    return adi + QLatin1Char(' ') + soyadi + QLatin1Char(' ') + DateText::shortDate(day) +
           QStringLiteral(" tarihinde Borç ödeyecek.");
}

} // namespace zozir
