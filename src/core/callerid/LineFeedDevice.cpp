/*
 * Runs a line-oriented caller-ID source, either a serial port under /dev or an external command,
 * and turns each non-blank line it prints into a call through the subclass's parseLine before
 * passing it to deliver. start always stops first, so calling it again restarts the source; the
 * microphone subclass relies on this to apply a new level through its environment override.
 */
#include "LineFeedDevice.h"

#include <QRegularExpression>

namespace zozir {

LineFeedDevice::LineFeedDevice(const QString &source, QObject *parent)
    : CallerIdDevice(parent), m_source(source.trimmed())
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            [this] { readLines(&m_process); });
    connect(&m_serial, &QSerialPort::readyRead, this, [this] { readLines(&m_serial); });
}

LineFeedDevice::~LineFeedDevice()
{
    stop();
}

bool LineFeedDevice::start(QString *error)
{
    stop();
    if (m_source.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cihaz ayarlanmamış.");
        return false;
    }
    if (m_source.startsWith(QLatin1String("/dev/"))) {
        m_serial.setPortName(m_source);
        m_serial.setBaudRate(QSerialPort::Baud9600);
        if (!m_serial.open(QIODevice::ReadOnly)) {
            if (error)
                *error = m_serial.errorString();
            return false;
        }
        return true;
    }
    const QStringList parts = QProcess::splitCommand(m_source);
    if (parts.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cihaz ayarlanmamış.");
        return false;
    }
    // environment() is virtual, so the microphone subclass's override adds its level here on every
    // start.
    m_process.setProcessEnvironment(environment());
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(parts.first(), parts.mid(1), QIODevice::ReadOnly);
    if (!m_process.waitForStarted(3000)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    return true;
}

void LineFeedDevice::stop()
{
    if (m_serial.isOpen())
        m_serial.close();
    if (m_process.state() != QProcess::NotRunning) {
        // The program gets one second to exit after terminate before it is killed.
        m_process.terminate();
        if (!m_process.waitForFinished(1000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
}

bool LineFeedDevice::isRunning() const
{
    return m_serial.isOpen() || m_process.state() != QProcess::NotRunning;
}

void LineFeedDevice::readLines(QIODevice *from)
{
    // Only whole lines are taken; a partial line stays buffered until its newline arrives and the
    // signal fires again.
    while (from->canReadLine()) {
        const QString line = QString::fromUtf8(from->readLine()).trimmed();
        if (line.isEmpty())
            continue;
        deliver(parseLine(line));
    }
}

MicrophoneDecoderDevice::MicrophoneDecoderDevice(const QString &command, int level, QObject *parent)
    : LineFeedDevice(command, parent), m_level(std::clamp(level, 0, 100))
{
}

void MicrophoneDecoderDevice::setLevel(int level)
{
    m_level = std::clamp(level, 0, 100);
    // The result is ignored: a failed restart leaves the decoder stopped, because start stops it
    // first.
    if (isRunning())
        start(nullptr);
}

QProcessEnvironment MicrophoneDecoderDevice::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOZIR_CID_LEVEL"), QString::number(m_level));
    return env;
}

DeviceCall MicrophoneDecoderDevice::parseLine(const QString &line) const
{
    return {DeviceCall::Kind::SingleLine, line, {}, {}};
}

DeviceCall MultiLineUsbDevice::parseLine(const QString &line) const
{
    const QStringList f = line.split(QRegularExpression(QStringLiteral("[\t;]")));
    DeviceCall call{DeviceCall::Kind::MultiLine, {}, {}, {}};
    // "1;05321234567;03/14 09:30" gives line "1", the number and the date-time; with fewer than
    // three fields only the first field is kept, as the number.
    if (f.size() >= 3) {
        call.line = f[0].trimmed();
        call.number = f[1].trimmed();
        call.dateTime = f[2].trimmed();
    } else {
        call.number = f.value(0).trimmed();
    }
    return call;
}

} // namespace zozir
