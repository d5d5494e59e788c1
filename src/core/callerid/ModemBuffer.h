#pragma once

#include <QString>
#include <optional>

namespace zozir {

// What the voice modem has sent that has not yet held a caller number. The modem prints its
// caller-ID block as lines such as "NMBR = 05321234567".
class ModemBuffer
{
public:
    void append(const QString &text) { m_text += text; }
    const QString &text() const { return m_text; }
    void clear() { m_text.clear(); }

    bool hasNumber() const { return m_text.contains(QLatin1String("NMBR")); }
    // The number line has fully arrived: a line end after it, or all 15 characters.
    bool numberComplete() const;
    // Takes the 15 characters that start five after the "N" of the first "NMBR", and empties
    // the buffer. Nothing when the buffer holds no "NMBR" (it keeps growing).
    std::optional<QString> take();

private:
    QString m_text;
};

} // namespace zozir
