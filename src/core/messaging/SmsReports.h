#pragma once

#include "SmsRequests.h"
#include "SmsWebClient.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace zozir {

class SnapshotModel;

// The two "SMS Rapor" windows without their widgets: the job log and the reports the service
// gives about a job or a period, read from its answers into lines of text.
namespace SmsReports {

// "Tarih", "ID" of `giden_sms`, newest first (descending `sira_no`); rows without an id (the
// single messages the desk logs) are left out, since no report can be asked for them.
void loadJobs(const QSqlDatabase &db, SnapshotModel &into);

// The Turkish month names "Ocak" … "Aralık" and the years the first window offers.
QStringList monthNames();
QStringList years(); // "2008" … the current year + 1

// Reading the answers (pure; the tests feed them the service's texts).
QStringList processingJobLines(const QString &answer);
QStringList manySenderJobLines(const QString &answer);
QStringList monthListLines(const QString &answer);
struct GatewayReport
{
    QStringList lines;
    int total = 0, delivered = 0, waiting = 0, failed = 0;
};
GatewayReport gatewayJobLines(const QString &answer, const QString &jobId);
GatewayReport gatewayPeriodLines(const QString &answer);

// The requests, posted through the client; `done` gets the lines (or the service's
// unreachability in `error`, then no lines and counters at zero).
struct Result
{
    QStringList lines;
    int total = 0, delivered = 0, waiting = 0, failed = 0; // the second window's counters
    QString error;                                         // Turkish: the service was not reached
};
using Done = std::function<void(const Result &)>;

// First window: the job report goes to the many-sender interface when `sms_tipi` is true,
// else to the processing interface.
void firstJobReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                    QObject *context, Done done);
void firstMonthList(const QSqlDatabase &db, SmsWebClient &client, int year, int month,
                    QObject *context, Done done);
// Second window, through the gateway.
void secondJobReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                     QObject *context, Done done);
void secondPeriodReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                        const QDate &from, const QDate &to, QObject *context, Done done);

} // namespace SmsReports
} // namespace zozir
