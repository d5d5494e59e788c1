#include "BulkSms.h"

namespace zozir {

SmsAccount BulkSms::account(const QSqlDatabase &) { return {}; }
bool BulkSms::smsType(const QSqlDatabase &) { return false; }
bool BulkSms::prepaid(const QSqlDatabase &) { return false; }
int BulkSms::searchRecipients(const QSqlDatabase &, const QString &, const QString &, const QString &, SnapshotModel &) { return 0; }
QStringList BulkSms::groups(const QSqlDatabase &) { return {}; }
QList<std::pair<QString, QString>> BulkSms::readyMessages(const QSqlDatabase &) { return {}; }
void BulkSms::logJob(const QSqlDatabase &, const QString &, const QDate &) {}
bool BulkSms::send(const QString &, const QStringList &, const QDateTime &, QObject *, Done) { return false; }
void BulkSms::credits(QObject *, Done) {}
void BulkSms::sendSingle(const QSqlDatabase &, SmsWebClient &, SmsInterface, const QString &, const QString &, QObject *, Done done) { done(Outcome{}); }

} // namespace zozir
