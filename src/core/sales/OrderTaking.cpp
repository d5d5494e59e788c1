/*
 * Builds new `satislar` order lines and changes the day of waiting ones. The dialog path (take)
 * parses the typed quantity, builds the customer label from the subscriber row and looks up the
 * product's empty container. The quick path (takeQuick) takes values the caller prepared, after a
 * range check. Both end in insertAndPrice, which inserts the line, optionally re-activates the
 * subscriber and runs SalePosting's recalculation in one transaction. defaultsFor, redate and the
 * product lookups are independent reads or single updates.
 */
#include "OrderTaking.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"

#include "SalePosting.h"
#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace zozir {

namespace {

QSqlRecord subscriberRow(const QSqlDatabase &db, int aboneNo)
{
    return DataRoutines::subscriberRow(db, aboneNo);
}

// A column counts as filled when it holds some text; NULL and "" fall back to the setting.
QString filledOr(const QVariant &own, const QVariant &fallback)
{
    const QString text = own.isNull() ? QString() : own.toString();
    if (!text.isEmpty())
        return text;
    return fallback.isNull() ? QString() : fallback.toString();
}

QString timeNow()
{
    // Clock's time of day as HH:mm:ss text, the form written to `saati`.
    return Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

OrderTaking::Defaults OrderTaking::defaultsFor(int aboneNo) const
{
    // When the record is empty its values read as null, so every field takes the admin row's
    // value.
    const QSqlRecord abone = subscriberRow(m_db, aboneNo);
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT urun_adi, miktar, hesap_adi FROM admin "
                                                 "ORDER BY id LIMIT 1"));
    // Stays an empty record when admin has no row, so the fallbacks become empty strings.
    QSqlRecord admin;
    if (q.next())
        admin = q.record();
    q.finish();
    Defaults d;
    d.product =
        filledOr(abone.value(QStringLiteral("urun_adi")), admin.value(QStringLiteral("urun_adi")));
    d.quantity =
        filledOr(abone.value(QStringLiteral("miktar")), admin.value(QStringLiteral("miktar")));
    d.paymentPlace = filledOr(abone.value(QStringLiteral("hesap_adi")),
                              admin.value(QStringLiteral("hesap_adi")));
    // Payment type has no admin column here; its fallback is the stored text of PaymentKind::Cash.
    d.paymentType =
        filledOr(abone.value(QStringLiteral("o_sekli")), PaymentKinds::toStored(PaymentKind::Cash));
    return d;
}

std::optional<qint64> OrderTaking::take(const Order &order) const
{
    QString why;
    // On failure `why` holds the reason, which is shown to the user before anything is written.
    const std::optional<double> quantity = Limits::parseQuantity(order.quantity, &why);
    if (!quantity) {
        Messages::instance().warning(QStringLiteral("Dikkat"), why);
        return std::nullopt;
    }
    const QSqlRecord abone = subscriberRow(m_db, order.aboneNo);
    // For subscriber 12 the label reads "12 - <adi> <soyadi>: <address line>"; the ticket later
    // prints this stored `adi` as the customer.
    const QString name = QString::number(order.aboneNo) + QStringLiteral(" - ") +
                         abone.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
                         abone.value(QStringLiteral("soyadi")).toString() + QStringLiteral(": ") +
                         DataRoutines::SubscriberAddressLine(abone);
    // The empty container goes into `emanet` and its count is the quantity rounded by llround,
    // halves away from zero; e.g. 2.5 gives 3 and 2.4 gives 2.
    const QString empty = DataRoutines(m_db).EmptyProductOf(order.product);
    // The column list and the value list must match in count and order; true re-activates the
    // subscriber.
    return insertAndPrice(
        QStringLiteral("abone_no, durum, adi, grup, urun, miktar, emanet, emanet_miktar, saati, "
                       "teslim_eden, odeme_sekli, tarih, aciklama"),
        {order.aboneNo, QStringLiteral("1"), name, abone.value(QStringLiteral("grup")).toString(),
         order.product, *quantity, empty, qlonglong(std::llround(*quantity)), timeNow(),
         order.paymentPlace, order.paymentType, DateText::isoDate(order.day), order.note},
        order.aboneNo, true);
}

