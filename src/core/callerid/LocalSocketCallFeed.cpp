/*
 * Receives calls over a per-user local socket. start refuses to listen while another live copy
 * answers on the name; otherwise it clears a stale socket and listens. Each connection carries one
 * request, which serve answers before closing it. request() builds the line a client sends, and
 * whoListens asks a running copy to identify itself.
 */
#include "LocalSocketCallFeed.h"

#include "CallerNumber.h"
#include "data/AppPaths.h"
#include "data/Clock.h"

#include <QCoreApplication>

#include <QLocalSocket>

namespace zozir {

LocalSocketCallFeed::LocalSocketCallFeed(const QString &name, QObject *parent)
    : CallerIdDevice(parent), m_name(name)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Every queued connection is taken, since one signal can stand for several.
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
    // With USER set to "op" and no ZOZIR_CALL_SOCKET, the name is "zozir-call-op".
    return QStringLiteral("zozir-call-") + user;
}

bool LocalSocketCallFeed::start(QString *error)
{
    stop();
    // A socket left by a crashed run is removed; one that answers belongs to a running copy
    // of the program and stays with it.
    const QString other = whoListens(m_name);
    if (!other.isEmpty()) {
        if (error)
            *error = QStringLiteral("Aramalar bu bilgisayarda çalışan başka bir Zozir'e gidiyor "
                                    "(%1). Bu pencere arama almayacak; aramaları burada almak "
                                    "için önce diğerini kapatıp bu programı yeniden başlatın.")
                         .arg(other);
        return false;
    }
    // This is reached only when no copy answered, so any socket left at this name is stale.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        if (error)
            *error = m_server.errorString();
        return false;
    }
    return true;
}

QString LocalSocketCallFeed::whoListens(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(200))
        return {};
    probe.write("?\n");
    probe.flush();
    QByteArray answer;
    // Reads until the answer holds a newline or 500 ms pass without new data.
    while (!answer.contains('\n') && probe.waitForReadyRead(500))
        answer += probe.readAll();
    const QStringList f = QString::fromUtf8(answer).trimmed().split(QLatin1Char(' '));
    // A listener that does not answer in the ZOZIR format is still reported as present, only
    // without details.
    if (f.value(0) != QLatin1String("ZOZIR"))
        return QStringLiteral("bir program");
    return QStringLiteral("süreç %1, veritabanı %2")
        .arg(f.value(1), f.mid(2).join(QLatin1Char(' ')));
}

void LocalSocketCallFeed::stop()
{
    if (m_server.isListening())
        m_server.close();
}

QByteArray LocalSocketCallFeed::request(const QString &number, const QString &line,
                                        const QString &when)
{
    // Tabs and line breaks are removed from each field so that no field can add fields or end the
    // request early.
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
            // Without a newline the request is incomplete; more than 4096 bytes with none ends the
            // connection instead of buffering further.
            if (socket->bytesAvailable() > 4096) // not a caller number
                socket->abort();
            return;
        }
        const QString request = QString::fromUtf8(socket->readLine()).trimmed();
        if (request == QLatin1String("?")) {
            socket->write(QStringLiteral("ZOZIR %1 %2\n")
                              .arg(QCoreApplication::applicationPid())
                              .arg(AppPaths::databasePath())
                              .toUtf8());
            socket->flush();
            socket->disconnectFromServer();
            return;
        }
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
