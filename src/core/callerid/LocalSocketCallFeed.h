#pragma once

#include "CallerIdDevice.h"

#include <QLocalServer>

namespace zozir {

// Calls handed over on a local socket by `zozir-call` (PBX and VoIP hooks, tests, demos).
// One request per connection: "number<TAB>line<TAB>MM/DD HH:MM\n"; the answer is "OK\n" once
// the call is logged or kept to be logged, or "HATA <text>\n". The request "?\n" is answered
// with "ZOZIR <process id> <database>\n": a second copy of the program tells its operator which
// one receives the calls.
class LocalSocketCallFeed : public CallerIdDevice
{
    Q_OBJECT
public:
    explicit LocalSocketCallFeed(const QString &name, QObject *parent = nullptr);
    static QString defaultName();

    bool start(QString *error) override;
    void stop() override;
    bool isRunning() const override { return m_server.isListening(); }
    QString name() const { return m_name; }

    static QByteArray request(const QString &number, const QString &line, const QString &when);
    // What a running copy on `name` says of itself ("süreç 1234, veritabanı …"); empty when
    // nothing answers.
    static QString whoListens(const QString &name);

private:
    void serve(class QLocalSocket *socket);

    QString m_name;
    QLocalServer m_server;
};

} // namespace zozir
