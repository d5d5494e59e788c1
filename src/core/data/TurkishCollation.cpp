#include "TurkishCollation.h"

#include "Schema.h"
#include "SqliteHandle.h"

#include <array>
#include <cstdint>
#include <sqlite3.h>

namespace zozir::TurkishCollation {

namespace {

// A character's weight: blanks and punctuation (their code + 1), then digits, then letters by
// their place in the alphabet, then everything else by its code.
constexpr uint32_t DigitWeight = 0x100;
constexpr uint32_t LetterWeight = 0x200;
constexpr uint32_t OtherWeight = 0x400;
// Characters that are not UTF-8 come after every code point, by their byte.
constexpr char32_t NotUtf8 = 0x110000;
// The weights looked up in the table: ASCII, Latin-1, Latin Extended-A and -B.
constexpr char32_t TableSize = 0x250;

// The places of a..z in the Turkish alphabet with Q, W and X in their Latin places; I and i
// are settled apart (ı 10, i 11).
constexpr uint16_t LetterPlace[26] = {0,  1,  2,  4,  5,  6,  7,  9,  11, 12, 13, 14, 15,
                                      16, 17, 19, 20, 21, 22, 24, 25, 27, 28, 29, 30, 31};
constexpr uint16_t PlaceC_ = 3, PlaceG_ = 8, PlaceDotless = 10, PlaceDotted = 11, PlaceO_ = 18,
                   PlaceS_ = 23, PlaceU_ = 26;

uint16_t letter(uint16_t place)
{
    return uint16_t(LetterWeight + place);
}

std::array<uint16_t, TableSize> buildWeights()
{
    std::array<uint16_t, TableSize> w{};
    for (char32_t c = 0; c < TableSize; ++c) {
        if (c >= '0' && c <= '9') {
            w[c] = DigitWeight;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const char32_t lower = c | 0x20;
            w[c] = letter(lower == 'i' ? (c == 'I' ? PlaceDotless : PlaceDotted)
                                       : LetterPlace[lower - 'a']);
        } else if (c < 0x80) {
            w[c] = uint16_t(c + 1);
        } else {
            w[c] = uint16_t(OtherWeight + c);
            // Another Latin letter with a mark sorts with its plain letter; an I with a mark
            // is no Turkish dotless I, its small letter has a dot.
            const QString d = QChar(char16_t(c)).decomposition();
            if (!d.isEmpty() && d.at(0).unicode() < 0x80 && d.at(0).isLetter()) {
                const char16_t lower = d.at(0).unicode() | 0x20;
                w[c] = letter(lower == 'i' ? PlaceDotted : LetterPlace[lower - 'a']);
            }
        }
    }
    const std::pair<char16_t, uint16_t> own[] = {{u'Ç', PlaceC_},
                                                 {u'ç', PlaceC_},
                                                 {u'Ğ', PlaceG_},
                                                 {u'ğ', PlaceG_},
                                                 {u'İ', PlaceDotted},
                                                 {u'ı', PlaceDotless},
                                                 {u'Ö', PlaceO_},
                                                 {u'ö', PlaceO_},
                                                 {u'Ş', PlaceS_},
                                                 {u'ş', PlaceS_},
                                                 {u'Ü', PlaceU_},
                                                 {u'ü', PlaceU_},
                                                 {u'Æ', 0},
                                                 {u'æ', 0},
                                                 {u'Ø', LetterPlace['o' - 'a']},
                                                 {u'ø', LetterPlace['o' - 'a']},
                                                 {u'ß', LetterPlace['s' - 'a']},
                                                 {u'Đ', LetterPlace['d' - 'a']},
                                                 {u'đ', LetterPlace['d' - 'a']},
                                                 {u'Ł', LetterPlace['l' - 'a']},
                                                 {u'ł', LetterPlace['l' - 'a']},
                                                 {u'Œ', LetterPlace['o' - 'a']},
                                                 {u'œ', LetterPlace['o' - 'a']}};
    for (const auto &[c, place] : own)
        w[c] = letter(place);
    return w;
}

const std::array<uint16_t, TableSize> &weights()
{
    static const std::array<uint16_t, TableSize> w = buildWeights();
    return w;
}

inline uint32_t weightOf(const std::array<uint16_t, TableSize> &table, char32_t c)
{
    return c < TableSize ? table[c] : OtherWeight + uint32_t(c);
}

// The next character of UTF-8 text.
inline char32_t next(const unsigned char *s, size_t n, size_t &i)
{
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    size_t more;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF)
        more = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        more = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        more = 3, cp = c & 0x07;
    else
        return ++i, NotUtf8 + c;
    if (i + more >= n)
        return ++i, NotUtf8 + c;
    for (size_t k = 1; k <= more; ++k) {
        const unsigned char b = s[i + k];
        if ((b & 0xC0) != 0x80)
            return ++i, NotUtf8 + c;
        cp = (cp << 6) | (b & 0x3F);
    }
    i += more + 1;
    return cp;
}

// The next character of UTF-16 text.
inline char32_t next(const char16_t *s, size_t n, size_t &i)
{
    const char16_t c = s[i++];
    if (c >= 0xD800 && c < 0xDC00 && i < n && s[i] >= 0xDC00 && s[i] < 0xE000)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i++]) - 0xDC00);
    return c;
}

