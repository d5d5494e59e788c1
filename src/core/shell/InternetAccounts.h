#pragma once

#include "shell/UpdateCheck.h"

#include <QObject>
#include <QString>

namespace zozir {

// The accounts on the internet order server (the maker's remote database, the update check's
// server): the dealer's own (`internet_kullanicilar`, one row per customer number) and one per
// vehicle (`internet_araclar`, by customer number and the vehicle's `hesaplar.hesap_no`).
// Each request connects, runs its bound statements and disconnects on a worker thread with
// short timeouts; its answer reaches this object's thread queued. Errors are Turkish texts:
// empty means done.
class InternetAccounts : public QObject
{
    Q_OBJECT
public:
    using Server = UpdateCheck::Server;

    struct VehicleAccount
    {
        bool exists = false;
        QString user;     // `kullanici_adi`
        QString password; // `sifre`
        QString durum;    // "1" active; set by the service
        // "Aktif", "Pasif" or "Hesap Açılmamış".
        QString stateText() const;
    };

    static const QString NotOpened; // "Hesap Açılmamış"

    explicit InternetAccounts(const Server &server, QObject *parent = nullptr);
    // The server of the settings.
    explicit InternetAccounts(QObject *parent = nullptr);

    // What keeps a request from being tried at all (no server set up, no customer number, no
    // MariaDB driver); empty when it can be tried.
    QString cannotTry(const QString &customerNo) const;

    // Each starts a worker and answers with its signal (also when nothing could be tried).
    void saveDealer(const QString &customerNo, const QString &user, const QString &password);
    void readVehicle(const QString &customerNo, int hesapNo);
    void saveVehicle(const QString &customerNo, int hesapNo, const QString &accountName,
                     const QString &user, const QString &password);

    // The same, blocking on the calling thread.
    static QString writeDealer(const Server &server, const QString &customerNo, const QString &user,
                               const QString &password, bool *inserted = nullptr);
    static QString readVehicleNow(const Server &server, const QString &customerNo, int hesapNo,
                                  VehicleAccount *into);
    static QString writeVehicle(const Server &server, const QString &customerNo, int hesapNo,
                                const QString &accountName, const QString &user,
                                const QString &password, bool *inserted = nullptr);

signals:
    void dealerSaved(const QString &error);
    void vehicleRead(const zozir::InternetAccounts::VehicleAccount &account, const QString &error);
    void vehicleSaved(const QString &error);

private:
    Server m_server;
};

} // namespace zozir
