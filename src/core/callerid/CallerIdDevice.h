#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace zozir {

// One call as a device reports it, before the path rules of its kind are applied.
struct DeviceCall
{
    enum class Kind {
        Modem,      // voice modem: the value of its "NMBR" line
        SingleLine, // microphone decoder: the number alone
        MultiLine,  // multi-line box, socket feed, offline file: line, number, "MM/DD HH:MM"
    };
    Kind kind = Kind::SingleLine;
    QString number;
    QString line;
    QString dateTime;
};

// A caller-ID source. Devices deliver on the main thread, one call at a time; the sink logs
// the call and answers an error text (empty when logged).
class CallerIdDevice : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<QString(const DeviceCall &)>;

    using QObject::QObject;
    void setSink(Sink sink) { m_sink = std::move(sink); }
    virtual bool start(QString *error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

protected:
    QString deliver(const DeviceCall &call)
    {
        return m_sink ? m_sink(call) : QStringLiteral("Arama alıcısı bağlı değil.");
    }

private:
    Sink m_sink;
};

} // namespace zozir
