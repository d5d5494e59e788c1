#pragma once

#include "cash/AccountTransfers.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace zozir {

class Database;
class Session;

// "Hesabtan Hesaba Aktar": an amount moved from one account to another as a pair of cash
// entries ("Virman"). Each list shows its account's balance beside it.
class AccountTransferDialog : public QDialog
{
    Q_OBJECT
public:
    AccountTransferDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    // The lists read again, both balances shown, "Tarih :" today and "Tutar :" "0"; what
    // every showing of the window does.
    void activated();
    // The two accounts and the amount chosen as the operator would (screenshots, tests).
    void choose(const QString &from, const QString &to, const QString &amount);
    // "Aktar".
    void transfer();

signals:
    void transferred(); // after a transfer was committed

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBalance(const QComboBox *account, QLabel *into);

    AccountTransfers m_transfers;
    QComboBox *m_from;
    QComboBox *m_to;
    QLabel *m_fromBalance;
    QLabel *m_toBalance;
    QLineEdit *m_amount;
    QDateEdit *m_day;
};

} // namespace zozir
