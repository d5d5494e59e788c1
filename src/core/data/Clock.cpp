/*
 * Keeps one function-local time source; when none is set, now() falls back to the system clock,
 * and reset() returns to it.
 */
#include "Clock.h"

namespace zozir {

static std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    source() = [moment] { return moment; };
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}
void Clock::reset()
{
    source() = nullptr;
}

} // namespace zozir
