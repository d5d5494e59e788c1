#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <optional>

namespace zozir {

// Creating order lines (`satislar`) for a subscriber and moving a waiting line to another day.
// A new line starts waiting (OrderState::Waiting, the column's default) and is priced by the
// recalculation.
class OrderTaking
{
public:
    explicit OrderTaking(QSqlDatabase db) : m_db(std::move(db)) {}

    // What the order dialog offers first: the subscriber's usual values, else the settings'.
    struct Defaults
    {
        QString product;
        QString quantity;
        QString paymentPlace;
        QString paymentType;
    };
    Defaults defaultsFor(int aboneNo) const;

    // The order dialog's values.
    struct Order
    {
        int aboneNo = -1;
        QDate day;
        QString product;
        QString quantity; // as typed: digits, "-", a decimal comma or point
        QString paymentPlace;
        QString paymentType;
        QString note;
    };
    // The new line's number, or nothing when the quantity is no number or out of range (told
    // to the user, nothing written). The subscriber becomes active again. Failures rise as DbError
    // with nothing left behind.
    std::optional<qint64> take(const Order &order) const;

    // The values the caller's card prepared for a quick order.
    struct QuickOrder
    {
        int aboneNo = -1;
        QString adi;
        QString soyadi;
        QString grup;
        QString urun;
        QString emanet;
        QString teslimEden;
        QString odemeSekli;
        QDate tarih;
        QString aciklama;
        double miktar = 0;
        qint64 emanetMiktar = 0;
    };
    qint64 takeQuick(const QuickOrder &order) const;

    // Moves a waiting line to another day and time ("HH:mm"). A delivered line is left alone
    // and false answered, silently; an impossible time is told and refused.
    bool redate(qint64 satisNo, const QDate &day, const QString &time) const;

    // The unit of a catalogue product; empty when it has none or is no product.
    QString unitOf(const QString &product) const;
    // The product with that barcode (the first by name when several share it); none when no
    // product has it.
    std::optional<QString> productWithBarcode(const QString &code) const;

private:
    qint64 insertAndPrice(const QString &columns, const QVariantList &values, int aboneNo,
                          bool activate) const;

    QSqlDatabase m_db;
};

} // namespace zozir
