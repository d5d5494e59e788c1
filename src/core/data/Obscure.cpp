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
} // namespace

QString Obscure::shift(const QString &text, const Offsets &offsets, int direction)
{
    const QList<uint> cps = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype pos = 0; pos < cps.size(); ++pos) {
        const long long off = offsets[size_t(std::min<qsizetype>(pos, 7))] * direction;
        const long long idx = toIndex(char32_t(cps[pos]));
        const long long moved = ((idx + off) % ScalarCount + ScalarCount) % ScalarCount;
        const char32_t cp = fromIndex(char32_t(moved));
        out += QString::fromUcs4(&cp, 1);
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
