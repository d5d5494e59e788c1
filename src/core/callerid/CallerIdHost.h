#pragma once

#include "CallerIdDevice.h"
#include "CallerIntake.h"

#include <QDateTime>
#include <QObject>
#include <memory>
#include <vector>

namespace zozir {

class Database;
class LocalSocketCallFeed;
class MicrophoneDecoderDevice;
class MultiLineUsbDevice;
class SerialModemDevice;

// Where the adapters find their devices; the database holds which ones are on.
struct DeviceSettings
{
    QString microphoneCommand; // decoder program for the microphone input
    QString usbSource;         // multi-line box: /dev path or reader program
    QString feedName;          // local socket of zozir-call
    static DeviceSettings fromQSettings();
};

// Keeps the caller-ID devices live and turns what each reports into a logged call. Lives for
// the whole run; devices are started again whenever the settings are confirmed.
class CallerIdHost : public QObject
{
    Q_OBJECT
public:
    CallerIdHost(Database &dm, CallerIntake &intake, DeviceSettings settings,
                 QObject *parent = nullptr);
    ~CallerIdHost() override;

    // Starts the devices the settings switch on, in order: microphone decoder, multi-line box,
    // serial modem; then re-points today's calls. The socket feed is always on.
    void initialise();

    // The path rules of one device kind: the normalised number and the call's moment.
    // dateOk is false when a multi-line date-time text is unreadable (then now is used).
    static CallInput toInput(const DeviceCall &call, const QDateTime &now, bool *dateOk = nullptr);

    // Runs one reported call through its path and the intake. Answers an error text, empty
    // when the call is logged.
    QString receive(const DeviceCall &call);

    // Process-wide values the caller's card and the call-and-sale window read.
    QString lastCallerNumber() const { return m_lastCallerNumber; }
    QString lastReceivingLine() const { return m_lastReceivingLine; }
    bool openedFromList() const { return m_openedFromList; }
    void setOpenedFromList(bool on) { m_openedFromList = on; }
    void setLastCallerNumber(const QString &n) { m_lastCallerNumber = n; }

    SerialModemDevice *modem() const { return m_modem.get(); }
    MicrophoneDecoderDevice *microphone() const { return m_microphone.get(); }
    MultiLineUsbDevice *usb() const { return m_usb.get(); }
    LocalSocketCallFeed *feed() const { return m_feed.get(); }
    // Why this copy of the program receives no calls (another copy holds the call channel);
    // empty when it does. The operator is told at start-up.
    QString feedError() const { return m_feedError; }

signals:
    void microphoneLevelApplied(int level);
    // SerialModemDevice::stateChanged of the modem in use, whichever one the settings made.
    void modemStateChanged(bool connected, const QString &text);

private:
    void attach(CallerIdDevice *device);

    Database &m_dm;
    CallerIntake &m_intake;
    DeviceSettings m_settings;
    std::unique_ptr<SerialModemDevice> m_modem;
    std::unique_ptr<MicrophoneDecoderDevice> m_microphone;
    std::unique_ptr<MultiLineUsbDevice> m_usb;
    std::unique_ptr<LocalSocketCallFeed> m_feed;
    QString m_feedError;
    QString m_lastCallerNumber;
    QString m_lastReceivingLine;
    bool m_openedFromList = false;
};

} // namespace zozir
