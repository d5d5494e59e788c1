/*
 * Thin single-statement access to three tables over the shared connection: the stored SMS setting,
 * the log of sent messages, and the dealer's messages loaded into a snapshot model.
 */
#include "MessageLog.h"

#include "data/DateText.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

QVariant MessageLog::smsType() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT sms_tipi FROM sms_ayari LIMIT 1"));
}

void MessageLog::logSent(const QString &number, const QString &text, const QDate &day) const
{
    // The day is stored in DateText's short form, not the ISO form the order lines use.
    Sql::exec(m_db, QStringLiteral("INSERT INTO giden_sms (numara, mesaj, tarih) VALUES (?, ?, ?)"),
              {number, text, DateText::shortDate(day)});
}

void MessageLog::loadMessages(SnapshotModel &into) const
{
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT tarih AS \"Tarih\", mesaj AS \"Mesaj\" "
                                                 "FROM mesajlar ORDER BY tarih DESC"));
    into.load(q);
}

} // namespace zozir
