#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zozir {

// Debt: a collection ("Borç Ödeme") is an order line born delivered, with its cash and balance
// effects written in the same transaction; a reminder ("Borç Hatırlatma") is a waiting line on
// the day the subscriber promised to pay. Failures rise as DbError after the rollback.
class Collections
{
public:
    explicit Collections(QSqlDatabase db) : m_db(std::move(db)) {}

    static inline const QString PaymentProduct = QStringLiteral("Borç Ödeme");
    static inline const QString ReminderProduct = QStringLiteral("Borç Hatırlatma");

    struct Payment
    {
        int aboneNo = -1;
        QString amount;   // as typed
        QString discount; // as typed; empty is 0
        QString place;    // `hesaplar.hesap_adi`
        QString paymentType;
        QDate day;
    };
    // BadAmount and BadDiscount: unreadable, negative or beyond the amounts a dealer meets.
    enum class Result { Done, EmptyField, BadAmount, BadDiscount };

    // The line, the day's sales total of the place (payment only) and the balance (payment and
    // discount) together; nothing is written unless the result is Done.
    Result collect(const Payment &payment, qint64 *satisNo = nullptr) const;

    // A waiting reminder line on the given day; answers its `satis_no`.
    qint64 remind(int aboneNo, const QDate &day) const;
    // The reminder window's text line.
    static QString reminderText(const QString &adi, const QString &soyadi, const QDate &day);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
