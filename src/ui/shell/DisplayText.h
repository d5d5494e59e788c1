#pragma once

#include <QString>

namespace zozir {

// Stored captions write a literal ampersand as "&&" (as in the program's own name); titles
// and labels show one.
inline QString displayText(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return s;
}

inline const QString DefaultProgramTitle = QStringLiteral("Zozir - Tüp && Su Abone Takip Programı");

// `admin.prg_adi` as shown, the program's own name while it is empty.
inline QString programTitle(const QString &stored)
{
    return displayText(stored.isEmpty() ? DefaultProgramTitle : stored);
}

} // namespace zozir
