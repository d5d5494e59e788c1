/*
 * Counts wrong logins in a row and sets the earliest time of the next attempt on an injected
 * clock: 3 failures give 1 s, 4 give 2 s, 7 give 16 s, and 8 or more would give 32 but are held at
 * 30.
 */
#include "LoginDelay.h"

#include <QElapsedTimer>
#include <algorithm>

namespace zozir {

LoginDelay::Clock LoginDelay::steadyClock()
{
    return [] {
        static QElapsedTimer started = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return started.elapsed();
    };
}

int LoginDelay::delayAfter(int failures)
{
    if (failures < FreeAttempts)
        return 0;
    const int doublings = std::min(failures - FreeAttempts, 5); // 2^5 = 32 passes the longest
    return std::min(1 << doublings, LongestSeconds);
}

void LoginDelay::failed()
{
    ++m_failures;
    m_allowedAt = m_clock() + qint64(delayAfter(m_failures)) * 1000;
}

void LoginDelay::succeeded()
{
    m_failures = 0;
    m_allowedAt = 0;
}

qint64 LoginDelay::remainingMs() const
{
    return std::max<qint64>(0, m_allowedAt - m_clock());
}

} // namespace zozir
