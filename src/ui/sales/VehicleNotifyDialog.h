#pragma once

#include "exchange/VehicleExchangeWorkers.h"
#include "shell/FutureWindows.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zozir {

class Database;

// "İnternet Üzerinde Araca Bildir": the order line about to be sent to its vehicle over the
// order server, and the import of the deliveries the vehicles reported ("İnt. Kontrol").
// Both run on workers; the desk hears of their end through the signals and reloads.
class VehicleNotifyDialog : public QDialog, public VehicleExchange
{
    Q_OBJECT
public:
    explicit VehicleNotifyDialog(Database &dm, QWidget *parent = nullptr);
    // The same against a given order server (tests).
    VehicleNotifyDialog(Database &dm, const VehicleExchangeWorkers::Server &server,
                        QWidget *parent = nullptr);

    // Fills the window with the line and shows it; false when the exchange is switched off or
    // the line is gone (the desk then only marks the line announced).
    bool announce(qint64 line) override;
    // Starts an import pass unless one runs; `importFinished` follows in any case once the
    // pass ends, or at once when no pass could start.
    void importOnce() override;

    // "Bildir": starts the notification and closes; false when refused or one is running.
    bool send();
    // At exit: the workers' answers are dropped and they get a moment to end.
    void stop();

    VehicleExchangeWorkers &workers() { return m_workers; }

signals:
    // A notification ended (empty error: sent); the day list reloads.
    void notificationEnded(const QString &error);
    // An import pass ended; "İnt. Kontrol" comes back and the day list reloads.
    void importFinished();

private:
    void build();

    Database &m_dm;
    VehicleExchangeWorkers m_workers;
    VehicleExchangeWorkers::Notice m_notice;
    QLabel *m_name;
    QLabel *m_note;
    QPushButton *m_balance;
    QLabel *m_deposits;
    QLabel *m_vehicle;
    QLabel *m_product;
    QLabel *m_quantity;
    QLabel *m_group;
};

} // namespace zozir
