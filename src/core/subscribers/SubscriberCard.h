#pragma once

#include "data/Money.h"
#include "sales/OrderTaking.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace zozir {

// What the caller's card ("Abone Bilgileri") knows and decides, without its widgets: the
// subscriber it shows, the order form's first values, when he called before, the automatic
// order SMS to the delivery person and the quick order it books.
class SubscriberCard
{
public:
    explicit SubscriberCard(QSqlDatabase db) : m_db(std::move(db)) {}

    static inline const QString NotRegistered = QStringLiteral("KAYITLI DEĞİL");
    static inline const QString FirstCall = QStringLiteral("İlk defa arıyor.");

    // The card's own short form of the address: "X Mh. Y Cd. Z Sk. ... No:5 K:2 D:3".
    static QString shortAddressLine(const QSqlRecord &abone);

    struct Subscriber
    {
        int aboneNo = 0;
        QString adi;
        QString soyadi;
        QString firmaAdi;
        QString ozelKod;
        QString grup;
        QString emanet;
        QString aciklama;
        QString address; // shortAddressLine
        Money balance;
        OrderTaking::Defaults defaults;

        QString name() const { return adi + QLatin1Char(' ') + soyadi; }
        bool owes() const { return balance > Money(); }
    };
    // The subscriber with that number; nothing for the pseudo-subscriber 0 of unregistered
    // callers and for a number without a row.
    std::optional<Subscriber> load(int aboneNo) const;

    // A subscriber who calls again leaves the deleted list. True when he was not active.
    bool reactivate(int aboneNo) const;

    // The call-log row the card was opened for.
    struct Call
    {
        qint64 kimlik = 0;
        int aboneNo = 0;
        QString tel;
        QString zaman;
        QString saat;
        QString kayit;
    };
    std::optional<Call> call(qint64 kimlik) const;

    // "En son <date> <time> tarihinde aradı" for the newest call before today, by date, time
    // and row; "İlk defa arıyor." when there is none. A registered caller's calls are his
    // subscriber's; an unregistered caller's are the unregistered calls from the same number.
    // A withheld number cannot be recognised, so it gets no line at all.
    QString lastCallLine(int aboneNo, const QString &tel, const QDate &today) const;

    // The order form as the operator left it.
    struct OrderForm
    {
        QString product;
        QString quantity; // as typed
        QString paymentPlace;
        QString paymentType;
        QDate day;
        QString note;
    };
    // The quick order's values; nothing when the quantity is no number or out of range, with
    // the message for the operator in `why`.
    std::optional<OrderTaking::QuickOrder> quickOrder(const Subscriber &s, const OrderForm &form,
                                                      QString *why = nullptr) const;

    // The automatic order SMS of an incoming call.
    struct SmsRequest
    {
        bool incoming = false;                // a new call, not a card reopened from the call list
        std::optional<Subscriber> subscriber; // nothing: an unregistered caller
        QString callerNumber;
        QString product;
        QString quantity;
        QString paymentPlace; // the form's; empty takes the default account
    };
    struct Sms
    {
        QString number; // the account's mobile
        QString text;   // plain letters, ended with Ctrl-Z
    };
    struct SmsDecision
    {
        QString paymentPlace; // what the form shows afterwards
        std::optional<Sms> sms;
    };
    SmsDecision automaticSms(const SmsRequest &request) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
