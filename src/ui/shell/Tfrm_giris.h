#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zozir {

class DM;
class Session;

// "Zozir - Kullanıcı Girişi": nothing starts without a login. Wrong name or password may be
// tried again without limit; "Çıkış" ends the program.
class Tfrm_giris : public QDialog
{
    Q_OBJECT
public:
    Tfrm_giris(DM &dm, Session &session, QWidget *parent = nullptr);
    QLineEdit *userName() const { return m_name; }
    QLineEdit *password() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *exitButton() const { return m_exit; }

    void tryLogin();

protected:
    void reject() override; // Esc and the title bar's close are refused until done
    void closeEvent(QCloseEvent *event) override;

private:
    DM &m_dm;
    Session &m_session;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_exit;
    bool m_done = false;
};

} // namespace zozir
