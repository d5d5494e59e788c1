#include "RtfText.h"

#include <QStringDecoder>
#include <vector>

namespace zozir {

namespace {
// Windows-1254 bytes 0x80-0xFF to Unicode (the Turkish code page).
char16_t cp1254(unsigned char b)
{
    static const char16_t high[128] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178, 0x00A0,
        0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
        0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1,
        0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
        0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
        0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2,
        0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED,
        0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
        0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF};
    // Bytes below 0x80 are the same code point; the others index the table by byte minus 0x80, so
    // 0xFF reads high[127].
    return b < 0x80 ? char16_t(b) : high[b - 0x80];
}

// Destinations whose text is not part of the document.
bool skippedDestination(const QByteArray &word)
{
    // Compared exactly and case-sensitively against the whole control word, e.g. "fonttbl" but not
    // "fonttblx".
    static const char *const skip[] = {"fonttbl",
                                       "colortbl",
                                       "stylesheet",
                                       "info",
                                       "pict",
                                       "header",
                                       "footer",
                                       "object",
                                       "themedata",
                                       "listtable",
                                       "listoverridetable",
                                       "generator",
                                       "latentstyles",
                                       "xmlnstbl",
                                       "datastore",
                                       "rsidtbl",
                                       "mmathPr",
                                       "pgdsctbl"};
    // When a word matches, the caller marks the current group as skipped. Groups nested inside it
    // copy that flag, so everything up to its closing '}' is dropped.
    for (const char *s : skip)
        if (word == s)
            return true;
    return false;
}
} // namespace

QString RtfText::toPlainText(const QByteArray &rtf)
{
    QString out;
    struct Group
    {
        bool skip;
        int unicodeSkip;
    };
    std::vector<Group> stack{{false, 1}};
    // Shared by all groups rather than kept per group, so a fallback run is counted down across
    // any braces it crosses.
    int pendingSkip = 0; // characters to drop after a \uN
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char c = rtf[i];
        Group &g = stack.back();
        if (c == '{') {
            stack.push_back(g);
            continue;
        }
        if (c == '}') {
            // The bottom entry is never popped, even for an unmatched '}', so stack.back() always
            // has an entry.
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        // Raw line breaks are not text in RTF; only \par and \line make lines.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (!g.skip)
                out += QChar(cp1254(static_cast<unsigned char>(c)));
            continue;
        }
        // A control word, symbol or escape.
        if (i + 1 >= n)
            break;
        const char d = rtf[i + 1];
        // An escaped backslash or brace is written as a literal, or counts as one fallback
        // character while pendingSkip is positive.
        if (d == '\\' || d == '{' || d == '}') {
            if (!g.skip && pendingSkip == 0)
                out += QLatin1Char(d);
            else if (pendingSkip > 0)
                --pendingSkip;
            ++i;
            continue;
        }
        if (d == '\'') { // \'hh: a byte of the code page
            bool ok = false;
            // The two characters after \' are read as hex. i += 3 leaves i on the last digit, so
            // the loop's ++i continues after it. With digits that are not hex, ok is false and
            // nothing is written, but three characters are still passed over.
            const int byte = rtf.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (ok && !g.skip)
                out += QChar(cp1254(static_cast<unsigned char>(byte)));
            continue;
        }
        // Any group marked with \* is skipped from here on, whatever its destination word is,
        // known or not.
        if (d == '*') { // \*: an optional destination we do not know
            g.skip = true;
            ++i;
            continue;
        }
        // \~ is a non-breaking space.
        if (d == '~') {
            if (!g.skip)
                out += QChar(0x00A0);
            ++i;
            continue;
        }
        // A control word is ASCII letters, then an optional signed number, then one optional space
        // that belongs to it.
        int j = i + 1;
        QByteArray word;
        while (j < n && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z')))
            word += rtf[j++];
        QByteArray number;
        if (j < n && (rtf[j] == '-' || (rtf[j] >= '0' && rtf[j] <= '9'))) {
            number += rtf[j++];
            while (j < n && rtf[j] >= '0' && rtf[j] <= '9')
                number += rtf[j++];
        }
        if (j < n && rtf[j] == ' ')
            ++j; // the delimiter belongs to the control word
        // Placing i one before j lets the loop's ++i resume at the first character after the
        // control word.
        i = j - 1;
        // A backslash followed by neither letters nor the symbols handled above produces no output
        // at this point.
        if (word.isEmpty())
            continue;
        // This check comes before the skip check, so a skipped destination is marked even inside a
        // group that is already skipped.
        if (skippedDestination(word)) {
            g.skip = true;
            continue;
        }
        if (g.skip)
            continue;
        // Words not handled here are ignored, including formatting such as \b or \fs24.
        if (word == "par" || word == "line")
            out += QLatin1Char('\n');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "uc")
            g.unicodeSkip = number.toInt();
        else if (word == "u") {
            int v = number.toInt();
            if (v < 0)
                v += 65536;
            out += QChar(char16_t(v));
            pendingSkip = g.unicodeSkip;
        }
    }
    // Trimming removes leading and trailing whitespace, such as the newline from a final \par.
    return out.trimmed();
}

} // namespace zozir
