#pragma once

#include "shell/LoginDelay.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zozir {

class Database;
class Session;

// "Zozir - Kullanıcı Girişi": nothing starts without a login. Wrong name or password may be
// tried again; after the third failure in a row each attempt waits (LoginDelay), the window
// says how long and its button stays off until then; "Çıkış" ends the program.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(Database &dm, Session &session, QWidget *parent = nullptr);
    QLineEdit *userName() const { return m_name; }
    QLineEdit *password() const { return m_password; }
    LoginDelay &delay() { return m_delay; }

    void tryLogin();

protected:
    void reject() override; // Esc and the title bar's close are refused until done
    void closeEvent(QCloseEvent *event) override;

private:
    void showWait(); // the wait in force, if any, on the label and the button

    Database &m_dm;
    Session &m_session;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_exit;
    QLabel *m_wait;
    QTimer *m_waitTimer;
    LoginDelay m_delay;
    bool m_done = false;
};

} // namespace zozir
