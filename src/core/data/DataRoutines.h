#pragma once

#include "Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace zozir {

// The shared data routines of prices, balances, stock, deposits and addresses. They run no
// transaction of their own: a posting composes several of them inside its one transaction,
// and a failing statement rises as DbError to the caller.
class DataRoutines
{
public:
    explicit DataRoutines(QSqlDatabase db) : m_db(std::move(db)) {}

    static inline const QString DailySalesText = QStringLiteral("Günlük Satış Toplamı");

    // The empty container that goes with a full product; empty when none.
    QString EmptyProductOf(const QString &product) const;
    // What the subscriber pays for one unit: his own terms, else his group's discount, else
    // the list price.
    Money SubscriberUnitPrice(const QString &product, int aboneNo, const QString &group) const;
    void AddToSubscriberBalance(Money amount, int aboneNo) const;
    // Adds a sale to the one "Günlük Satış Toplamı" row of the day and account (made when
    // missing), by a relative update under the row's lock.
    void PostDailySalesIncome(Money amount, const QString &account, const QDate &day) const;
    // Gives a sale's money back from that row; a missing row is not created.
    void TakeFromDailySalesIncome(Money amount, const QString &account, const QDate &day) const;
    // Lowers the stock of the main depot, or of the account's own depot.
    void DecreaseStock(const QString &product, double quantity, const QString &account) const;
    // The new movement's id.
    qint64 RecordDeposit(int aboneNo, const QString &material, qint64 count,
                         const QString &status, const QVariant &saleId, const QDate &day) const;
    void RefreshDepositSummary(int aboneNo) const;
    QString SubscriberMapAddress(int aboneNo) const;

    // The discount rule: "" → none, "%p" → p percent off (three characters read), else an
    // amount off.
    static Money applyDiscount(Money price, const QString &discount);
    // "X Mh. Y Cd. ..." from the address columns of an `abone` row.
    static QString SubscriberAddressLine(const QSqlRecord &abone);
    // The whole `abone` row of a subscriber, empty when there is none: the one statement that
    // reads it (SubscriberRegister::row and the current subscriber go through it).
    static QSqlRecord subscriberRow(const QSqlDatabase &db, int aboneNo);
    // The same pieces in the forms the program uses: the record's long form, the caller's
    // card's short one, and the one of messages to a vehicle (a blank after "No:", "K:", "D:").
    enum class AddressStyle { Long, Short, Message };
    static QString addressLine(const QSqlRecord &abone, AddressStyle style);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
