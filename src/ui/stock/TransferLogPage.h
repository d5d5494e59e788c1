#pragma once

#include "stock/DepotTransfers.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class Session;
class SnapshotModel;

// "Aktarımlar": the stock transfers of the day chosen under "Tarih :", and the daily sales
// report of a vehicle for that day.
class TransferLogPage : public QWidget
{
    Q_OBJECT
public:
    TransferLogPage(Database &dm, Session &session, QWidget *parent = nullptr);

    // Every activation of the window: the day back to today, the list read again.
    void activated();
    // "Günlük Araç Satış".
    void dailyVehicleSales();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void rebuildVehicles();

    Database &m_dm;
    DepotTransfers m_transfers;
    SnapshotModel *m_rows;
    QDateEdit *m_day;
    QTableView *m_list;
    QComboBox *m_vehicle;
    QPushButton *m_report;
};

} // namespace zozir
