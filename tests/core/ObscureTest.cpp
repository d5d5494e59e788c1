#include "data/Obscure.h"
#include "data/Sql.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <random>

using namespace zozir;

TEST(Obscure, ShiftsDependOnPositionAndComeBack)
{
    const QString name = QStringLiteral("ÖZKARDEŞLER TÜP & SU");
    const QString hidden = Obscure::dealerHide(name);
    EXPECT_NE(hidden, name);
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
        auto trip = [&](const QString &stored) {
            Sql::exec(db, QStringLiteral("DELETE FROM t"));
            Sql::exec(db, QStringLiteral("INSERT INTO t (v) VALUES (?)"), {stored});
            return Sql::scalar(db, QStringLiteral("SELECT v FROM t")).toString();
        };
        for (const QString &value : values) {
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
        EXPECT_EQ(c.dealer ? Obscure::dealerShow(c.stored) : Obscure::accountShow(c.stored),
                  c.plain);
        EXPECT_EQ(c.dealer ? Obscure::dealerHide(c.plain) : Obscure::accountHide(c.plain),
                  c.stored);
    }
}
