#pragma once

#include "data/DatabaseAddress.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace zozir {

// "Veritabanı nerede?": this computer's own file, or a database on the shop's MariaDB server
// that several seats share. Asked once at the first start of a seat, and from the settings
// to change it (counted from the next start). A server is tried before it is saved.
class DatabaseLocationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseLocationDialog(QWidget *parent = nullptr);

    // Shows the saved choice (the settings' use) with the note that it counts from the next
    // start.
    void showSaved();
    // The chosen place: an empty text for the file in the data folder, or the server address.
    QString location() const;
    // The password typed for the server (for this start), empty for a file.
    QString password() const;
    // Tries the server; true and saves the setting (and the password when asked to) when the
    // choice is sound, else says why.
    bool save();

private:
    void chooseServer(bool server);
    DatabaseAddress address() const;
    bool tryServer();

    QRadioButton *m_local;
    QRadioButton *m_server;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QLineEdit *m_name;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_remember;
    QLabel *m_note;
};

// The password of a server address, with "Parolayı hatırla".
class ServerPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServerPasswordDialog(const DatabaseAddress &address, QWidget *parent = nullptr);
    QString password() const;
    bool remember() const;

private:
    QLineEdit *m_password;
    QCheckBox *m_remember;
};

} // namespace zozir
