/*
 * Gathers from the database what the caller card needs: the subscriber row as a Subscriber value,
 * the call-log row, the line about the previous call, the values of a quick order, and whether the
 * automatic order SMS is sent. Each method runs its own queries on the stored connection and keeps
 * no state between calls, so the methods may be called in any order. Missing or NULL columns
 * become empty texts through the local text helper. Lookups that find nothing return an empty
 * optional.
 */
#include "SubscriberCard.h"
#include "SubscriberRegister.h"

#include "callerid/CallerNumber.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Sql.h"
#include "data/TurkishText.h"

#include <QSqlQuery>
#include <cmath>
#include <tuple>

namespace zozir {

namespace {

// A NULL column gives an empty QString instead of whatever the variant would convert to.
QString text(const QSqlRecord &r, const char *column)
{
    const QVariant v = r.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

// Reads one column of the lowest-id admin row; no row or a NULL value gives an empty text.
QString adminText(const QSqlDatabase &db, const QString &column)
{
    // The column name is one of this file's constants, never outside input.
    const QVariant v =
        Sql::scalar(db, QStringLiteral("SELECT %1 FROM admin ORDER BY id LIMIT 1").arg(column));
    return v.isNull() ? QString() : v.toString();
}

// An empty number, or either withheld marker from CallerNumber, counts as withheld.
bool withheld(const QString &tel)
{
    return tel.isEmpty() || tel == CallerNumber::WithheldText || tel == CallerNumber::Withheld;
}

} // namespace

QString SubscriberCard::shortAddressLine(const QSqlRecord &r)
{
    return DataRoutines::addressLine(r, DataRoutines::AddressStyle::Short);
}

std::optional<SubscriberCard::Subscriber> SubscriberCard::load(int aboneNo) const
{
    // Zero and negative numbers are never looked up; 0 is the pseudo-subscriber of unregistered
    // callers.
    if (aboneNo <= 0)
        return std::nullopt;
    const QSqlRecord r = SubscriberRegister(m_db).row(aboneNo);
    if (r.isEmpty())
        return std::nullopt;
    Subscriber s;
    s.aboneNo = aboneNo;
    s.adi = text(r, "adi");
    s.soyadi = text(r, "soyadi");
    s.firmaAdi = text(r, "firma_adi");
    s.ozelKod = text(r, "ozel_kod");
    s.grup = text(r, "grup");
    s.emanet = text(r, "emanet");
    s.aciklama = text(r, "aciklama");
    s.address = shortAddressLine(r);
    s.balance = Money::fromVariant(r.value(QStringLiteral("sonbakiye")));
    // Loading a card also reads this subscriber's order defaults from OrderTaking.
    s.defaults = OrderTaking(m_db).defaultsFor(aboneNo);
    return s;
}

bool SubscriberCard::reactivate(int aboneNo) const
{
    // The aktif condition makes the count 0 for a subscriber who is already active or has no row,
    // and that becomes false.
    return Sql::execCount(m_db,
                          QStringLiteral("UPDATE abone SET aktif = '1' WHERE abone_no = ? AND "
                                         "(aktif IS NULL OR aktif <> '1')"),
                          {aboneNo}) > 0;
}

std::optional<SubscriberCard::Call> SubscriberCard::call(qint64 kimlik) const
{
    const QSqlRecord r =
        Sql::row(m_db,
                 QStringLiteral("SELECT Kimlik, abone_no, tel, zaman, saat, kayit FROM arayanlar "
                                "WHERE Kimlik = ?"),
                 {kimlik});
    if (r.isEmpty())
        return std::nullopt;
    Call c;
    // Kimlik and abone_no are read by position, following the SELECT list; the texts are read by
    // name.
    c.kimlik = r.value(0).toLongLong();
    c.aboneNo = r.value(1).toInt();
    c.tel = text(r, "tel");
    c.zaman = text(r, "zaman");
    c.saat = text(r, "saat");
    c.kayit = text(r, "kayit");
    return c;
}

QString SubscriberCard::lastCallLine(int aboneNo, const QString &tel, const QDate &today) const
{
    if (aboneNo <= 0 && withheld(tel))
        return {};
    // A subscriber's calls are matched on abone_no bound as text. Unregistered calls are stored
    // under abone_no '0' and are matched by the caller's number.
    QSqlQuery q =
        aboneNo > 0 ? Sql::exec(m_db,
                                QStringLiteral(
                                    "SELECT zaman, saat, Kimlik FROM arayanlar WHERE abone_no = ?"),
                                {QString::number(aboneNo)})
                    : Sql::exec(m_db,
                                QStringLiteral("SELECT zaman, saat, Kimlik FROM arayanlar "
                                               "WHERE abone_no = '0' AND tel = ?"),
                                {tel});
    // The dates are day-first texts: only as dates do they sort across months and years.
    std::tuple<QDate, QString, qint64> best;
    QString zaman;
    while (q.next()) {
        const QDate day = DateText::parseShortDate(q.value(0).toString());
        // Unreadable dates, and calls from today or later, are skipped, so the current call never
        // counts as the previous one.
        if (!day.isValid() || day >= today)
            continue;
        const std::tuple<QDate, QString, qint64> key{day, q.value(1).toString(),
                                                     q.value(2).toLongLong()};
        // Tuples compare by date, then by time text as a string, then by Kimlik, so two calls on
        // the same day with equal times pick the higher Kimlik. An empty zaman means no call has
        // been kept yet.
        if (zaman.isEmpty() || key > best) {
            best = key;
            zaman = q.value(0).toString();
        }
    }
    q.finish();
    // No earlier call with a valid date was found.
    if (zaman.isEmpty())
        return FirstCall;
    return QStringLiteral("En son ") + zaman + QLatin1Char(' ') + std::get<1>(best) +
           QStringLiteral(" tarihinde aradı");
}

std::optional<OrderTaking::QuickOrder>
SubscriberCard::quickOrder(const Subscriber &s, const OrderForm &form, QString *why) const
{
    // parseQuantity fills why when it refuses the typed quantity; nothing else in this method can
    // fail.
    const std::optional<double> quantity = Limits::parseQuantity(form.quantity, why);
    if (!quantity)
        return std::nullopt;
    OrderTaking::QuickOrder o;
    o.aboneNo = s.aboneNo;
    // adi carries a composed title such as "12 - AYŞE YILMAZ: <short address>", while soyadi keeps
    // the plain surname.
    o.adi = QString::number(s.aboneNo) + QStringLiteral(" - ") + s.name() + QStringLiteral(": ") +
            s.address;
    o.soyadi = s.soyadi;
    o.grup = s.grup;
    o.urun = form.product;
    o.emanet = DataRoutines(m_db).EmptyProductOf(form.product);
    o.teslimEden = form.paymentPlace;
    o.odemeSekli = form.paymentType;
    o.tarih = form.day;
    o.aciklama = form.note;
    o.miktar = *quantity;
    // emanetMiktar is the quantity rounded half away from zero: 2.5 gives 3 and 2.4 gives 2.
    o.emanetMiktar = std::llround(*quantity);
    return o;
}

SubscriberCard::SmsDecision SubscriberCard::automaticSms(const SmsRequest &r) const
{
    SmsDecision d;
    d.paymentPlace = r.paymentPlace;
    // On a reopened card, or when Flags::on rejects the admin `sms_at` value, the form's payment
    // place is kept as it is and nothing is sent.
    if (!r.incoming || !Flags::on(adminText(m_db, QStringLiteral("sms_at"))))
        return d;
    // An empty payment place takes the admin `hesap_adi`, and the decision returns it even when no
    // SMS follows.
    if (d.paymentPlace.isEmpty())
        d.paymentPlace = adminText(m_db, QStringLiteral("hesap_adi"));
    // When the admin `sms_kytsz` value is on, unregistered callers get no SMS.
    if (!r.subscriber && Flags::on(adminText(m_db, QStringLiteral("sms_kytsz"))))
        return d;
    // The SMS goes to the `ceptel` of the lowest-numbered account with that name; an account
    // without one sends nothing.
    const QString mobile =
        Sql::scalar(m_db,
                    QStringLiteral("SELECT ceptel FROM hesaplar WHERE hesap_adi = ? "
                                   "ORDER BY hesap_no LIMIT 1"),
                    {d.paymentPlace})
            .toString()
            .trimmed();
    if (mobile.isEmpty())
        return d;
    QString message;
    if (r.subscriber) {
        const Subscriber &s = *r.subscriber;
        const Money price = DataRoutines(m_db).SubscriberUnitPrice(r.product, s.aboneNo, s.grup);
        message = QString::number(s.aboneNo) + QLatin1Char('-') + s.name() + QLatin1Char('-') +
                  r.callerNumber + QStringLiteral(": ") + s.address + QLatin1Char(' ') + r.product +
                  QStringLiteral(" x") + r.quantity + QStringLiteral(" Fiyat:") + price.toPlain() +
                  QStringLiteral("TL, SONBAKİYE: ") + s.balance.toDisplay();
    } else {
        message = QStringLiteral("Kayıtlı Değil. Telefon: ") + r.callerNumber;
    }
    // The message is reduced to plain letters that keep their case, and character 26 is appended.
    d.sms = Sms{mobile, TurkishText::plainKeepCase(message) + QChar(26)};
    return d;
}

} // namespace zozir
