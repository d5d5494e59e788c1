#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace zozir {

class SnapshotModel;

// The messages the desk shows and sends: the SMS setting that chooses the sending path, the
// log of messages sent (`giden_sms`) and the dealer's messages (`mesajlar`).
class MessageLog
{
public:
    explicit MessageLog(QSqlDatabase db) : m_db(std::move(db)) {}

    // `sms_ayari.sms_tipi` as stored (a check-box text or a Boolean column, read by the caller).
    QVariant smsType() const;
    // A message that went out, logged with its day.
    void logSent(const QString &number, const QString &text, const QDate &day) const;
    // The messages page of the desk: "Tarih", "Mesaj", newest first.
    void loadMessages(SnapshotModel &into) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