qint64 OrderTaking::takeQuick(const QuickOrder &o) const
{
    // Unlike take, an out-of-range value throws DbError rather than warning, and `tutar` starts at
    // 0 until the recalculation runs.
    if (!Limits::quantityInRange(o.miktar) || !Limits::quantityInRange(double(o.emanetMiktar)))
        throw DbError(Limits::quantityMessage());
    return insertAndPrice(
        QStringLiteral("abone_no, durum, adi, soyadi, grup, urun, emanet, tutar, saati, "
                       "teslim_eden, odeme_sekli, tarih, aciklama, miktar, emanet_miktar"),
        {o.aboneNo, QStringLiteral("1"), o.adi, o.soyadi, o.grup, o.urun, o.emanet, 0.0, timeNow(),
         o.teslimEden, o.odemeSekli, DateText::isoDate(o.tarih), o.aciklama, o.miktar,
         o.emanetMiktar},
        o.aboneNo, false);
}

qint64 OrderTaking::insertAndPrice(const QString &columns, const QVariantList &values, int aboneNo,
                                   bool activate) const
{
    // One placeholder per value; e.g. thirteen values give thirteen comma-joined marks.
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    // The line, the re-activation and the price: all of them or none.
    Transaction tx(m_db);
    QSqlQuery ins = Sql::exec(m_db,
                              QStringLiteral("INSERT INTO satislar (%1) VALUES (%2)")
                                  .arg(columns, marks.join(QLatin1Char(','))),
                              values);
    // The new satis_no is read before finish() releases the query; the recalculation needs it.
    const qint64 satisNo = ins.lastInsertId().toLongLong();
    ins.finish();
    if (activate)
        Sql::exec(m_db, QStringLiteral("UPDATE abone SET aktif = '1' WHERE abone_no = ?"),
                  {aboneNo});
    // The line is priced before the commit, inside the same transaction.
    SalePosting(m_db).recalculateWithin(satisNo, true);
    tx.commit();
    return satisNo;
}

bool OrderTaking::redate(qint64 satisNo, const QDate &day, const QString &time) const
{
    // Both the time and the day are checked before anything is read; a bad one is told and
    // refused.
    const QTime t = DateText::parseTime(time);
    if (!t.isValid() || !day.isValid()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Geçerli bir saat giriniz."));
        return false;
    }
    Transaction tx(m_db);
    const QVariant state = Sql::scalar(
        m_db, QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"), {satisNo});
    // An invalid value means no such line; a delivered line keeps its date. Both paths return
    // before the commit.
    if (!state.isValid() || OrderStates::fromStored(state) == OrderState::Delivered)
        return false;
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET tarih = ?, saati = ? WHERE satis_no = ?"),
              {DateText::isoDate(day), DateText::timeText(t), satisNo});
    tx.commit();
    return true;
}

QString OrderTaking::unitOf(const QString &product) const
{
    // toString turns a missing value into an empty string, which callers read as no unit.
    return Sql::scalar(m_db, QStringLiteral("SELECT birim FROM urunler WHERE urun_adi = ?"),
                       {product})
        .toString();
}

std::optional<QString> OrderTaking::productWithBarcode(const QString &code) const
{
    // The TURKCE collation orders names the Turkish way, so the first of several products sharing
    // a code wins.
    const QVariant product = Sql::scalar(
        m_db, QStringLiteral("SELECT urun_adi FROM urunler WHERE barkod = ? ORDER BY urun_adi COLLATE TURKCE"),
        {code});
    if (!product.isValid())
        return std::nullopt;
    return product.toString();
}

} // namespace zozir
