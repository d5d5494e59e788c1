#pragma once

#include "shell/FutureWindows.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class SmsOutbox;
class SnapshotModel;

// "SMS Gönder": one message through the GSM modem. Callers fill "Mesaj" and "Telefon" and
// show it modally (the register's and the desk's "Sms Gönder"). "Gönder" hands the message to
// the outbox and waits for the modem without freezing: sent closes the window; a failure
// shows "Hata oluştu" with the reason and keeps the text. The messages the modem could not
// send (also the caller card's automatic ones) are listed below, to send again or delete.
class SmsSendDialog : public QDialog, public SmsComposer
{
    Q_OBJECT
public:
    SmsSendDialog(Database &dm, SmsOutbox &outbox, QWidget *parent = nullptr);

    // SmsComposer: fills both boxes and shows the window modally.
    void openWith(const QString &phone, const QString &text) override;
    // Fills the boxes without showing (tests, screenshots).
    void fill(const QString &phone, const QString &text);

    void send();          // "Gönder"
    void retryCurrent();  // "Tekrar Gönder" on the kept list
    void removeCurrent(); // "Sil" on the kept list
    bool isSending() const { return m_sending >= 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finished(qint64 id, bool sent, const QString &error);
    void messageEdited();
    void showBusy();
    qint64 currentFailed() const;
    void reloadFailed();

    Database &m_dm;
    SmsOutbox &m_outbox;
    QPlainTextEdit *m_message = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_left = nullptr;  // characters left of 160
    QLabel *m_state = nullptr; // "Gönderiliyor…", the last failure
    QPushButton *m_send = nullptr;
    QProgressBar *m_busy = nullptr; // while the modem works
    QTableView *m_failed = nullptr;
    SnapshotModel *m_failedModel = nullptr;
    qint64 m_sending = -1;  // the outbox row this window waits for
    qint64 m_retrying = -1; // a kept message sent again from the list
};

} // namespace zozir
