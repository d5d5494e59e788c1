#include "SerialModemDevice.h"

#include <QDebug>

namespace zozir {

static const char *const StartSequence[] = {"ATZ\r", "AT+GCI=B5\r", "AT+VCID=1\r"};

// Errors after which the open port is no use: the device went away or hung up. A read that
// finds the end of the file is a ReadError; the port would report it as readable again and
// again.
static bool portLost(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::UnknownError:
        return true;
    default:
        return false;
    }
}

SerialModemDevice::SerialModemDevice(const QString &portSetting, QObject *parent)
    : CallerIdDevice(parent), m_setting(portSetting)
{
    m_poll.setInterval(1000);
    connect(&m_poll, &QTimer::timeout, this, [this] { readPending(true); });
    connect(&m_port, &QSerialPort::readyRead, this, [this] { readPending(false); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialModemDevice::portError);
    // The modem needs a moment between commands.
    m_initStepTimer.setSingleShot(true);
    m_initStepTimer.setInterval(100);
    connect(&m_initStepTimer, &QTimer::timeout, this, &SerialModemDevice::sendNext);
    m_reconnect.setInterval(ReconnectInterval);
    connect(&m_reconnect, &QTimer::timeout, this, &SerialModemDevice::reopen);
}

SerialModemDevice::~SerialModemDevice()
{
    stop();
}

QString SerialModemDevice::portName(const QString &setting)
{
    const QString s = setting.trimmed();
    bool isNumber = false;
    const int n = s.toInt(&isNumber);
    if (isNumber && n >= 1)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return s;
}

bool SerialModemDevice::start(QString *error)
{
    stop();
    m_port.setPortName(portName(m_setting));
    if (!openPort(error))
        return false;
    m_running = true;
    beginSession();
    emit stateChanged(true, {});
    return true;
}

bool SerialModemDevice::openPort(QString *error)
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.portName().isEmpty() || !m_port.open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port.errorString();
        m_port.close();
        return false;
    }
    return true;
}

// A fresh modem (or the same one plugged in again) knows nothing of caller ID: the start-up
// commands go out on every open.
void SerialModemDevice::beginSession()
{
    m_buffer.clear();
    m_waitedOneTick = false;
    m_initStep = 0;
    sendNext();
    m_poll.start();
}

void SerialModemDevice::sendNext()
{
    if (!m_port.isOpen() || m_initStep >= int(std::size(StartSequence)))
        return;
    m_port.write(StartSequence[m_initStep++]);
    m_initStepTimer.start();
}

void SerialModemDevice::stop()
{
    const bool wasRunning = m_running;
    m_running = false;
    m_poll.stop();
    m_initStepTimer.stop();
    m_reconnect.stop();
    if (m_port.isOpen())
        m_port.close();
    m_initStep = int(std::size(StartSequence));
    if (wasRunning)
        emit stateChanged(false, {});
}

void SerialModemDevice::portError(QSerialPort::SerialPortError error)
{
    ++m_wakeUps;
    // Errors of a failed open belong to the reopen attempt, which simply waits for the next
    // tick; a loss already being handled is not reported twice.
    if (!m_port.isOpen() || m_reconnect.isActive() || !portLost(error))
        return;
    qWarning().noquote() << "Modem bağlantısı koptu:" << error << m_port.errorString();
    m_poll.stop();
    m_initStepTimer.stop();
    m_reconnect.start();
    // Closed at once, before the event loop turns again: an open port at its end of file
    // would wake the program thousands of times a second.
    m_port.close();
    emit stateChanged(false, QStringLiteral("Modem bağlantısı koptu; yeniden bağlanmayı deniyor…"));
}

void SerialModemDevice::reopen()
{
    ++m_wakeUps;
    if (!openPort(nullptr))
        return; // still gone; the next tick tries again, quietly
    m_reconnect.stop();
    beginSession();
    emit stateChanged(true, QStringLiteral("Modem yeniden bağlandı."));
}

void SerialModemDevice::readPending(bool pollTick)
{
    ++m_wakeUps;
    if (!m_port.isOpen())
        return;
    m_buffer.append(QString::fromLatin1(m_port.readAll()));
    while (m_buffer.hasNumber()) {
        // Reading as it arrives: wait for the number's line to end, at most one whole poll.
        if (!m_buffer.numberComplete() && (!pollTick || !m_waitedOneTick)) {
            m_waitedOneTick = m_waitedOneTick || pollTick;
            return;
        }
        m_waitedOneTick = false;
        if (auto value = m_buffer.take())
            deliver({DeviceCall::Kind::Modem, *value, {}, {}});
    }
}

} // namespace zozir
