#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace zozir {

// Asks the maker's update server (a MariaDB database configured in the settings group
// "guncelleme": host, port, veritabani, kullanici, sifre) whether releases newer than the
// installed one exist. It runs on a worker thread with its own connection and short
// timeouts, so a dead or unconfigured server never holds up the start; errors say nothing.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    struct Server
    {
        QString host;
        int port = 3306;
        QString database;
        QString user;
        QString password;
        bool configured() const { return !host.isEmpty() && !database.isEmpty(); }
        // A new connection to the server under `name`, not yet open, whose connecting, reading
        // and writing each give up after `timeoutSeconds`. The caller opens, closes and
        // removes it on the thread that uses it.
        QSqlDatabase connection(const QString &name, int timeoutSeconds) const;
    };
    static Server fromSettings();

    explicit UpdateCheck(QObject *parent = nullptr) : QObject(parent) {}
    // Starts the check; `finished` follows on this object's thread. Answers false (and emits
    // nothing) when no server is configured.
    bool start(const Server &server, const QString &installedVersion);
    // The release number the server keeps in `surum`: "1.2.3" is 10203, a plain number itself.
    static qint64 releaseNumber(const QString &version);
    // The query itself, blocking; -1 when the server cannot be asked.
    static int newerReleases(const Server &server, const QString &installedVersion);

signals:
    void finished(int newerReleases);
};

} // namespace zozir
