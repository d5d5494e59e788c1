/*
 * Asks the update server how many releases newer than the installed one it lists. fromSettings()
 * reads the server from Settings. newerReleases() opens a short-lived QMARIADB connection with a
 * unique name and counts rows. start() runs that on a thread of its own and hands the count to the
 * finished signal on the application's thread. -1 stands for not configured, not reachable, or a
 * failed query.
 */
#include "UpdateCheck.h"

#include "data/Settings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace zozir {

UpdateCheck::Server UpdateCheck::fromSettings()
{
    Server v;
    v.host = Settings::UpdateServer::host.value();
    v.port = Settings::UpdateServer::port.value();
    v.database = Settings::UpdateServer::database.value();
    v.user = Settings::UpdateServer::user.value();
    v.password = Settings::UpdateServer::password.value();
    return v;
}

QSqlDatabase UpdateCheck::Server::connection(const QString &name, int timeoutSeconds) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    // The same number of seconds bounds connecting, reading and writing.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=%1")
                             .arg(timeoutSeconds));
    return db;
}

int UpdateCheck::newerReleases(const Server &server, const QString &installedVersion)
{
    if (!server.configured())
        return -1;
    // A fresh UUID keeps concurrent checks on separate connections.
    const QString name =
        QStringLiteral("guncelle_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int result = -1;
    {
        // Two seconds per step keeps an unreachable server from holding the check for long.
        QSqlDatabase db = server.connection(name, 2);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "SELECT COUNT(*) FROM guncellemeler_yeni WHERE program = ? AND surum > ?"));
            q.addBindValue(QStringLiteral("vavov_uzo"));
            q.addBindValue(releaseNumber(installedVersion));
            if (q.exec() && q.next())
                result = q.value(0).toInt();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Two digits per part. Example: "2.5.13" gives 2→205→20513. "2.5" gives 20500. A single part is
// returned as is: "3" gives 3. Parts after the third are ignored, and a part that is not a number
// counts as 0.
qint64 UpdateCheck::releaseNumber(const QString &version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    qint64 n = 0;
    for (int i = 0; i < 3; ++i)
        n = n * 100 + parts.value(i).toLongLong();
    return parts.size() == 1 ? parts[0].toLongLong() : n;
}

bool UpdateCheck::start(const Server &server, const QString &installedVersion)
{
    if (!server.configured())
        return false;
    // The answer is handed to the application's thread, where it is safe to ask whether this
    // object still exists.
    QThread *worker =
        QThread::create([self = QPointer<UpdateCheck>(this), server, installedVersion] {
            const int n = newerReleases(server, installedVersion);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, n] {
                    if (self)
                        emit self->finished(n);
                },
                Qt::QueuedConnection);
        });
    // The thread deletes itself once its function returns.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return true;
}

} // namespace zozir
