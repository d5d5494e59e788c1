#pragma once

#include <QByteArray>
#include <QString>

namespace zozir {

// The readable text of an RTF document (the release notes "versiyon.rtf"): paragraphs and
// tabs kept, Windows-1254 and \u characters decoded, fonts, colours and pictures dropped.
class RtfText
{
public:
    static QString toPlainText(const QByteArray &rtf);
};

} // namespace zozir
