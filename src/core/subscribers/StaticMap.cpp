/*
 * Builds a static-map request URL from the machine settings and an address text, then fetches the
 * picture asynchronously and reports through the fetched and failed signals. Only one reply is
 * tracked at a time. fetch aborts and detaches any pending reply before it starts another, and
 * finished ignores replies that are no longer the tracked one. m_reply is a QPointer, so it reads
 * null once its reply object has been destroyed. Every outcome, including a missing service
 * address, reaches the caller through the event loop and never from inside fetch.
 */
#include "StaticMap.h"

#include "data/Settings.h"
#include "data/TurkishText.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace zozir {

// The network manager is a child of this object and is destroyed with it.
StaticMap::StaticMap(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

QString StaticMap::serviceAddress()
{
    // Trimmed, so stray blanks in the setting never reach the URL.
    return Settings::Map::address.value().trimmed();
}

QString StaticMap::serviceKey()
{
    return Settings::Map::key.value().trimmed();
}

QString StaticMap::requestUrl(const QString &address, int zoom)
{
    const QString service = serviceAddress();
    if (service.isEmpty())
        return {};
    // Folded to plain capitals with blanks as "+"; anything else that would end the value
    // early ("&", "#", "%") is escaped, so a typed address never changes the other fields.
    const QString center = QString::fromLatin1(
        QUrl::toPercentEncoding(TurkishText::mapAddress(address), QByteArrayLiteral("+")));
    QString url = service;
    // A service address that already carries a query string gets its fields appended after '&'
    // instead of '?'.
    url += service.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    url += QStringLiteral("maptype=roadmap&markers=size:mid|color:blue|center=") + center +
           QStringLiteral("&zoom=") + QString::number(zoom) +
           QStringLiteral("&size=800x600&sensor=false&f=q&source=s_q&hl=tr");
    const QString key = serviceKey();
    // The key is added only when one is set; it is percent-encoded like the address.
    if (!key.isEmpty())
        url += QStringLiteral("&key=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
    return url;
}

void StaticMap::fetch(const QString &address, int zoom)
{
    // The old reply is cleared from m_reply and disconnected before abort. Otherwise the finished
    // signal that abort brings would reach finished() and report the dropped search as failed.
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    const QString url = requestUrl(address, zoom);
    if (url.isEmpty()) {
        // Queued like a network answer, so callers see one order of events in every case.
        QTimer::singleShot(0, this,
                           [this] { emit failed(QStringLiteral("Harita servisi ayarlanmamış.")); });
        return;
    }
    QNetworkRequest request{QUrl(url, QUrl::TolerantMode)};
    // Each request copies the current m_timeoutMs, so setTimeout affects only requests made after
    // it.
    request.setTransferTimeout(m_timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zozir"));
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // The lambda captures the reply, so finished() can tell a replaced reply from the current one.
    // The connection is tied to this object's lifetime.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

// Turns a failed reply into a Turkish message. Network-level errors get a fixed explanation. Other
// failures show the HTTP status if the server sent one, and Qt's own error text otherwise.
static QString failureText(QNetworkReply *reply)
{
    const QString prefix = QStringLiteral("Harita alınamadı: ");
    switch (reply->error()) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return prefix + QStringLiteral("İnternet bağlantısı yok ya da harita sunucusu bulunamadı.");
    case QNetworkReply::ConnectionRefusedError:
        return prefix + QStringLiteral("harita sunucusu bağlantıyı kabul etmedi.");
    case QNetworkReply::OperationCanceledError: // the transfer timeout ends a request this way
    case QNetworkReply::TimeoutError:
        return prefix + QStringLiteral("harita sunucusu zamanında yanıt vermedi.");
    case QNetworkReply::RemoteHostClosedError:
        return prefix + QStringLiteral("harita sunucusu bağlantıyı kesti.");
    case QNetworkReply::SslHandshakeFailedError:
        return prefix + QStringLiteral("güvenli bağlantı kurulamadı.");
    default:
        break;
    }
    // Example: a 403 answer falls through to here and gives "Harita alınamadı: harita sunucusu
    // hata verdi (HTTP 403).".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0)
        return prefix + QStringLiteral("harita sunucusu hata verdi (HTTP %1).").arg(status);
    return prefix + reply->errorString();
}

void StaticMap::finished(QNetworkReply *reply)
{
    // Every reply is scheduled for deletion, including the replaced ones that return early below.
    reply->deleteLater();
    // A reply that m_reply no longer points to belongs to a dropped search and reports nothing.
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    // The reply's URL is sent along with the picture, so the receiver knows which request it
    // shows.
    const QString url = reply->url().toString();
    if (reply->error() != QNetworkReply::NoError) {
        emit failed(failureText(reply));
        return;
    }
    QImage map;
    // A successful HTTP answer whose body is not a decodable image, such as an error page, still
    // counts as a failure.
    if (!map.loadFromData(reply->readAll())) {
        emit failed(QStringLiteral("Harita alınamadı: sunucunun yanıtı bir resim değil."));
        return;
    }
    emit fetched(map, url);
}

} // namespace zozir
