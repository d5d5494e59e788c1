#pragma once

#include "GsmModem.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace zozir {

class SnapshotModel;

// The messages that go out through the GSM modem, one at a time, in the order given: the
// "SMS Gönder" window's, the caller card's automatic order SMS. Each is a row of
// `bekleyen_sms` until the modem took it, so a message that failed (or was cut off by the
// program closing) is kept with its reason for the operator to send again or delete. The
// port and the pause are read from `admin` for every message.
class SmsOutbox : public QObject
{
    Q_OBJECT
public:
    explicit SmsOutbox(QSqlDatabase db, QObject *parent = nullptr);
    ~SmsOutbox() override;

    GsmModem &modem() { return m_modem; }

    // The name this seat's rows carry (the machine's name): at start-up only this seat's
    // messages that were cut off become kept failures, never those another seat is sending.
    static QString seat();

    // Queues a message; its row number, or -1 when it could not be stored (DbError is
    // swallowed and told through Messages: a courtesy SMS never stops the caller).
    qint64 enqueue(const QString &number, const QString &text);
    // A kept message goes into the queue again / is dropped.
    void retry(qint64 id);
    void remove(qint64 id);
    // The kept (failed) messages: "Zaman", "Telefon", "Mesaj", "Hata", then the hidden row
    // number; newest first.
    void loadFailed(SnapshotModel &into) const;
    int failedCount() const;
    // Messages waiting or going out.
    int queued() const;

    // Rows left waiting by a program that closed before sending them become kept failures;
    // run once at start-up.
    void recoverInterrupted();

signals:
    void sent(qint64 id);
    void failed(qint64 id, const QString &error);
    // A row was added, sent, failed, retried or removed.
    void changed();

private:
    void next();
    void done(bool delivered, const QString &error);

    QSqlDatabase m_db;
    GsmModem m_modem;
    qint64 m_current = -1; // the message the modem has
    QList<qint64> m_queue; // this outbox's messages waiting, oldest first
};

} // namespace zozir
