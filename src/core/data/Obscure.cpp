#include "Obscure.h"

#include <QList>

namespace zozir {

const Obscure::Offsets Obscure::DealerOffsets = {7, 3, 11, 5, 2, 13, 9, 4};
const Obscure::Offsets Obscure::AccountOffsets = {5, 12, 3, 8, 14, 6, 10, 2};

namespace {
constexpr char32_t SurrogateStart = 0xD800;
constexpr char32_t SurrogateCount = 0x800;
constexpr char32_t ScalarCount = 0x110000 - SurrogateCount;

char32_t toIndex(char32_t cp)
{
    return cp < SurrogateStart ? cp : cp - SurrogateCount;
}
char32_t fromIndex(char32_t i)
{
    return i < SurrogateStart ? i : i + SurrogateCount;
}

char32_t moved(char32_t cp, long long offset)
{
    const long long idx = toIndex(cp);
    return fromIndex(char32_t(((idx + offset) % ScalarCount + ScalarCount) % ScalarCount));
}

// SQLite reads U+FFFE and U+FFFF back as U+FFFD, and takes a leading U+FEFF or U+FFFE for a
// byte-order mark, so no stored text may hold them there.
bool unstorable(char32_t cp, qsizetype pos)
{
    return cp == 0xFFFE || cp == 0xFFFF || (pos == 0 && cp == 0xFEFF);
}
} // namespace

QString Obscure::shift(const QString &text, const Offsets &offsets, int direction)
{
    const QList<uint> cps = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype pos = 0; pos < cps.size(); ++pos) {
        const long long off = offsets[size_t(std::min<qsizetype>(pos, 7))] * direction;
        char32_t cp = moved(char32_t(cps[pos]), off);
        // A shift that lands on one of them goes on once more, to where that character itself
        // would have gone; reading back takes the same two steps back. Only those characters
        // as plain text, which the database cannot hold there either, lose their place.
        if (unstorable(cp, pos))
            cp = moved(cp, off);
        // Appended unit by unit: QString::fromUcs4 would drop a U+FEFF as a byte-order mark.
        if (QChar::requiresSurrogates(cp)) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
    }
    return out;
}

QString Obscure::dealerHide(const QString &plain)
{
    return shift(plain, DealerOffsets, +1);
}
QString Obscure::dealerShow(const QString &stored)
{
    return shift(stored, DealerOffsets, -1);
}
QString Obscure::accountHide(const QString &plain)
{
    return shift(plain, AccountOffsets, +1);
}
QString Obscure::accountShow(const QString &stored)
{
    return shift(stored, AccountOffsets, -1);
}

} // namespace zozir
