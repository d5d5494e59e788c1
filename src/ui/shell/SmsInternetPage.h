#pragma once

#include "SettingsPage.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class InternetAccounts;
class Session;
class SnapshotModel;

// "Toplu SMS / İnternet Hesabı": the SMS service's account, the ready-made messages and the
// dealer's account on the internet order service. The dealer's account is stored here first,
// then copied to the order server on a worker; the page says plainly when that copy failed.
class SmsInternetPage : public SettingsPage
{
    Q_OBJECT
public:
    SmsInternetPage(Database &dm, Session &session, QWidget *parent = nullptr);

    void opening() override;
    bool accept() override;
    void closing() override;

    bool editingMessage() const { return m_editing; }
    // A copy of the dealer's account is on its way to the server.
    bool sendingAccount() const { return m_sending; }

private:
    QWidget *buildService();
    QWidget *buildMessages();
    QWidget *buildDealer();
    void loadService();
    void saveService();
    void reloadMessages(const QString &select = {});
    void showCurrentMessage();
    void setMessageEditing(bool on);
    void newMessage();
    void editMessage();
    bool saveMessage();
    void cancelMessage();
    void deleteMessage();
    QString currentMessageName() const;
    void loadDealer();
    void saveDealer();
    void dealerCopied(const QString &error);

    Database &m_dm;
    // SMS service
    QLineEdit *m_organizer;
    QLineEdit *m_channel;
    QLineEdit *m_smsUser;
    QLineEdit *m_smsPassword;
    QCheckBox *m_smsType;
    QCheckBox *m_prepaid;
    // ready-made messages
    SnapshotModel *m_messages;
    QTableView *m_grid;
    QLineEdit *m_messageName;
    QPlainTextEdit *m_messageText;
    QLabel *m_messageCount;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_saveMessage;
    QPushButton *m_cancelMessage;
    QPushButton *m_delete;
    bool m_editing = false;
    QString m_editedName; // null while adding
    // dealer's internet account
    QLineEdit *m_internetUser;
    QLineEdit *m_internetPassword;
    QCheckBox *m_automatic;
    QPushButton *m_saveDealer;
    QLabel *m_dealerState;
    QPointer<InternetAccounts> m_copy;
    bool m_sending = false;
};

} // namespace zozir
