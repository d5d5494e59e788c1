#pragma once

#include "data/Lookups.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace zozir {

class SnapshotModel;

// "Depolar" and "Aktarımlar" without their widgets: stock moved between the central depot
// (`urunler`.`stok_durumu`) and the accounts' stock rows (`depo_urunler`), each move logged in
// `depo_aktarim`, and the lists those pages show.
//
// A move is one transaction: the source lowered, the destination raised (its row made when it
// has none), every touched account row given the product's barcode and unit, the log row
// written; all by relative updates. A refusal is shown through Messages (title "Uyarı") and
// answered as false with nothing written; failed statements rise as DbError.
class DepotTransfers
{
public:
    // How the log and the lists name the central depot.
    static inline const QString CentralDepot = QStringLiteral("Merkez Depo");

    // The choice-box lists: the destinations ("Depo Seçiniz", the accounts with `odeme_yeri`)
    // and the vehicles ("Araç Seçiniz", every account), by name.
    static constexpr Lookups::List Destinations = Lookups::List::PaymentPlaces;
    static constexpr Lookups::List Vehicles = Lookups::List::Places;
    static inline const Lookups::Shape ListShape{Lookups::Order::ByName, false, false};

    explicit DepotTransfers(QSqlDatabase db) : m_db(std::move(db)) {}

    QStringList destinations() const;
    QStringList vehicles() const;

    // The central depot's products ("Ürün", "Stok", "Birim": `urun_adi`, `stok_durumu`,
    // `birim`) by name; only those whose barcode is `barcode` when one is given.
    void centralStock(SnapshotModel &into, const QString &barcode = {}) const;
    // An account's stock rows, the same columns, by product name; only those whose barcode is
    // `barcode` when one is given.
    void accountStock(SnapshotModel &into, const QString &account,
                      const QString &barcode = {}) const;
    // The transfers logged on `day` (rows whose `tarih` begins with its date text) in the
    // order they were made: `tarih`, `saat`, `gelen_depo`, `urun_adi`, `miktar`, `birim`,
    // `giden_depo` ("Tarih", "Saat", "Aktaran", "Ürün", "Miktar", "Birim", "Aktarılan").
    void dayLog(SnapshotModel &into, const QDate &day) const;

    // Where the left side of "Depolar" takes from (or gives back to).
    enum class Side {
        Central, // "Merkez Depo"
        Vehicle, // "Araçlar": the chosen vehicle
    };
    struct Move
    {
        Side side = Side::Central;
        QString vehicle;  // "Araç Seçiniz"; empty when none is chosen
        QString account;  // "Depo Seçiniz"
        QString product;  // the current row of the list moved from; empty when it has none
        QString quantity; // as typed
    };

    // "Ürün Aktar": `product` of the left side (central depot or vehicle) into `account`.
    bool load(const Move &move) const;
    // "Geri Al": `product` of `account` back to the left side.
    bool unload(const Move &move) const;

    // A typed quantity to move: a whole number from 1 to Limits::MaxQuantity. Nothing when it
    // is not; `why` then holds the Turkish message.
    static std::optional<qint64> parseQuantity(const QString &text, QString *why = nullptr);

    // "Rapor Al": the account into `rapor`.`hesap_adi`; answers the report to start.
    QString accountReport(const QString &account) const;
    // "Günlük Araç Satış": the vehicle into `rapor`.`hesap_adi`, the day's date text into
    // `rapor`.`basla_tarih`; answers the report to start.
    QString dailyVehicleSalesReport(const QString &vehicle, const QDate &day) const;

private:
    bool refused(const Move &move, bool unloading) const;
    // Nothing in `from` or `to` means the central depot.
    void transfer(const std::optional<QString> &from, const std::optional<QString> &to,
                  const QString &product, qint64 quantity) const;
    void changeAccount(const QString &account, const QString &product, qint64 delta, bool known,
                       const QVariant &barkod, const QVariant &birim) const;

    QSqlDatabase m_db;
};

} // namespace zozir
