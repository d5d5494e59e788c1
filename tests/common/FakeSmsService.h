#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSslConfiguration>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace zozir::test {

// The SMS web service on the loopback interface: reads each whole request (up to its
// Content-Length), records its path and body, and answers from a queue of scripted replies
// per path. A path without a scripted reply gets an empty body. Runs on the event loop of the
// test (gtest's application or QtTest's), so a test waits for the client's callback with
// waitFor / QTRY_*.
class FakeSmsService : public QObject
{
public:
    struct Request
    {
        QString path;
        QByteArray body;
        QByteArray contentType;
    };
    enum class Kind { Answer, Silent, Close };

    FakeSmsService() : FakeSmsService(nullptr) {}
    // With a configuration (certificate and key) the service speaks HTTPS.
    explicit FakeSmsService(const QSslConfiguration *tls)
    {
        if (tls) {
            auto ssl = std::make_unique<QSslServer>();
            ssl->setSslConfiguration(*tls);
            m_server = std::move(ssl);
            m_tls = true;
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        // A TLS connection is pending once its handshake is done.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
                         [this] { accept(); });
    }

    bool listening() const { return m_server->isListening(); }
    quint16 port() const { return m_server->serverPort(); }
    // What the client sets as the base address of every interface.
    QString address() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(port());
    }

    // The next request to `path` gets `body` (bytes as given; a QString goes out as UTF-8).
    void answer(const QString &path, const QByteArray &body) { push(path, {Kind::Answer, body}); }
    void answer(const QString &path, const QString &body) { answer(path, body.toUtf8()); }
    // The next request to `path` is read and never answered (the client's timeout).
    void silent(const QString &path) { push(path, {Kind::Silent, {}}); }
    // The next request to `path` is read and its connection closed without an answer. Qt's
    // client sends a request once more when its connection closes before any answer, so a
    // service that closes closes that second try too (`times`).
    void close(const QString &path, int times = 2)
    {
        for (int i = 0; i < times; ++i)
            push(path, {Kind::Close, {}});
    }
    // Stops listening: a client then finds no service at the address.
    // Stops listening and drops the open connections: a client then finds no service at the
    // address, not even on a connection it kept alive.
    void stop()
    {
        m_server->close();
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
    }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const
    {
        QList<Request> out;
        for (const Request &r : m_requests)
            if (r.path == path)
                out << r;
        return out;
    }
    void clearRequests() { m_requests.clear(); }

private:
    struct Scripted
    {
        Kind kind = Kind::Answer;
        QByteArray body;
    };

    void push(const QString &path, const Scripted &s) { m_script[path].enqueue(s); }

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            auto *buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                for (;;) {
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    QByteArray contentType;
                    const QList<QByteArray> lines = head.split('\n');
                    for (const QByteArray &raw : lines) {
                        const QByteArray line = raw.trimmed();
                        const qsizetype colon = line.indexOf(':');
                        if (colon < 0)
                            continue;
                        const QByteArray name = line.left(colon).trimmed().toLower();
                        if (name == "content-length")
                            length = line.mid(colon + 1).trimmed().toLongLong();
                        else if (name == "content-type")
                            contentType = line.mid(colon + 1).trimmed();
                    }
                    if (buffer->size() < end + 4 + length)
                        return;
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    Request r;
                    r.path = QString::fromLatin1(first.value(1));
                    r.body = buffer->mid(end + 4, length);
                    r.contentType = contentType;
                    buffer->remove(0, end + 4 + length);
                    m_requests << r;
                    reply(socket, r.path);
                }
            });
        }
    }

    void reply(QTcpSocket *socket, const QString &path)
    {
        Scripted s;
        if (!m_script.value(path).isEmpty())
            s = m_script[path].dequeue();
        switch (s.kind) {
        case Kind::Silent:
            return;
        case Kind::Close:
            socket->abort();
            socket->deleteLater();
            return;
        case Kind::Answer:
            break;
        }
        QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(s.body.size()) + "\r\n\r\n" + s.body;
        socket->write(out);
    }

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QString, QQueue<Scripted>> m_script;
    QList<Request> m_requests;
};

} // namespace zozir::test
