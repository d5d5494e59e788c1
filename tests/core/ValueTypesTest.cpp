/*
 * Unit checks for the value helpers used by the data layer: fixed-point Money parsing, rounding,
 * range limits and display; date texts; flag texts; the two Obscure position-dependent shifts and
 * their round trip through SQLite; Turkish folding; and salted password hashes. Most tests walk a
 * table of cases under SCOPED_TRACE, so a failing row names its input. The database tests open a
 * named in-memory SQLite connection and remove it after the handle's scope ends.
 */
#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Money.h"
#include "data/Obscure.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishText.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <random>

using namespace zozir;

namespace {
// Converts to std::string so gtest prints both sides of a failed comparison readably.
std::string s(const QString &q)
{
    return q.toStdString();
}
} // namespace

TEST(Money, ParsesTypedAndReportedAmounts)
{
    struct Case
    {
        const char *text;
        bool ok;
        int64_t raw;
    };
    // raw counts ten-thousandths of a lira: 12,5 gives 125000. Comma or dot alone is the decimal
    // mark, a dot then a comma is thousands then decimals, and 1.234.567 reads as grouping, while
    // 12.34,5 is refused. A fifth decimal rounds half to even: 0,00015 is 1.5 raw and gives 2,
    // 0,00025 is 2.5 and also gives 2.
    const Case cases[] = {
        {"12,5", true, 125000},
        {"12.5", true, 125000},
        {"1.234,56", true, 12345600},
        {"1.234.567", true, 12345670000},
        {"1.234,5 TL", true, 12345000},
        {" 7 ", true, 70000},
        {"-3,25", true, -32500},
        {"0,00005", true, 0},
        {"0,00015", true, 2},
        {"0,00025", true, 2},
        {"0,12345", true, 1234},
        {",5", true, 5000},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"12.34,5", false, 0},
        {"1.2.3", false, 0},
        {"12a", false, 0},
        {"TL", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // ok starts opposite to the expected value, so a parse that never writes it fails the
        // check.
        bool ok = !c.ok;
        const Money m = Money::parse(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(m.raw(), c.raw);
        }
    }
}

TEST(Money, RoundsHalvesToEven)
{
    struct Case
    {
        int64_t n, d, expected;
    };
    // n/d is rounded to the nearest integer, halves to the even neighbour: 5/2=2.5 gives 2,
    // 7/2=3.5 gives 4, 26/10=2.6 gives 3, and a negative divisor as in 5/-2 gives -2.
    const Case cases[] = {{5, 2, 2},   {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4}, {1, 3, 0},  {2, 3, 1},
                          {-2, 3, -1}, {25, 10, 2}, {35, 10, 4}, {26, 10, 3}, {5, -2, -2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.d);
        EXPECT_EQ(divRoundHalfEven(c.n, c.d), c.expected);
    }
    // 0.0001 × 0.5 = 0.00005: exactly half a unit, goes to the even 0.
    EXPECT_EQ(Money::fromRaw(1).times(Money::fromRaw(5000)).raw(), 0);
    // 3 × 5000 raw is 0.0003 × 0.5 = 0.00015 lira, 1.5 raw, which rounds up to the even 2.
    EXPECT_EQ(Money::fromRaw(3).times(Money::fromRaw(5000)).raw(), 2);
    // 850 × 0.95 stays exact in fixed point.
    EXPECT_EQ(Money::lira(850).mulDiv(95, 100), Money::parse(QStringLiteral("807,5")));
    // Quantity × price: 3 × 12,3456 and 1.5 × 0,0001 (half of 0.0003 -> 0.0002).
    EXPECT_EQ(Money::parse(QStringLiteral("12,3456")).times(3.0).raw(), 370368);
    EXPECT_EQ(Money::fromRaw(3).times(0.5).raw(), 2);
}

TEST(Money, ReadsStoredDoublesWithoutDrift)
{
    // Floating-point columns give back 0.1 + 0.2 = 0.30000000000000004 and similar.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    // 12.345 has no exact double; the reading lands on 123450 all the same.
    EXPECT_EQ(Money::fromDouble(12.345).raw(), 123450);
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1.250,75"))).raw(), 12507500);
    // A thousand additions of a converted 0.1 reach exactly 100 lira because each addend is 1000
    // raw, not a double.
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::lira(100));
}

