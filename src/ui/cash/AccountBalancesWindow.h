#pragma once

#include "cash/AccountTransfers.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace zozir {

class Database;
class Session;

// "Hesap Bakiyeleri": every account's balance up to today beside its name, the totals per
// currency, and the balance report.
class AccountBalancesWindow : public QDialog
{
    Q_OBJECT
public:
    AccountBalancesWindow(Database &dm, Session &session, QWidget *parent = nullptr);

    // The lists and totals read again; what every showing of the window does.
    void reload();
    // "Rapor Yazdır".
    void printReport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AccountTransfers m_transfers;
    QListWidget *m_names;
    QListWidget *m_balances;
    QLabel *m_tl;
    QLabel *m_eur;
    QLabel *m_usd;
};

} // namespace zozir
