#include "SmsRequests.h"

namespace zozir {

QString SmsRequest::masked() const { return QString::fromUtf8(body); }

namespace SmsRequests {
SmsRequest sendProcessing(const SmsAccount &, const QString &, const QString &, const QString &) { return {}; }
SmsRequest sendManySender(const SmsAccount &, const QString &, const QString &, const QString &) { return {}; }
SmsRequest sendGateway(const SmsAccount &, const QString &, const QString &, const QString &) { return {}; }
SmsRequest creditsManySender(const SmsAccount &) { return {}; }
SmsRequest creditsProcessing(const SmsAccount &) { return {}; }
SmsRequest creditsGateway(const SmsAccount &) { return {}; }
SmsRequest jobReportProcessing(const SmsAccount &, const QString &) { return {}; }
SmsRequest jobReportManySender(const SmsAccount &, const QString &) { return {}; }
SmsRequest monthList(const SmsAccount &, int, int) { return {}; }
SmsRequest jobReportGateway(const SmsAccount &, const QString &) { return {}; }
SmsRequest periodReportGateway(const SmsAccount &, const QString &, const QDate &, const QDate &) { return {}; }
} // namespace SmsRequests
} // namespace zozir
