#pragma once

#include <QImage>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace zozir {

// The street map of an address as one picture from a static-map web service. The service's
// address ("harita/adres") and an optional key ("harita/anahtar") are per-machine settings.
// One request at a time: a new search drops the answer of the previous one.
class StaticMap : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultZoom = 16;
    static constexpr int DefaultTimeoutMs = 8000;

    explicit StaticMap(QObject *parent = nullptr);

    static QString serviceAddress();
    static QString serviceKey();
    // The request for an address text as typed (Turkish letters, blanks) at a zoom level;
    // empty when no service is set.
    static QString requestUrl(const QString &address, int zoom);

    void setTimeout(int ms) { m_timeoutMs = ms; }
    // Asks for the map; the answer comes later as fetched() or failed().
    void fetch(const QString &address, int zoom);
    bool busy() const { return m_reply != nullptr; }

signals:
    void fetched(const QImage &map, const QString &url);
    void failed(const QString &message);

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace zozir
