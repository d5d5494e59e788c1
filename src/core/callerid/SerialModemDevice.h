#pragma once

#include "CallerIdDevice.h"
#include "ModemBuffer.h"

#include <QSerialPort>
#include <QTimer>

namespace zozir {

// A caller-ID voice modem on a serial port: reset, country code of Turkey, caller ID on; then
// every "NMBR" block it prints is a call. A port that fails while open (a USB modem pulled
// out) is closed and opened again every ReconnectInterval until it answers; then the start-up
// commands go out again.
class SerialModemDevice : public CallerIdDevice
{
    Q_OBJECT
public:
    static constexpr int ReconnectInterval = 3000; // ms

    // The setting is a COM number ("1" = /dev/ttyS0) or a device path (/dev/ttyACM0).
    explicit SerialModemDevice(const QString &portSetting, QObject *parent = nullptr);
    ~SerialModemDevice() override;
    static QString portName(const QString &setting);

    bool start(QString *error) override;
    void stop() override;
    // Started and not stopped: the port is open, or lost and being opened again.
    bool isRunning() const override { return m_running; }
    bool isConnected() const { return m_port.isOpen(); }
    const ModemBuffer &buffer() const { return m_buffer; }
    // How often the device has woken up: reads, port errors, reopen attempts. Stays small
    // while the modem is gone.
    quint64 wakeUps() const { return m_wakeUps; }

signals:
    // The port opened, was lost or came back. text is the message for the operator: set on a
    // loss (once, not on every retry) and on the return; empty when started or stopped (then
    // connected is false: no modem).
    void stateChanged(bool connected, const QString &text);

private:
    bool openPort(QString *error);
    void beginSession();
    void portError(QSerialPort::SerialPortError error);
    void reopen();
    void readPending(bool pollTick);
    void sendNext();

    QString m_setting;
    QSerialPort m_port;
    ModemBuffer m_buffer;
    QTimer m_poll;
    QTimer m_initStepTimer;
    QTimer m_reconnect;
    int m_initStep = 0;
    bool m_waitedOneTick = false;
    bool m_running = false;
    quint64 m_wakeUps = 0;
};

} // namespace zozir
