#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zozir {

class Database;
class InternetAccounts;

// "İnternet Hesabı": a vehicle's login on the internet order server, read and written there
// (nothing of it is kept here). `openFor` shows the panel and reads the account on a worker;
// "Tamam" writes it and hides the panel, "İptal" hides it. A server error is shown and the
// panel stays as it was: closed when the reading failed, open with what was typed when the
// writing failed.
class VehicleAccountPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int UserLength = 50;
    static constexpr int PasswordLength = 100;

    explicit VehicleAccountPanel(Database &dm, QWidget *parent = nullptr);

    void openFor(int hesapNo, const QString &accountName);
    // The server is being asked or written to.
    bool busy() const { return m_busy; }
    int hesapNo() const { return m_hesapNo; }

signals:
    // The panel hid itself ("Tamam" done, "İptal", or the reading failed).
    void closed();

private:
    void confirm();
    void cancel();
    void setBusy(bool busy, const QString &note = {});
    void finish();

    Database &m_dm;
    QLabel *m_title;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLabel *m_state;
    QLabel *m_note;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPointer<InternetAccounts> m_request;
    int m_hesapNo = -1;
    QString m_accountName;
    QString m_customer;
    bool m_busy = false;
};

} // namespace zozir
