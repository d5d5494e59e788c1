#include "ModemBuffer.h"

namespace zozir {

static const QLatin1String Nmbr("NMBR");

static qsizetype lineEnd(const QString &s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('\r') || s.at(i) == QLatin1Char('\n'))
            return i;
    return -1;
}

void ModemBuffer::append(const QString &text)
{
    m_text += text;
    const qsizetype n = m_text.indexOf(Nmbr);
    if (n < 0) {
        // The tail stays: it may hold the start of a block ("NMB") whose rest is on its way.
        if (m_text.size() > Limit)
            m_text.remove(0, m_text.size() - Limit);
        return;
    }
    // Only the number is read; DATE and TIME lines before it are not needed.
    m_text.remove(0, n);
    if (m_text.size() > Limit)
        m_text.truncate(Limit);
}

bool ModemBuffer::numberComplete() const
{
    const qsizetype n = m_text.indexOf(Nmbr);
    return n >= 0 && lineEnd(m_text, n + Nmbr.size()) >= 0;
}

std::optional<QString> ModemBuffer::take()
{
    const qsizetype n = m_text.indexOf(Nmbr);
    if (n < 0)
        return std::nullopt;
    const qsizetype from = n + Nmbr.size();
    const qsizetype eol = lineEnd(m_text, from);
    // The number ends with its line: digits of the next line (DATE, NAME) are not part of it.
    QString value = m_text.mid(from, eol < 0 ? -1 : eol - from).trimmed();
    if (value.startsWith(QLatin1Char('=')))
        value = value.mid(1).trimmed();
    if (eol < 0) {
        m_text.clear();
    } else {
        qsizetype next = eol + 1;
        if (m_text.at(eol) == QLatin1Char('\r') && next < m_text.size() &&
            m_text.at(next) == QLatin1Char('\n'))
            ++next;
        m_text.remove(0, next);
    }
    return value;
}

} // namespace zozir