template <class Unit> inline bool isDigit(Unit u)
{
    return u >= Unit('0') && u <= Unit('9');
}

template <class Unit> int compareUnits(const Unit *a, size_t na, const Unit *b, size_t nb)
{
    const auto &table = weights();
    size_t i = 0, j = 0;
    int tie = 0; // numbers of the same value written with more or fewer leading zeros
    while (i < na && j < nb) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t za = 0, zb = 0;
            while (i < na && a[i] == Unit('0'))
                ++i, ++za;
            while (j < nb && b[j] == Unit('0'))
                ++j, ++zb;
            const size_t sa = i, sb = j;
            while (i < na && isDigit(a[i]))
                ++i;
            while (j < nb && isDigit(b[j]))
                ++j;
            if (i - sa != j - sb)
                return i - sa < j - sb ? -1 : 1;
            for (size_t k = 0; k < i - sa; ++k)
                if (a[sa + k] != b[sb + k])
                    return a[sa + k] < b[sb + k] ? -1 : 1;
            if (tie == 0 && za != zb)
                tie = za < zb ? -1 : 1;
            continue;
        }
        const char32_t ca = next(a, na, i), cb = next(b, nb, j);
        if (ca == cb)
            continue;
        const uint32_t wa = weightOf(table, ca), wb = weightOf(table, cb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return tie;
}

int sqliteCompare(void *, int na, const void *a, int nb, const void *b)
{
    return compareUnits(static_cast<const unsigned char *>(a), size_t(na),
                        static_cast<const unsigned char *>(b), size_t(nb));
}

} // namespace

int compare(std::string_view a, std::string_view b)
{
    return compareUnits(reinterpret_cast<const unsigned char *>(a.data()), a.size(),
                        reinterpret_cast<const unsigned char *>(b.data()), b.size());
}

int compare(QStringView a, QStringView b)
{
    return compareUnits(a.utf16(), size_t(a.size()), b.utf16(), size_t(b.size()));
}

bool install(const QSqlDatabase &db)
{
    // A server has its own Turkish order (orderBy() asks for it): nothing to install there.
    if (Sql::dialectOf(db) == Sql::Dialect::MariaDB)
        return true;
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return false;
    weights(); // the table is made here, not inside the first sort
    return sqlite3_create_collation_v2(handle, Name, SQLITE_UTF8, nullptr, sqliteCompare,
                                       nullptr) == SQLITE_OK;
}

QString orderBy(const QString &column, Sql::Dialect dialect)
{
    // MariaDB's Turkish order, with runs of digits by their number as ours has them.
    return dialect == Sql::Dialect::SQLite
               ? column + QStringLiteral(" COLLATE ") + QLatin1String(Name)
               : QStringLiteral("natural_sort_key(%1) COLLATE utf8mb4_turkish_ci").arg(column);
}

QString orderBy(const QString &column, const QSqlDatabase &db)
{
    return orderBy(column, Sql::dialectOf(db));
}

QString orderByColumn(const QString &table, const QString &column, const QString &expression,
                      Sql::Dialect dialect)
{
    const QString named = expression.isEmpty() ? column : expression;
    if (const Schema::Table *t = Schema::table(table))
        for (const Schema::Column &c : t->columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type.startsWith(QLatin1Char('T')) || c.type.startsWith(QLatin1Char('M'))
                           ? orderBy(named, dialect)
                           : named;
    return named;
}

} // namespace zozir::TurkishCollation
