#include "GsmModem.h"

#include "SmsTexts.h"
#include "callerid/SerialModemDevice.h"

#include <QMetaObject>

namespace zozir {

namespace {
constexpr char CtrlZ = 26;
constexpr char Escape = 27;
// Command answers before the message's own: one final answer for each of the four settings.
constexpr int SettingAnswers = 4;

QString failure(const QString &reason)
{
    return QStringLiteral("Hata oluştu: ") + reason;
}

// A final result code ends a command: the message's is the fifth.
bool isFinal(const QByteArray &line)
{
    return line == "OK" || line == "ERROR" || line.startsWith("+CMS ERROR") ||
           line.startsWith("+CME ERROR");
}
} // namespace

GsmModem::GsmModem(QObject *parent) : QObject(parent), m_port(this), m_timer(this)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GsmModem::step);
    connect(&m_port, &QSerialPort::readyRead, this, &GsmModem::readAnswers);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A modem pulled out while the message goes out: nothing more can arrive.
        if (m_port.isOpen() && isBusy() &&
            (e == QSerialPort::ResourceError || e == QSerialPort::PermissionError))
            finish(
                false,
                failure(QStringLiteral("modem bağlantısı koptu (%1).").arg(m_port.errorString())));
    });
}

// The program is going away: the port is let go without telling anyone.
GsmModem::~GsmModem()
{
    m_timer.stop();
    if (m_port.isOpen())
        m_port.close();
}

bool GsmModem::send(const QString &portSetting, const QString &waitTicks, const QString &number,
                    const QString &text)
{
    if (isBusy())
        return false;
    m_answers.clear();
    m_writes.clear();
    m_answerFrom = 0;
    m_aborted = false;
    m_step = 0;

    // The settings page stores an empty pause as "no pause"; anything else must be a whole
    // number of ticks, or the commands would run into each other unnoticed.
    const QString wait = waitTicks.trimmed();
    bool whole = true;
    const int ticks = wait.isEmpty() ? 0 : wait.toInt(&whole);
    if (!whole || ticks < 0) {
        later(failure(QStringLiteral("Bekleme süresi \"%1\" bir tam sayı değil.").arg(wait)));
        return true;
    }
    m_pauseMs = ticks * TickMs;

    m_port.setPortName(SerialModemDevice::portName(portSetting));
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.portName().isEmpty() || !m_port.open(QIODevice::ReadWrite)) {
        const QString why = m_port.portName().isEmpty()
                                ? QStringLiteral("SMS portu ayarlanmamış.")
                                : QStringLiteral("%1 portu açılamadı (%2).")
                                      .arg(m_port.portName(), m_port.errorString());
        m_port.close();
        later(failure(why));
        return true;
    }

    // A quote or a line end in the number would end the command and start another.
    QString dial = number;
    dial.removeIf(
        [](QChar c) { return c == QLatin1Char('"') || c.category() == QChar::Other_Control; });
    // Ctrl-Z sends and Esc cancels: inside the text either would cut the message short.
    QByteArray body = SmsTexts::modemText(text).toLatin1();
    body.removeIf([](char c) { return c == CtrlZ || c == Escape; });

    m_writes = {QByteArrayLiteral("AT+CMGF=0\r"),        QByteArrayLiteral("AT+CMGF=1\r"),
                QByteArrayLiteral("AT+CSDH=1\r"),        QByteArrayLiteral("AT+CSMP=17,167,0,0\r"),
                "AT+CMGS=\"" + dial.toLatin1() + "\"\r", body + CtrlZ};
    step();
    return true;
}

void GsmModem::later(const QString &error)
{
    QMetaObject::invokeMethod(
        this, [this, error] { finish(false, error); }, Qt::QueuedConnection);
}

// One write and its pause per step; after the last one the answer is waited for.
void GsmModem::step()
{
    if (!isBusy() || !m_port.isOpen())
        return;
    if (m_step < m_writes.size()) {
        const bool text = m_step == m_writes.size() - 1;
        m_port.write(m_writes.at(m_step));
        ++m_step;
        m_timer.start(text ? m_pauseMs + 2 * TickMs : m_pauseMs);
        return;
    }
    if (m_step == m_writes.size()) {
        ++m_step;
        m_timer.start(m_answerTimeout);
        return;
    }
    finish(false, failure(QStringLiteral("modem cevap vermedi, mesaj gönderilemedi.")));
}

// The answers are read as they come; the message's answer is the fifth final answer (the four
// settings come first), or a "+CMGS:" line with the message's number.
void GsmModem::readAnswers()
{
    if (!m_port.isOpen())
        return;
    m_answers.append(m_port.readAll());
    if (!isBusy())
        return;
    int finals = 0;
    qsizetype from = 0;
    while (true) {
        qsizetype end = from;
        while (end < m_answers.size() && m_answers[end] != '\r' && m_answers[end] != '\n')
            ++end;
        if (end >= m_answers.size())
            break; // a line not ended yet
        QByteArray line = m_answers.mid(from, end - from).trimmed();
        from = end + 1;
        while (line.startsWith('>')) // the text prompt, with the echoed text behind it
            line = line.mid(1).trimmed();
        if (line.startsWith("+CMGS:")) {
            m_answerFrom = from;
            finish(true, {});
            return;
        }
        if (!isFinal(line))
            continue;
        if (++finals <= SettingAnswers)
            continue;
        m_answerFrom = from;
        if (line == "OK")
            finish(true, {});
        else
            finish(false, failure(QStringLiteral("modem mesajı göndermedi (%1).")
                                      .arg(QString::fromLatin1(line))));
        return;
    }
}

void GsmModem::abort()
{
    if (!isBusy())
        return;
    m_aborted = true;
    finish(false, failure(QStringLiteral("program kapanırken mesaj gönderilemedi.")));
}

void GsmModem::finish(bool sent, const QString &error)
{
    if (!isBusy())
        return; // already told (a queued refusal after abort)
    m_timer.stop();
    if (m_port.isOpen())
        m_port.close();
    m_step = -1;
    emit finished(sent, error);
}

} // namespace zozir
