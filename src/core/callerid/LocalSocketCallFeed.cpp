#include "LocalSocketCallFeed.h"

#include "CallerNumber.h"
#include "data/Clock.h"

#include <QLocalSocket>

namespace zozir {

LocalSocketCallFeed::LocalSocketCallFeed(const QString &name, QObject *parent)
    : CallerIdDevice(parent), m_name(name)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server.nextPendingConnection())
            serve(s);
    });
}

QString LocalSocketCallFeed::defaultName()
{
    const QString env = qEnvironmentVariable("ZOZIR_CALL_SOCKET");
    if (!env.isEmpty())
        return env;
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("zozir");
    return QStringLiteral("zozir-call-") + user;
}

bool LocalSocketCallFeed::start(QString *error)
{
    stop();
    // A socket left by a crashed run is removed; one that answers belongs to a running copy
    // of the program and stays with it.
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200)) {
            if (error)
                *error = QStringLiteral("Arama kanalı başka bir Zozir tarafından kullanılıyor.");
            return false;
        }
    }
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        if (error)
            *error = m_server.errorString();
        return false;
    }
    return true;
}

void LocalSocketCallFeed::stop()
{
    if (m_server.isListening())
        m_server.close();
}

QByteArray LocalSocketCallFeed::request(const QString &number, const QString &line,
                                        const QString &when)
{
    auto clean = [](QString s) {
        s.remove(QLatin1Char('\t'));
        s.remove(QLatin1Char('\n'));
        s.remove(QLatin1Char('\r'));
        return s;
    };
    return (clean(number) + QLatin1Char('\t') + clean(line) + QLatin1Char('\t') + clean(when) +
            QLatin1Char('\n'))
        .toUtf8();
}

void LocalSocketCallFeed::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > 4096) // not a caller number
                socket->abort();
            return;
        }
        const QString request = QString::fromUtf8(socket->readLine()).trimmed();
        const QStringList f = request.split(QLatin1Char('\t'));
        DeviceCall call;
        call.kind = DeviceCall::Kind::MultiLine;
        call.number = f.value(0);
        call.line = f.value(1);
        call.dateTime = f.value(2);
        if (call.dateTime.isEmpty())
            call.dateTime = CallerNumber::deviceDateTimeText(Clock::now());
        const QString error = deliver(call);
        socket->write(error.isEmpty() ? QByteArray("OK\n")
                                      : QByteArray("HATA ") + error.simplified().toUtf8() + '\n');
        socket->flush();
        socket->disconnectFromServer();
    });
}

} // namespace zozir
