#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace zozir::test {

// A caller-ID voice modem on the far end of a pseudo-terminal: answers the start-up
// commands with OK and, once caller ID is on, prints a caller-ID block when asked to.
class FakeModem
{
public:
    FakeModem()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        termios t{};
        tcgetattr(m_master, &t);
        cfmakeraw(&t);
        tcsetattr(m_master, TCSANOW, &t);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readCommands(); });
    }
    ~FakeModem() { unplug(); }
    // The modem is pulled out: the program's side of the line hangs up.
    void unplug()
    {
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    QString slavePath() const { return m_slave; }
    bool callerIdOn() const { return m_received.contains("AT+VCID=1\r"); }
    QByteArray received() const { return m_received; }
    void send(const QByteArray &bytes)
    {
        (void)!::write(m_master, bytes.constData(), size_t(bytes.size()));
    }

private:
    void readCommands()
    {
        // The fake shares the program's thread: its last read's EAGAIN must not be left in
        // errno, where the port would find it after a hang-up (a real modem is not there).
        const int savedErrno = errno;
        readAvailable();
        errno = savedErrno;
    }
    void readAvailable()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) {
            m_received.append(buf, int(n));
            m_pending.append(buf, int(n));
            int cr;
            while ((cr = m_pending.indexOf('\r')) >= 0) {
                m_pending.remove(0, cr + 1);
                send("\r\nOK\r\n");
            }
        }
    }
    int m_master = -1;
    QString m_slave;
    QByteArray m_received, m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace zozir::test
