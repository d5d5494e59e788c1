#pragma once

#include <QDialog>

class QLineEdit;

namespace zozir {

class Session;

// A database without users: the first administrator chooses his name and password and gets
// every right. There is no built-in user.
class FirstAdministratorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstAdministratorDialog(Session &session, QWidget *parent = nullptr);
    void save();

private:
    Session &m_session;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
};

} // namespace zozir
