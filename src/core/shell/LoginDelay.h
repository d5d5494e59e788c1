#pragma once

#include <QtGlobal>
#include <functional>

namespace zozir {

// How long the login window makes the next attempt wait after wrong passwords in a row, so
// that passwords cannot be tried at the speed of a program: the first three attempts go
// without a wait, the third failure makes the next one wait 1 s, and each further failure
// doubles the wait, up to 30 s. A correct login starts over.
class LoginDelay
{
public:
    // Milliseconds on a clock that only goes forward (the wall clock may be set back).
    using Clock = std::function<qint64()>;
    static Clock steadyClock();

    explicit LoginDelay(Clock clock = steadyClock()) : m_clock(std::move(clock)) {}
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The wait after this many failures in a row, in seconds.
    static int delayAfter(int failures);

    void failed();
    void succeeded();
    int failures() const { return m_failures; }
    // How long the next attempt must still wait, in milliseconds; 0 when it may go.
    qint64 remainingMs() const;
    // The same in whole seconds, rounded up, as the window says it.
    int remainingSeconds() const { return int((remainingMs() + 999) / 1000); }

    static constexpr int FreeAttempts = 3;
    static constexpr int LongestSeconds = 30;

private:
    Clock m_clock;
    int m_failures = 0;
    qint64 m_allowedAt = 0;
};

} // namespace zozir
