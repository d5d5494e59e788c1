/*
 * Posts SmsRequest bodies to the service through one QNetworkAccessManager and hands each outcome
 * to a callback as a Reply. post() records the masked request, builds the URL from the interface's
 * base address plus the request path, and counts the replies still pending, so busyChanged fires
 * only when that count leaves or returns to zero.
 */
#include "SmsWebClient.h"

#include "data/Settings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace zozir {

namespace {

QString settingAddress(SmsInterface interface)
{
    switch (interface) {
    case SmsInterface::Processing:
        return Settings::SmsService::processing.value();
    case SmsInterface::ManySender:
        return Settings::SmsService::manySender.value();
    case SmsInterface::Gateway:
        return Settings::SmsService::gateway.value();
    }
    return {};
}

} // namespace

SmsWebClient::SmsWebClient(QObject *parent)
    : QObject(parent), m_net(new QNetworkAccessManager(this))
{
}

SmsWebClient::~SmsWebClient() = default;

QString SmsWebClient::baseAddress(SmsInterface interface) const
{
    // One slot per enumerator; an empty slot falls back to the trimmed setting, while an address
    // set here is used untrimmed.
    const QString &own = m_base[int(interface)];
    return own.isEmpty() ? settingAddress(interface).trimmed() : own;
}

void SmsWebClient::setBaseAddress(SmsInterface interface, const QString &address)
{
    m_base[int(interface)] = address;
}

int SmsWebClient::timeout() const
{
    // Zero or a negative value, such as the default -1, means the setting is used.
    return m_timeout > 0 ? m_timeout : Settings::SmsService::timeoutMs.value();
}

void SmsWebClient::setTimeout(int ms)
{
    m_timeout = ms;
}

void SmsWebClient::post(const SmsRequest &request, QObject *context, Done done)
{
    m_lastRequest = request.masked();
    QPointer<QObject> guard(context);
    // With a null context the answer is always delivered; with a context that has since been
    // destroyed it is dropped.
    const bool hadContext = context != nullptr;
    // The answer goes to the caller only while the window that asked still exists.
    const auto deliver = [guard, hadContext, done](const Reply &reply) {
        if (hadContext && !guard)
            return;
        if (done)
            done(reply);
    };

    QString base = baseAddress(request.interface);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + request.path);
    if (base.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        // Told asynchronously like every other answer, so callers have one path.
        const Reply reply{{}, QStringLiteral("SMS servisinin adresi ayarlanmamış.")};
        // Queued on this object, so `done` runs after post() returns; m_pending is untouched and
        // busyChanged does not fire.
        QMetaObject::invokeMethod(
            this, [deliver, reply] { deliver(reply); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest req(url);
    // Only the many-sender send begins with a declaration naming ISO-8859-9, so only it is
    // labelled with that charset.
    const bool latin5 = request.body.startsWith("<?xml") && request.body.contains("ISO-8859-9");
    req.setHeader(QNetworkRequest::ContentTypeHeader,
                  latin5 ? QByteArrayLiteral("text/xml; charset=ISO-8859-9")
                         : QByteArrayLiteral("text/xml; charset=utf-8"));
    req.setTransferTimeout(timeout());

    QNetworkReply *reply = m_net->post(req, request.body);
    if (++m_pending == 1)
        emit busyChanged(true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, deliver] {
        reply->deleteLater();
        Reply out;
        if (reply->error() == QNetworkReply::NoError) {
            // The services answer in plain ASCII codes, numbers and ids.
            out.answer = QString::fromUtf8(reply->readAll());
        } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                   reply->error() == QNetworkReply::TimeoutError) {
            out.error = QStringLiteral("SMS servisi zamanında cevap vermedi.");
        } else {
            out.error = QStringLiteral("SMS servisine ulaşılamadı: %1").arg(reply->errorString());
        }
        // Counted down before delivery, so a callback that reads pending() or posts again sees
        // this request as finished.
        if (--m_pending == 0)
            emit busyChanged(false);
        deliver(out);
    });
}

} // namespace zozir
