#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

namespace zozir {

// One SMS through a GSM modem on a serial port (115200 8N1, no flow control), in text mode:
// "AT+CMGF=0", "AT+CMGF=1", "AT+CSDH=1", "AT+CSMP=17,167,0,0", AT+CMGS="number", each ended
// by a carriage return and followed by the pause; then the text in plain letters and Ctrl-Z.
// The port is open only while the one message goes out. Everything runs on the event loop
// (timers, no blocking waits), so the windows stay responsive.
//
// The modem's answer after the text decides: "+CMGS:" or "OK" is sent; "ERROR", "+CMS ERROR"
// or silence past the answer timeout is a failure.
class GsmModem : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 55;                  // one tick of the pause setting
    static constexpr int DefaultAnswerTimeout = 30000; // ms after Ctrl-Z

    explicit GsmModem(QObject *parent = nullptr);
    ~GsmModem() override;

    void setAnswerTimeout(int ms) { m_answerTimeout = ms; }

    // Starts one message. `portSetting` is `admin.sms_port` (a COM number, "1" = /dev/ttyS0,
    // or a device path), `waitTicks` `admin.bekleme_suresi`. The outcome always comes through
    // finished(), also for a port that cannot be opened or a pause that is no whole number
    // (then without touching the port). Refused (false) while a message is going out.
    bool send(const QString &portSetting, const QString &waitTicks, const QString &number,
              const QString &text);
    bool isBusy() const { return m_step >= 0; }
    // The program is closing: the message is given up (finished with an error) and the port
    // closed at once.
    void abort();
    // The last message was given up by abort(): whoever queues messages stops there.
    bool wasAborted() const { return m_aborted; }
    // Everything the modem answered during the last message.
    QByteArray answers() const { return m_answers; }

signals:
    // error: Turkish, for the operator ("Hata oluştu" and the reason); empty when sent.
    void finished(bool sent, const QString &error);

private:
    void step();
    void readAnswers();
    void finish(bool sent, const QString &error);
    // A failure found before anything was written, told once send() has returned.
    void later(const QString &error);

    QSerialPort m_port;
    QTimer m_timer;
    QByteArray m_answers;
    QList<QByteArray> m_writes;
    int m_step = -1;
    bool m_aborted = false;
    int m_pauseMs = 0;
    int m_answerTimeout = DefaultAnswerTimeout;
    qsizetype m_answerFrom = 0; // where the answers to the message begin
};

} // namespace zozir
