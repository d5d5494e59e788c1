#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zozir {

// Sends ticket lines as raw text to the ticket printer. A printer named by an absolute path
// (a device such as /dev/usb/lp0, or a file) is written directly; any other name is a CUPS
// queue, fed through `lp -d NAME -o raw` so the printer gets the bytes unchanged.
class TicketPrinter
{
public:
    explicit TicketPrinter(QString printer) : m_printer(std::move(printer)) {}

    // The CUPS client program; tests put a script in its place. Empty restores "lp".
    static void setLpProgram(const QString &program);
    static QString lpProgram();

    // False with a Turkish reason when the printer did not take the lines.
    bool print(const QStringList &lines, QString *error = nullptr) const;

    // The bytes sent: every line ended with CR LF. Ticket printers' code pages differ, so
    // anything but printable ASCII and TAB (after the ticket folding, rare) becomes "?".
    static QByteArray encode(const QStringList &lines);

    static constexpr int TimeoutMs = 10000;

private:
    bool writeDevice(const QByteArray &bytes, QString *error) const;
    bool sendToCups(const QByteArray &bytes, QString *error) const;

    QString m_printer;
};

} // namespace zozir
