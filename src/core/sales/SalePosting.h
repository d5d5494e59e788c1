#pragma once

#include "data/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace zozir {

// Everything that turns an order line (`satislar`) into money, stock and deposit effects, and
// everything that undoes them. Each operation is one transaction: all of its rows or none.
// Database failures rise as DbError after the rollback.
class SalePosting
{
public:
    explicit SalePosting(QSqlDatabase db) : m_db(std::move(db)) {}

    // Prices the line from the product, the subscriber's own terms or his group's discount,
    // and derives its totals. `fillReceived`: the operator has just changed product, quantity
    // or discount, so with the setting on the received amount becomes the total.
    void recalculate(qint64 satisNo, bool fillReceived) const;
    // The same inside a transaction the caller holds (a new order line and its price together).
    void recalculateWithin(qint64 satisNo, bool fillReceived) const
    {
        recalculateInside(satisNo, fillReceived);
    }

    // Changed: the line could be acted on when the call began, but another seat acted on it
    // (or deleted it) while this one waited for it; nothing was written.
    enum class Result { Done, Skipped, NoPaymentPlace, BadAmount, Changed };
    // What the operator reads for Changed.
    static inline const QString ChangedText =
        QStringLiteral("Bu satır başka bir kullanıcı tarafından değiştirildi.");

    // Each operation below works on the line under its lock (another seat acting on the same
    // line waits for it) and changes balances, stock and cash rows relative to what is stored,
    // so two seats never lose each other's changes. A deadlock the server breaks is retried
    // once; a lock held past Database::LockWaitSeconds rises as DbError (DbError::busyText()).

    // Delivery: deposits, empty and full stock at the payment place, balance, line state and the
    // day's cash row. Skipped for a line without subscriber, frozen ("0") or already delivered.
    Result post(qint64 satisNo) const;
    // Announced goes back to waiting; delivered is undone with the opposite movements and goes
    // back to waiting.
    Result reverse(qint64 satisNo) const;
    // Reversal, the line's deposit movements removed, the copy in `silinenler`, the remote copy
    // removed (when the vehicle exchange is on) and the line deleted. A failing remote removal
    // leaves everything as it was.
    using RemoteRemoval = std::function<void(qint64 satisNo)>;
    Result remove(qint64 satisNo, const RemoteRemoval &remote = {}) const;

    // One delivery a vehicle reported.
    struct VehicleRow
    {
        qint64 siparisNo = 0;
        int aboneNo = 0;
        QString urun;
        double miktar = 0;
        double emanetMiktar = 0;
        QString alinan; // as the driver typed it
        QString teslimEden;
        QDate tarih;
        QString teslimSaati;
        QString aciklama;
        QString grup;
    };
    // Done, or Skipped for a line already delivered or gone (nothing posted twice), or
    // BadAmount for a received amount that is no number (nothing written).
    Result importVehicleRow(const VehicleRow &row) const;
    // The received amount as the import reads it: digits and separators, "." as ",".
    static QString cleanAmountText(const QString &reported);

    // Lines stored before the empties column existed count as all empties returned.
    void runDataPatch() const;

private:
    void recalculateInside(qint64 satisNo, bool fillReceived) const;
    static bool postable(const QSqlRecord &line);
    static bool reversible(const QSqlRecord &line);
    Result postInside(QSqlRecord line) const;
    Result reverseInside(const QSqlRecord &line) const;
    Result removeOnce(qint64 satisNo, bool wasWorkable, const RemoteRemoval &remote) const;

    QSqlDatabase m_db;
};

} // namespace zozir
