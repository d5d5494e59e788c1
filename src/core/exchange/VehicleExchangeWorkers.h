#pragma once

#include "sales/SalePosting.h"
#include "shell/UpdateCheck.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

namespace zozir {

// The exchange of order lines with the vehicles over the remote order server
// (`internet_satislar`): announcing one line to a vehicle, and taking back the deliveries the
// vehicles reported. The remote work runs on a worker thread with a connection of its own and
// short timeouts; everything touching the local database or the operator happens on this
// object's thread. One worker of each kind at a time: a second start does nothing.
class VehicleExchangeWorkers : public QObject
{
    Q_OBJECT
public:
    using Server = UpdateCheck::Server;

    // One order line as it is sent to the vehicle.
    struct Notice
    {
        qint64 satisNo = 0;
        int aboneNo = 0;
        QString adi;
        QString teslimEden; // the vehicle (payment place)
        QString odemeSekli;
        QString urun;
        double miktar = 0;
        double birimFiyati = 0;
        double kdvTutar = 0; // line total
        QString tarih;       // yyyy-mm-dd
        QString saati;
        QString birim;
        QString aciklama;
        QString grup;
        qint64 intSatisId = 0; // remote key; 0 = never sent
        QString sonBakiye;     // subscriber's balance text
        QString emanet;        // subscriber's deposit summary
    };
    // The line and its subscriber's balance and deposits; satisNo 0 when the line is gone.
    static Notice noticeOf(const QSqlDatabase &db, qint64 satisNo);

    // What the import reads of a reported amount: digits and separators, "." as ","; when
    // both "." and "," remain the dots were thousands separators and are dropped.
    static QString cleanAmount(const QString &reported);

    static const QString LogFileName; // internet_satis.txt in the data folder

    VehicleExchangeWorkers(const QSqlDatabase &db, const Server &server, QObject *parent = nullptr);
    // The database's server from the settings.
    explicit VehicleExchangeWorkers(const QSqlDatabase &db, QObject *parent = nullptr);
    ~VehicleExchangeWorkers() override;

    void setServer(const Server &server) { m_server = server; }

    // Starts the notification of one line; false when refused (the operator was told) or a
    // notification is already running. `notifyFinished` follows when true.
    bool notify(const Notice &notice);
    // Starts an import pass; false when one is running or the exchange is switched off.
    // `importFinished` follows when true.
    bool importOnce();
    bool notifying() const { return m_notifyRunning; }
    bool importing() const { return m_importRunning; }
    // Cancels a running notification: its answer is ignored (the remote write may still land).
    void cancelNotify();
    // At exit: answers still to come are dropped and the workers get a moment to end.
    void stop(int waitMs = 3000);

    struct ImportCounts
    {
        int posted = 0;  // delivered now
        int skipped = 0; // already delivered or gone: marked taken, nothing posted
        int failed = 0;  // left "E" for the next pass
    };

signals:
    // Empty error: done. The step reached is in the log either way.
    void notifyFinished(const QString &error);
    // Between fetching and marking: every reported row is imported locally by now.
    void importedLocally();
    void importFinished(const QString &error,
                        const zozir::VehicleExchangeWorkers::ImportCounts &counts);

private:
    struct Reported
    {
        qint64 remoteKey = 0;
        SalePosting::VehicleRow row;
    };
    void notified(const Notice &notice, int step, qint64 key, bool inserted, const QString &error);
    void fetched(const QList<Reported> &rows, const QString &error);
    void marked(const QString &error);
    void endImport(const QString &error);
    QThread *startWorker(std::function<void()> work);
    QString customerNumber() const;
    void log(const QString &line) const;

    QSqlDatabase m_db;
    Server m_server;
    bool m_notifyRunning = false;
    bool m_importRunning = false;
    quint64 m_notifyRun = 0; // answers of a cancelled run are dropped
    bool m_stopped = false;
    QString m_customer;
    ImportCounts m_counts;
    QList<QPointer<QThread>> m_threads;
};

} // namespace zozir
