#include "TurkishText.h"

namespace zozir::TurkishText {

QString upper(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // i and ı are caught before toUpper, whose mapping is the locale-free Unicode one and
        // would turn i into I, the capital of ı in Turkish.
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
        // The mirror of upper: without these two cases toLower would give i for I, and İ would not
        // come back to a plain i.
        if (c == QChar(u'İ'))
            out += QChar(u'i');
        else if (c == QChar(u'I'))
            out += QChar(u'ı');
        else
            out += c.toLower();
    }
    return out;
}

// Only the twelve letters below change; everything else, â and é included, comes back as it was.
// The dot is lost both ways: ı becomes i and İ becomes I.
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
    // Only the ASCII space is replaced; tabs and other blanks stay.
    out.replace(QLatin1Char(' '), QLatin1Char('+'));
    return out;
}

const std::vector<std::pair<QChar, QChar>> &searchFoldLetters()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<std::pair<QChar, QChar>> letters = {
        {QChar(u'İ'), QChar(u'i')}, {QChar(u'ı'), QChar(u'i')}, {QChar(u'Ş'), QChar(u'ş')},
        {QChar(u'Ğ'), QChar(u'ğ')}, {QChar(u'Ü'), QChar(u'ü')}, {QChar(u'Ö'), QChar(u'ö')},
        {QChar(u'Ç'), QChar(u'ç')}, {QChar(u'Â'), QChar(u'â')}, {QChar(u'Î'), QChar(u'î')},
        {QChar(u'Û'), QChar(u'û')}};
    return letters;
}

QString searchFold(const QString &text)
{
    QString out(text);
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32); // what SQLite's lower() does, and nothing more
            continue;
        }
        // A straight scan of ten pairs; the first match wins and the rest are skipped, and a
        // character found in none stays as typed.
        for (const auto &[from, to] : searchFoldLetters())
            if (c == from) {
                c = to;
                break;
            }
    }
    return out;
}

} // namespace zozir::TurkishText
