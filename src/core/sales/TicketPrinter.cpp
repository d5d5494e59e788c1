/*
 * Turns ticket lines into ASCII bytes with CR LF endings and hands them either to a file or device
 * opened by path or to the lp program's standard input. print chooses the route from the trimmed
 * printer name. Both routes report failure through the optional error text, which setError leaves
 * untouched when no pointer is given. The lp program name is a process-wide setting kept in a
 * function-local static.
 */
#include "TicketPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace zozir {

namespace {

QString &lpOverride()
{
    static QString program;
    return program;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

void TicketPrinter::setLpProgram(const QString &program)
{
    lpOverride() = program;
}

QString TicketPrinter::lpProgram()
{
    // An empty override falls back to the bare name, which QProcess looks up on the PATH.
    return lpOverride().isEmpty() ? QStringLiteral("lp") : lpOverride();
}

QByteArray TicketPrinter::encode(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        for (QChar c : line) {
            const char16_t u = c.unicode();
            // Example: the line "Çay\t5" becomes "?ay\t5\r\n": the non-ASCII letter turns into '?'
            // and the TAB passes unchanged.
            out += (u == u'\t' || (u >= 0x20 && u < 0x7f)) ? char(u) : '?';
        }
        out += "\r\n";
    }
    return out;
}

bool TicketPrinter::print(const QStringList &lines, QString *error) const
{
    const QString name = m_printer.trimmed();
    if (name.isEmpty()) {
        setError(error, QStringLiteral("Fiş yazıcısı seçilmemiş."));
        return false;
    }
    const QByteArray bytes = encode(lines);
    // An absolute path such as /dev/usb/lp0 is written directly; any bare queue name goes to CUPS.
    return QDir::isAbsolutePath(name) ? writeDevice(bytes, error) : sendToCups(bytes, error);
}

bool TicketPrinter::writeDevice(const QByteArray &bytes, QString *error) const
{
    QFile device(m_printer.trimmed());
    // Append: a file standing in for the printer keeps every ticket; a device does not care.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setError(error,
                 QStringLiteral("%1 açılamadı: %2").arg(device.fileName(), device.errorString()));
        return false;
    }
    // A short write or a failed flush is an error, since the ticket would come out cut off.
    if (device.write(bytes) != bytes.size() || !device.flush()) {
        setError(error,
                 QStringLiteral("%1 yazılamadı: %2").arg(device.fileName(), device.errorString()));
        return false;
    }
    device.close();
    // Checked after close as well, because closing can still leave a device error behind.
    if (device.error() != QFileDevice::NoError) {
        setError(error,
                 QStringLiteral("%1 yazılamadı: %2").arg(device.fileName(), device.errorString()));
        return false;
    }
    return true;
}

bool TicketPrinter::sendToCups(const QByteArray &bytes, QString *error) const
{
    QProcess lp;
    lp.start(lpProgram(), {QStringLiteral("-d"), m_printer.trimmed(), QStringLiteral("-o"),
                           QStringLiteral("raw")});
    if (!lp.waitForStarted(TimeoutMs)) {
        setError(error, QStringLiteral("Yazdırma programı (%1) çalıştırılamadı: %2")
                            .arg(lpProgram(), lp.errorString()));
        return false;
    }
    lp.write(bytes);
    // Closing the write channel gives lp the end of its input; without it lp would keep waiting
    // and the call would run into the timeout.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(TimeoutMs)) {
        // On timeout lp is killed and given one more second to exit, so the process has ended
        // before the call returns.
        lp.kill();
        lp.waitForFinished(1000);
        setError(error,
                 QStringLiteral("Yazıcı %1 saniye içinde yanıt vermedi.").arg(TimeoutMs / 1000));
        return false;
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        QString text = QStringLiteral("Yazıcı fişi kabul etmedi (%1, çıkış kodu %2).")
                           .arg(lpProgram())
                           .arg(lp.exitCode());
        // Whatever lp wrote to standard error is added on a new line for the operator.
        if (!said.isEmpty())
            text += QLatin1Char('\n') + said;
        setError(error, text);
        return false;
    }
    return true;
}

} // namespace zozir