TEST(Money, EveryAmountInRangeReadsBackAsWritten)
{
    // Stored in REAL columns and read back: no ten-thousandth gained or lost, up to the top of
    // the range, where scaling the double by 10000 used to round to a neighbour.
    std::vector<int64_t> raws = {
        Money::MaxRaw, Money::MaxRaw - 1, 999'999'999'999'995, 123'456'789'012'345, 1, 5, 50000, 0};
    // Fixed seed, so the same amounts are drawn on every run: 2000 below each power of ten from 10
    // up to the largest one not above MaxRaw, plus the fixed edges listed above.
    std::mt19937_64 random(20261215);
    for (int64_t top = 10; top <= Money::MaxRaw; top *= 10)
        for (int i = 0; i < 2000; ++i)
            raws.push_back(int64_t(random() % uint64_t(top)));
    for (int64_t raw : raws)
        for (int64_t r : {raw, -raw}) {
            // Both ways in: a bare double and a double inside a QVariant, as a REAL column returns
            // it; each amount is also tried negated.
            ASSERT_EQ(Money::fromDouble(Money::fromRaw(r).toDouble()).raw(), r) << r;
            ASSERT_EQ(Money::fromVariant(QVariant(Money::fromRaw(r).toDouble())).raw(), r) << r;
        }
}

