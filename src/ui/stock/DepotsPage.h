#pragma once

#include "stock/DepotTransfers.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace zozir {

class Database;
class Session;
class SnapshotModel;

// "Depolar": stock moved between the central depot or a vehicle (left) and the chosen account
// (right). "Ürün Aktar" loads the left list's current product into the account, "Geri Al"
// gives the account's current product back to the left side.
class DepotsPage : public QWidget
{
    Q_OBJECT
public:
    DepotsPage(Database &dm, Session &session, QWidget *parent = nullptr);

    // Every activation of the window: the central barcode box emptied, the lists read again.
    void activated();

    // The commands, as their buttons run them.
    void load();          // "Ürün Aktar"
    void unload();        // "Geri Al"
    void accountReport(); // "Rapor Al"

signals:
    void stockChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildAccountLists();
    void reloadCentral();
    void reloadVehicle();
    void reloadAccount();
    void reloadAll();
    void showCurrentProducts();
    QString currentProduct(const QTableView *list, const SnapshotModel *rows) const;
    DepotTransfers::Move move(const QString &product, const QLineEdit *quantity) const;
    bool centralShown() const;

    Database &m_dm;
    DepotTransfers m_transfers;
    SnapshotModel *m_centralRows;
    SnapshotModel *m_vehicleRows;
    SnapshotModel *m_accountRows;
    QTabWidget *m_sources;
    QLineEdit *m_centralBarcode;
    QTableView *m_centralList;
    QComboBox *m_vehicle;
    QTableView *m_vehicleList;
    QComboBox *m_account;
    QLineEdit *m_accountBarcode;
    QTableView *m_accountList;
    QLabel *m_loadProduct;
    QLineEdit *m_loadQuantity;
    QPushButton *m_load;
    QLabel *m_unloadProduct;
    QLineEdit *m_unloadQuantity;
    QPushButton *m_unload;
    QPushButton *m_report;
    QString m_centralCode; // the barcode the lists are narrowed to; empty: every row
    QString m_accountCode;
    QString m_vehicleShown; // whose rows the lists hold
    QString m_accountShown;
};

} // namespace zozir
