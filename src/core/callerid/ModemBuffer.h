#pragma once

#include <QString>
#include <optional>

namespace zozir {

// What the voice modem has sent that has not yet held a caller number. The modem prints its
// caller-ID block as lines such as "NMBR = 05321234567" (some modems write "NMBR=0532...").
class ModemBuffer
{
public:
    // A caller-ID block is a few short lines; anything older is line noise and is dropped, so
    // a noisy line without calls cannot grow the buffer all day.
    static constexpr qsizetype Limit = 512;

    // Keeps the text from the first "NMBR" on, or without one only the last Limit characters.
    void append(const QString &text);
    const QString &text() const { return m_text; }
    void clear() { m_text.clear(); }

    bool hasNumber() const { return m_text.contains(QLatin1String("NMBR")); }
    // The number's line has ended.
    bool numberComplete() const;
    // The value of the first "NMBR" line: what follows its "=" (any spacing) up to the line's
    // end, trimmed. Drops the text through that line; what follows stays. Nothing when the
    // buffer holds no "NMBR".
    std::optional<QString> take();

private:
    QString m_text;
};

} // namespace zozir
