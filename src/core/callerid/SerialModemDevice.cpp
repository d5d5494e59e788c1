#include "SerialModemDevice.h"

namespace zozir {

static const char *const StartSequence[] = {"ATZ\r", "AT+GCI=B5\r", "AT+VCID=1\r"};

SerialModemDevice::SerialModemDevice(const QString &portSetting, QObject *parent)
    : CallerIdDevice(parent), m_setting(portSetting)
{
    m_poll.setInterval(1000);
    connect(&m_poll, &QTimer::timeout, this, [this] { readPending(true); });
    connect(&m_port, &QSerialPort::readyRead, this, [this] { readPending(false); });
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
    const QString name = portName(m_setting);
    m_port.setPortName(name);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (name.isEmpty() || !m_port.open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port.errorString();
        m_port.close();
        return false;
    }
    m_buffer.clear();
    m_initStep = 0;
    sendNext();
    m_poll.start();
    return true;
}

void SerialModemDevice::sendNext()
{
    if (!m_port.isOpen() || m_initStep >= int(std::size(StartSequence)))
        return;
    m_port.write(StartSequence[m_initStep++]);
    // The modem needs a moment between commands.
    QTimer::singleShot(100, this, [this] { sendNext(); });
}

void SerialModemDevice::stop()
{
    m_poll.stop();
    if (m_port.isOpen())
        m_port.close();
    m_initStep = int(std::size(StartSequence));
}

void SerialModemDevice::readPending(bool pollTick)
{
    if (!m_port.isOpen())
        return;
    m_buffer.append(QString::fromLatin1(m_port.readAll()));
    if (!m_buffer.hasNumber())
        return; // keeps growing until a number arrives
    // Reading as it arrives: wait for the number's line to end, at most one whole poll.
    if (!m_buffer.numberComplete()) {
        if (!pollTick || !m_waitedOneTick) {
            m_waitedOneTick = m_waitedOneTick || pollTick;
            return;
        }
    }
    m_waitedOneTick = false;
    if (auto piece = m_buffer.take())
        deliver({DeviceCall::Kind::Modem, *piece, {}, {}});
}

} // namespace zozir
