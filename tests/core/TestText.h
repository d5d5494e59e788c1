#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>

namespace zozir::test {

// Test texts are written in UTF-8.
inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

// Compared as std::string, a failure shows the text itself.
inline std::string s(const QString &q)
{
    return q.toStdString();
}

} // namespace zozir::test
