#pragma once

#include "CallerIdDevice.h"
#include "ModemBuffer.h"

#include <QSerialPort>
#include <QTimer>

namespace zozir {

// A caller-ID voice modem on a serial port: reset, country code of Turkey, caller ID on; then
// every "NMBR" block it prints is a call.
class SerialModemDevice : public CallerIdDevice
{
    Q_OBJECT
public:
    // The setting is a COM number ("1" = /dev/ttyS0) or a device path (/dev/ttyACM0).
    explicit SerialModemDevice(const QString &portSetting, QObject *parent = nullptr);
    static QString portName(const QString &setting);

    bool start(QString *error) override;
    void stop() override;
    bool isRunning() const override { return m_port.isOpen(); }
    const ModemBuffer &buffer() const { return m_buffer; }

private:
    void readPending(bool pollTick);
    void sendNext();

    QString m_setting;
    QSerialPort m_port;
    ModemBuffer m_buffer;
    QTimer m_poll;
    int m_initStep = 0;
    bool m_waitedOneTick = false;
};

} // namespace zozir
