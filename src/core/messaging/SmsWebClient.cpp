#include "SmsWebClient.h"

namespace zozir {

SmsWebClient::SmsWebClient(QObject *parent) : QObject(parent) {}
SmsWebClient::~SmsWebClient() = default;
QString SmsWebClient::baseAddress(SmsInterface interface) const { return m_base[int(interface)]; }
void SmsWebClient::setBaseAddress(SmsInterface interface, const QString &address) { m_base[int(interface)] = address; }
int SmsWebClient::timeout() const { return m_timeout; }
void SmsWebClient::setTimeout(int ms) { m_timeout = ms; }
void SmsWebClient::post(const SmsRequest &, QObject *, Done done) { done(Reply{{}, QStringLiteral("Yok")}); }

} // namespace zozir
