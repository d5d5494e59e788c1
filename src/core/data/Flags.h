#pragma once

#include <QString>
#include <QVariant>

namespace zozir {

// Stored flags. Rights and record flags are one-character texts where only "1" means yes;
// check-box settings are "True"/"False" and are on only for "True" exactly; Boolean columns
// are 0/1 integers.
namespace Flags {

inline bool yes(const QVariant &v)
{
    return v.toString() == QLatin1String("1");
}
inline bool on(const QVariant &v)
{
    return v.toString() == QLatin1String("True");
}
inline QString onText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}
inline QString yesText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
// Boolean column: an integer, or the "True" text an older row may hold.
inline bool boolean(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString s = v.toString();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long n = s.toLongLong(&ok);
    return ok && n != 0;
}

} // namespace Flags
} // namespace zozir
