#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace zozir {

// The three web-service interfaces of the SMS service.
enum class SmsInterface {
    Processing, // "/xml/process.aspx"
    ManySender, // "/ManySender.aspx", "/GetContour.aspx", "/Report.aspx", "/SmsList.aspx"
    Gateway     // "/com.mobilus"
};

// What the requests need of the account: `sms_ayari` and the two deployment settings.
struct SmsAccount
{
    QString user;          // `kullanici`
    QString password;      // `sifre`
    QString channel;       // `kanal_kodu`
    QString organizer;     // `organizator`
    QString developerCode; // the code the service gave this software (a setting)
    QString accountSuffix; // the gateway's suffix after the user name (a setting)
};

// One request: the interface, the path on its host and the body, byte for byte as the
// service reads it. Every value is escaped (SmsTexts::xmlValue / cdataValue); the fixed texts
// stand as the service expects them, blanks included.
struct SmsRequest
{
    SmsInterface interface = SmsInterface::Processing;
    QString path;     // "/xml/process.aspx", ...
    QByteArray body;  // UTF-8; the many-sender send in ISO-8859-9, as its declaration says
    QString password; // as placed in the body, for masked()
    // The body as text with the password written as asterisks, for the diagnostic view.
    QString masked() const;
};

namespace SmsRequests {

// Sends. `numbers` is the list as SmsTexts::numberList made it; `stamp` SmsTexts::timeStamp.
SmsRequest sendProcessing(const SmsAccount &a, const QString &text, const QString &numbers,
                          const QString &stamp);
SmsRequest sendManySender(const SmsAccount &a, const QString &text, const QString &numbers,
                          const QString &stamp);
SmsRequest sendGateway(const SmsAccount &a, const QString &text, const QString &numbers,
                       const QString &stamp);

// Credit queries.
SmsRequest creditsManySender(const SmsAccount &a);
SmsRequest creditsProcessing(const SmsAccount &a);
SmsRequest creditsGateway(const SmsAccount &a);

// Reports.
SmsRequest jobReportProcessing(const SmsAccount &a, const QString &jobId);
SmsRequest jobReportManySender(const SmsAccount &a, const QString &jobId);
SmsRequest monthList(const SmsAccount &a, int year, int month);
SmsRequest jobReportGateway(const SmsAccount &a, const QString &jobId);
SmsRequest periodReportGateway(const SmsAccount &a, const QString &jobId, const QDate &from,
                               const QDate &to);

} // namespace SmsRequests
} // namespace zozir
