#include "ModemBuffer.h"

namespace zozir {

static int lineEnd(const QString &s)
{
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('\r') || s.at(i) == QLatin1Char('\n'))
            return i;
    return -1;
}

bool ModemBuffer::numberComplete() const
{
    const int n = int(m_text.indexOf(QLatin1String("NMBR")));
    if (n < 0)
        return false;
    const QString after = m_text.mid(n + 5);
    if (after.size() >= 15)
        return true;
    const int eol = lineEnd(after);
    return eol >= 0 && !after.left(eol).trimmed().isEmpty();
}

std::optional<QString> ModemBuffer::take()
{
    const int n = int(m_text.indexOf(QLatin1String("NMBR")));
    if (n < 0)
        return std::nullopt;
    QString piece = m_text.mid(n + 5, 15);
    // The number ends with its line: digits of the next line (DATE, NAME) are not part of it.
    const int eol = lineEnd(piece);
    if (eol >= 0)
        piece.truncate(eol);
    m_text.clear();
    return piece;
}

} // namespace zozir
