#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zozir::test {

// A GSM modem on the far end of a pseudo-terminal: "OK" to every command, the prompt "> "
// after AT+CMGS, and after the text's Ctrl-Z the answer of the chosen mode. Records every
// byte the program wrote, and whether the program's side of the line is open.
class FakeGsmModem
{
public:
    enum class Mode { Sent, Error, CmsError, Silent };

    explicit FakeGsmModem(Mode mode = Mode::Sent) : m_mode(mode)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        // Opened and closed once, the line reads as hung up until the program opens it: a
        // master whose far end was never open does not tell.
        const int slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
        if (slave >= 0)
            ::close(slave);
        termios t{};
        tcgetattr(m_master, &t);
        cfmakeraw(&t);
        tcsetattr(m_master, TCSANOW, &t);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readCommands(); });
        // While nobody has the line open the master reads as hung up, which would wake the
        // notifier without end: it sleeps then, and this looks every few milliseconds.
        m_wake.setInterval(10);
        QObject::connect(&m_wake, &QTimer::timeout, [this] {
            if (!hungUp()) {
                m_wake.stop();
                m_notifier->setEnabled(true);
            }
        });
        m_notifier->setEnabled(false);
        m_wake.start();
    }
    ~FakeGsmModem()
    {
        m_wake.stop();
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
    }
    void setMode(Mode mode) { m_mode = mode; }
    QString slavePath() const { return m_slave; }
    QByteArray received() const { return m_received; }
    void clear() { m_received.clear(); }
    // Messages whose Ctrl-Z arrived.
    int messages() const { return m_messages; }
    // The program's side of the line is closed (never opened, or closed again).
    bool hungUp() const
    {
        pollfd p{m_master, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
    }
    void send(const QByteArray &bytes)
    {
        (void)!::write(m_master, bytes.constData(), size_t(bytes.size()));
    }

private:
    void readCommands()
    {
        // The fake shares the program's thread: its last read's EAGAIN must not be left in
        // errno, where the port would find it (a real modem is not there).
        const int savedErrno = errno;
        readAvailable();
        if (hungUp()) { // the line was let go: the next message starts afresh
            m_inText = false;
            m_line.clear();
            m_notifier->setEnabled(false);
            m_wake.start();
        }
        errno = savedErrno;
    }
    void readAvailable()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) {
            m_received.append(buf, int(n));
            for (ssize_t i = 0; i < n; ++i)
                take(buf[i]);
        }
    }
    void take(char c)
    {
        if (m_inText) {
            if (c == 26) {
                m_inText = false;
                ++m_messages;
                answer();
            }
            return;
        }
        if (c != '\r') {
            m_line.append(c);
            return;
        }
        if (m_line.startsWith("AT+CMGS=")) {
            m_inText = true;
            send("\r\n> ");
        } else {
            send("\r\nOK\r\n");
        }
        m_line.clear();
    }
    void answer()
    {
        switch (m_mode) {
        case Mode::Sent:
            send("\r\n+CMGS: 12\r\n\r\nOK\r\n");
            break;
        case Mode::Error:
            send("\r\nERROR\r\n");
            break;
        case Mode::CmsError:
            send("\r\n+CMS ERROR: 500\r\n");
            break;
        case Mode::Silent:
            break;
        }
    }

    Mode m_mode;
    int m_master = -1;
    QString m_slave;
    QByteArray m_received, m_line;
    bool m_inText = false;
    int m_messages = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_wake;
};

} // namespace zozir::test
