#pragma once

#include "CallerIdDevice.h"

#include <QProcess>
#include <QSerialPort>

namespace zozir {

// A caller-ID box that reports one call per text line, read from a decoder program's output
// or from a serial (USB CDC) device path. Subclasses say how a line reads.
class LineFeedDevice : public CallerIdDevice
{
    Q_OBJECT
public:
    // source: a device path under /dev, or a command line (program and arguments).
    explicit LineFeedDevice(const QString &source, QObject *parent = nullptr);
    ~LineFeedDevice() override;

    bool start(QString *error) override;
    void stop() override;
    bool isRunning() const override;
    QString source() const { return m_source; }

protected:
    virtual DeviceCall parseLine(const QString &line) const = 0;
    virtual QProcessEnvironment environment() const
    {
        return QProcessEnvironment::systemEnvironment();
    }

private:
    void readLines(QIODevice *from);

    QString m_source;
    QProcess m_process;
    QSerialPort m_serial;
};

// The microphone-input decoder: a decoder program prints each caller number on a line; the
// signal level (0-100) reaches it as ZOZIR_CID_LEVEL.
class MicrophoneDecoderDevice : public LineFeedDevice
{
    Q_OBJECT
public:
    MicrophoneDecoderDevice(const QString &command, int level, QObject *parent = nullptr);
    int level() const { return m_level; }
    void setLevel(int level); // restarts a running decoder with the new level

protected:
    DeviceCall parseLine(const QString &line) const override;
    QProcessEnvironment environment() const override;

private:
    int m_level;
};

// The multi-line USB box: "line<TAB or ;>number<TAB or ;>MM/DD HH:MM" per call.
class MultiLineUsbDevice : public LineFeedDevice
{
    Q_OBJECT
public:
    using LineFeedDevice::LineFeedDevice;

protected:
    DeviceCall parseLine(const QString &line) const override;
};

} // namespace zozir
