#pragma once

#include <QDateTime>
#include <functional>

namespace zozir {

// The program's one source of "now": reminders, the morning update check and every dated
// row read it here, so tests can stand at any moment.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime &moment); // tests: time stands still
    static void setSource(std::function<QDateTime()> source);
    static void reset();
};

} // namespace zozir
