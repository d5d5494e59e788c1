#include "SmsReports.h"

namespace zozir::SmsReports {

void loadJobs(const QSqlDatabase &, SnapshotModel &) {}
QStringList monthNames() { return {}; }
QStringList years() { return {}; }
QStringList processingJobLines(const QString &) { return {}; }
QStringList manySenderJobLines(const QString &) { return {}; }
QStringList monthListLines(const QString &) { return {}; }
GatewayReport gatewayJobLines(const QString &, const QString &) { return {}; }
GatewayReport gatewayPeriodLines(const QString &) { return {}; }
void firstJobReport(const QSqlDatabase &, SmsWebClient &, const QString &, QObject *, Done done) { done({}); }
void firstMonthList(const QSqlDatabase &, SmsWebClient &, int, int, QObject *, Done done) { done({}); }
void secondJobReport(const QSqlDatabase &, SmsWebClient &, const QString &, QObject *, Done done) { done({}); }
void secondPeriodReport(const QSqlDatabase &, SmsWebClient &, const QString &, const QDate &, const QDate &, QObject *, Done done) { done({}); }

} // namespace zozir::SmsReports
