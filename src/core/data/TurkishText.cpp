#include "TurkishText.h"

namespace zozir::TurkishText {

QString upper(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar(u'i'))
            out += QChar(u'İ');
        else if (c == QChar(u'ı'))
            out += QChar(u'I');
        else
            out += c.toUpper();
    }
    return out;
}

QString lower(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar(u'İ'))
            out += QChar(u'i');
        else if (c == QChar(u'I'))
            out += QChar(u'ı');
        else
            out += c.toLower();
    }
    return out;
}

static QChar plain(QChar c)
{
    switch (c.unicode()) {
    case u'ö':
        return QChar(u'o');
    case u'Ö':
        return QChar(u'O');
    case u'ğ':
        return QChar(u'g');
    case u'Ğ':
        return QChar(u'G');
    case u'ü':
        return QChar(u'u');
    case u'Ü':
        return QChar(u'U');
    case u'ş':
        return QChar(u's');
    case u'Ş':
        return QChar(u'S');
    case u'ı':
        return QChar(u'i');
    case u'İ':
        return QChar(u'I');
    case u'ç':
        return QChar(u'c');
    case u'Ç':
        return QChar(u'C');
    default:
        return c;
    }
}

QString plainKeepCase(const QString &text)
{
    QString out(text);
    for (QChar &c : out)
        c = plain(c);
    return out;
}

QString plainUpper(const QString &text)
{
    QString out(text);
    for (QChar &c : out)
        c = plain(c).toUpper(); // plain 'i' upper-cases to 'I', never to 'İ'
    return out;
}

QString mapAddress(const QString &text)
{
    QString out = plainUpper(text);
    out.replace(QLatin1Char(' '), QLatin1Char('+'));
    return out;
}

} // namespace zozir::TurkishText
