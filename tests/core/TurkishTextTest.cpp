/*
 * Checks the Turkish casing helpers against a table of expected strings, then checks that
 * TurkishText::searchFold in code and the SQL from Schema::searchFoldExpression, run by an
 * in-memory SQLite database, fold every listed input to the same text.
 */
#include "data/TurkishText.h"
#include "TestText.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

TEST(TurkishText, UpperCasesAndFolds)
{
    struct Case
    {
        // Per input: Turkish upper case, upper case with Turkish letters reduced to plain Latin,
        // that reduction keeping the case, and the address form whose spaces become plus signs.
        const char *in, *upper, *plainUpper, *keepCase, *map;
    };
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
        // Upper, then lower, then upper again must give back the first upper text, so the dotted İ
        // and the dotless ı survive a trip through lower().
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
        // A named connection keeps this test off the default one; the inner block ends db before
        // removeDatabase, so no handle is still alive when the connection is dropped.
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
            // The same input is bound to the placeholder, so the database folds it with Schema's
            // SQL and must match the code's result.
            EXPECT_EQ(s(Sql::scalar(db, fold, {in}).toString()), c.folded);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("search_fold"));
}