TEST(Money, RefusesToLeaveItsRangeInsteadOfWrapping)
{
    // Arithmetic and construction past MaxRaw in either sign throw AmountOutOfRange instead of
    // producing a wrapped value.
    const Money top = Money::fromRaw(Money::MaxRaw);
    EXPECT_THROW(top + Money::fromRaw(1), AmountOutOfRange);
    EXPECT_THROW(-top - Money::fromRaw(1), AmountOutOfRange);
    EXPECT_THROW(Money::lira(850).times(3'000'000'000.0), AmountOutOfRange);
    EXPECT_THROW(Money::lira(99'999'999'999).times(Money::lira(2)), AmountOutOfRange);
    EXPECT_THROW(Money::lira(99'999'999'999).mulDiv(3, 1), AmountOutOfRange);
    EXPECT_THROW(Money::lira(100'000'000'000), AmountOutOfRange);
    Money sum = top;
    EXPECT_THROW(sum += top, AmountOutOfRange);
    EXPECT_EQ(sum, top); // unchanged after the refusal
    // A stored amount beyond the range (written by another tool, or by the overflow of an older
    // version) is refused, never read as a neighbouring value.
    EXPECT_THROW(Money::fromDouble(178'364'151'952'109.9549), AmountOutOfRange);
    EXPECT_THROW(Money::fromVariant(QVariant(-1e15)), AmountOutOfRange);
    EXPECT_THROW(Money::fromVariant(QVariant(qlonglong(1'000'000'000'000'000))), AmountOutOfRange);
    // Typed: beyond the range is no amount; a list cell still shows the stored number.
    bool ok = true;
    Money::parse(QStringLiteral("100.000.000.000"), &ok);
    EXPECT_FALSE(ok);
    Money::parse(QStringLiteral("99.999.999.999,9999"), &ok);
    EXPECT_TRUE(ok);
    // Out of range, displayOf still shows the stored number, plainly with two decimals and no
    // grouping; in range it uses Turkish grouping; an empty variant shows nothing.
    EXPECT_EQ(s(Money::displayOf(QVariant(2.5e13))), "25000000000000.00");
    EXPECT_EQ(s(Money::displayOf(QVariant(1234.5))), "1.234,50");
    EXPECT_EQ(s(Money::displayOf(QVariant())), "");
}

TEST(Money, ShowsTurkishFormats)
{
    // Display rounds to two decimals half to even, so 0,005 gives 0,00 and 0,015 gives 0,02,
    // groups thousands with dots and uses a comma; toPlain keeps only the decimals present and no
    // grouping.
    EXPECT_EQ(s(Money::parse(QStringLiteral("1234,5")).toDisplay()), "1.234,50");
    EXPECT_EQ(s(Money::parse(QStringLiteral("-1234567,891")).toDisplay()), "-1.234.567,89");
    EXPECT_EQ(s(Money::parse(QStringLiteral("0,005")).toDisplay()), "0,00"); // half to even
    EXPECT_EQ(s(Money::parse(QStringLiteral("0,015")).toDisplay()), "0,02");
    EXPECT_EQ(s(Money::parse(QStringLiteral("1250,5")).toPlain()), "1250,5");
    EXPECT_EQ(s(Money::lira(-7).toPlain()), "-7");
}

TEST(DateText, WritesAndReadsBothForms)
{
    const QDate d(2026, 12, 14);
    EXPECT_EQ(s(DateText::shortDate(d)), "14.12.2026");
    EXPECT_EQ(s(DateText::timeText(QTime(9, 5))), "09:05");
    EXPECT_EQ(s(DateText::isoDate(d)), "2026-12-14");
    EXPECT_EQ(s(DateText::isoDateTime(QDateTime(d, QTime(9, 5, 7)))), "2026-12-14 09:05:07");
    EXPECT_EQ(DateText::parseShortDate(QStringLiteral("14.12.2026")), d);
    // The short form needs a two-digit day and a real date, so 4.12 and 31.02 both give an invalid
    // QDate.
    EXPECT_FALSE(DateText::parseShortDate(QStringLiteral("4.12.2026")).isValid());
    EXPECT_FALSE(DateText::parseShortDate(QStringLiteral("31.02.2026")).isValid());
    EXPECT_EQ(DateText::dateOf(QStringLiteral("2026-12-14 09:05:00")), d);
    EXPECT_EQ(DateText::dateOf(QStringLiteral("14.12.2026")), d);
    // isoDay returns a half-open span as ISO texts, from the day to the next one; the last day of
    // December reaches into January.
    const auto range = DateText::isoDay(QDate(2026, 12, 31));
    EXPECT_EQ(s(range.from), "2026-12-31");
    EXPECT_EQ(s(range.to), "2027-01-01");
}

TEST(Flags, OnlyTheExactTextsCount)
{
    EXPECT_TRUE(Flags::yes(QStringLiteral("1")));
    // yes is true for 1 but not for 11, a padded 1 or True; on wants True in exactly that casing;
    // boolean takes 1 or True and is false for an empty variant.
    for (const char *no : {"0", "", "True", "11", " 1"})
        EXPECT_FALSE(Flags::yes(QString::fromUtf8(no))) << no;
    EXPECT_TRUE(Flags::on(QStringLiteral("True")));
    for (const char *off : {"true", "TRUE", "1", "False", ""})
        EXPECT_FALSE(Flags::on(QString::fromUtf8(off))) << off;
    EXPECT_TRUE(Flags::boolean(1));
    EXPECT_TRUE(Flags::boolean(QStringLiteral("True")));
    EXPECT_FALSE(Flags::boolean(0));
    EXPECT_FALSE(Flags::boolean(QVariant()));
}

TEST(Obscure, ShiftsDependOnPositionAndComeBack)
{
    const QString name = QStringLiteral("ÖZKARDEŞLER TÜP & SU");
    const QString hidden = Obscure::dealerHide(name);
    EXPECT_NE(hidden, name);
    // The shift keeps one stored character per plain one, so the length holds for this name.
    EXPECT_EQ(hidden.size(), name.size());
    EXPECT_EQ(Obscure::dealerShow(hidden), name);
    // Same letter, different positions: different stored characters.
    const QString aaa = Obscure::dealerHide(QStringLiteral("aaaaaaaaaa"));
    EXPECT_NE(aaa.at(0), aaa.at(1));
    EXPECT_EQ(aaa.at(8), aaa.at(9)); // past the eighth position the eighth offset holds
    // The two shifts differ.
    EXPECT_NE(Obscure::accountHide(name), hidden);
    EXPECT_EQ(Obscure::accountShow(Obscure::accountHide(name)), name);
}

TEST(Obscure, EveryTextComesBackValid)
{
    std::mt19937 rng(7);
    // Draws code points over all of Unicode; surrogate values are swapped for an emoji so fromUcs4
    // gets only valid scalars.
    std::uniform_int_distribution<uint32_t> cp(0, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        QList<uint> points;
        for (int i = 0; i < 12; ++i) {
            uint c = cp(rng);
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0x1F600; // an emoji instead of a lone surrogate
            points << c;
        }
        const QString text = QString::fromUcs4(
            reinterpret_cast<const char32_t *>(points.constData()), points.size());
        for (const QString &stored : {Obscure::dealerHide(text), Obscure::accountHide(text)}) {
            // What goes into the database must survive UTF-8.
            EXPECT_EQ(QString::fromUtf8(stored.toUtf8()), stored);
        }
        EXPECT_EQ(Obscure::dealerShow(Obscure::dealerHide(text)), text);
        EXPECT_EQ(Obscure::accountShow(Obscure::accountHide(text)), text);
    }
    // The edges of the code space wrap around.
    const QString edge = QString::fromUcs4(U"\U0010FFFF\uD7FF\uE000\u0000", 4);
    EXPECT_EQ(Obscure::dealerShow(Obscure::dealerHide(edge)), edge);
}

namespace {
// Builds a QString from code points, turning those above U+FFFF into surrogate pairs.
QString ucs4(std::initializer_list<char32_t> points)
{
    return QString::fromUcs4(points.begin(), qsizetype(points.size()));
}
} // namespace

TEST(Obscure, EveryTextReadsBackAfterATripThroughTheDatabase)
{
    // The database keeps what it is given, except U+FFFE and U+FFFF anywhere and U+FEFF at the
    // start: a hidden text must never hold them there, whatever the plain text.
    QList<QString> values = {
        QStringLiteral("KOD-ŞİŞLİ"),
        QStringLiteral("ığüşöç ÇĞÜÖŞİ âîû"),
        QStringLiteral("posta şifresi 'x\"%_"),
        ucs4({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}),
        QStringLiteral("KOD-") + ucs4({0xFFFD, 0xFFFD, 'L', 0xFFFD}),
        QStringLiteral("Tüp 😀 Su 🔥 %1").arg(ucs4({0x1F600, 0x10FFFD})),
        // The edges of the shifted range: the top wraps to the bottom, surrogates are skipped,
        // and what lies around the two noncharacters.
        ucs4({0x10FFFF, 0x10FFF5, 0xD7FF, 0xE000, 0, 1, 0xFFFC, 0x10000, 0x1000D, 0x1FFFF}),
        // Zero-width no-break spaces, which look like byte-order marks.
        ucs4({'a', 0xFEFF, 0xFEFF}),
        QString(),
    };
    // At every position, the characters whose shift lands on U+FFFE, U+FFFF or U+FEFF.
    for (const auto *offsets : {&Obscure::DealerOffsets, &Obscure::AccountOffsets})
        for (char32_t target : {0xFFFEu, 0xFFFFu, 0xFEFFu}) {
            QString text;
            for (int pos = 0; pos < 10; ++pos)
                text += ucs4({target - char32_t((*offsets)[size_t(std::min(pos, 7))])});
            values << text;
        }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("obscure_trip"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        Sql::exec(db, QStringLiteral("CREATE TABLE t (v VARCHAR(30))"));
        // Writes one value and reads it back through a VARCHAR column, emptying the table first so
        // scalar sees only that row.
        auto trip = [&](const QString &stored) {
            Sql::exec(db, QStringLiteral("DELETE FROM t"));
            Sql::exec(db, QStringLiteral("INSERT INTO t (v) VALUES (?)"), {stored});
            return Sql::scalar(db, QStringLiteral("SELECT v FROM t")).toString();
        };
        for (const QString &value : values) {
            // Traces the index of the first equal value, enough to locate a failing case.
            SCOPED_TRACE(QString::number(values.indexOf(value)).toStdString());
            EXPECT_EQ(Obscure::dealerShow(trip(Obscure::dealerHide(value))), value);
            EXPECT_EQ(Obscure::accountShow(trip(Obscure::accountHide(value))), value);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("obscure_trip"));
}

TEST(Obscure, StoredTextsReadAsBefore)
{
    // Values written by earlier versions, as they lie in the settings row.
    struct Case
    {
        QString stored;
        QString plain;
        bool dealer;
    };
    // Each row pins the stored code points for one plain text; both directions are checked, so
    // hiding must produce exactly these values.
    const Case cases[] = {
        {ucs4({0x38, 0x33, 0x3F, 0x3D, 0x34}), QStringLiteral("10482"), true},
        {ucs4({0xDD, 0x5D, 0x56, 0x46, 0x54, 0x51, 0x4E, 0x162, 0x50, 0x49,
               0x56, 0x24, 0x58, 0xE0, 0x54, 0x24, 0x2A, 0x24,  0x57, 0x59}),
         QStringLiteral("ÖZKARDEŞLER TÜP & SU"), true},
        {ucs4({0x47, 0x4D, 0x5C, 0x51, 0x1F60E}), QStringLiteral("BAYI😀"), false},
        // A replacement character shifted past the first plane, and one a shift brought round
        // from the top of the code space.
        {ucs4({0x78, 0x79, 0x10000}), ucs4({'s', 'm', 0xFFFD}), false},
        {ucs4({0x3}), ucs4({0x10FFFC}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        // dealer picks which pair of functions the row belongs to.
        EXPECT_EQ(c.dealer ? Obscure::dealerShow(c.stored) : Obscure::accountShow(c.stored),
                  c.plain);
        EXPECT_EQ(c.dealer ? Obscure::dealerHide(c.plain) : Obscure::accountHide(c.plain),
                  c.stored);
    }
}

TEST(TurkishText, UpperCasesAndFolds)
{
    struct Case
    {
        const char *in, *upper, *plainUpper, *keepCase, *map;
    };
    // Dotted İ and dotless ı decide the results: upper turns i into İ and ı into I, while the
    // plain forms reduce both to I.
    const Case cases[] = {
        {"istanbul", "İSTANBUL", "ISTANBUL", "istanbul", "ISTANBUL"},
        {"İstanbul", "İSTANBUL", "ISTANBUL", "Istanbul", "ISTANBUL"},
        {"ılgaz ışık", "ILGAZ IŞIK", "ILGAZ ISIK", "ilgaz isik", "ILGAZ+ISIK"},
        {"çağrı öğüş", "ÇAĞRI ÖĞÜŞ", "CAGRI OGUS", "cagri ogus", "CAGRI+OGUS"},
        {"Şişli 12/A", "ŞİŞLİ 12/A", "SISLI 12/A", "Sisli 12/A", "SISLI+12/A"},
        {"ÇÖĞÜŞİI", "ÇÖĞÜŞİI", "COGUSII", "COGUSII", "COGUSII"},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        SCOPED_TRACE(c.in);
        EXPECT_EQ(s(TurkishText::upper(in)), c.upper);
        EXPECT_EQ(TurkishText::upper(TurkishText::lower(TurkishText::upper(in))),
                  TurkishText::upper(in));
        EXPECT_EQ(s(TurkishText::plainUpper(in)), c.plainUpper);
        EXPECT_EQ(s(TurkishText::plainKeepCase(in)), c.keepCase);
        EXPECT_EQ(s(TurkishText::mapAddress(in)), c.map);
    }
}

TEST(TurkishText, SearchFoldingIsTheDatabasesFolding)
{
    // Typed text is folded here, stored text by the database: a search finds a row only when
    // both give the same letters.
    struct Case
    {
        const char *in;
        const char *folded;
    };
    const Case cases[] = {
        {"İSTANBUL", "istanbul"},
        {"ISTANBUL", "istanbul"},
        {"ıstanbul", "istanbul"},
        {"Istanbul", "istanbul"},
        {"IŞIK", "işik"},
        {"ŞĞÜÖÇ şğüöç", "şğüöç şğüöç"},
        {"ÇAĞLA GÜNEŞ ÖZTÜRK", "çağla güneş öztürk"},
        {"ÂLİ Îİ Û", "âli îi û"},
        {"MeHmEt", "mehmet"},
        {"O'NEİL", "o'neil"},
        {"%_\\ 50%", "%_\\ 50%"},
        {"12 Kg Tüp", "12 kg tüp"},
        {"\"ALİ\"", "\"ali\""},
        {"ÉCOLE Straße 😀", "École straße 😀"}, // letters beyond Turkish stay as typed
        {"", ""},
    };
    {
        // The connection named search_fold is removed only after the block, once the handle is
        // gone.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("search_fold"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        const QString fold =
            QStringLiteral("SELECT ") + Schema::searchFoldExpression(QStringLiteral("?"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.in);
            const QString in = QString::fromUtf8(c.in);
            EXPECT_EQ(s(TurkishText::searchFold(in)), c.folded);
            EXPECT_EQ(s(Sql::scalar(db, fold, {in}).toString()), c.folded);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("search_fold"));
}

TEST(PasswordHash, SaltedAndVerifiable)
{
    // Two hashes of one text differ; a verifies only the exact text with its Turkish ş, and plain
    // text given in place of a hash is refused.
    const QString a = PasswordHash::hash(QStringLiteral("gizli şifre"));
    const QString b = PasswordHash::hash(QStringLiteral("gizli şifre"));
    EXPECT_TRUE(PasswordHash::isHash(a));
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(PasswordHash::verify(a, QStringLiteral("gizli şifre")));
    EXPECT_FALSE(PasswordHash::verify(a, QStringLiteral("gizli sifre")));
    EXPECT_FALSE(
        PasswordHash::verify(QStringLiteral("gizli şifre"), QStringLiteral("gizli şifre")));
    // generate returns 12 characters, and two calls differ.
    const QString generated = PasswordHash::generate();
    EXPECT_EQ(generated.size(), 12);
    EXPECT_NE(generated, PasswordHash::generate());
}
