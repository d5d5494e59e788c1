/*
 * Tests Turkish ordering at each level it is used. TurkishCollation::compare is checked on UTF-8
 * byte views and on QStrings, and orderBy and orderByColumn on the clause they write for each SQL
 * dialect. TurkishOrderTest then stores subscribers in a mixed order and checks that the register,
 * pick lists, viewer reports, report builder and the report program list them in Turkish
 * alphabetical order. A last test opens the database file with the sqlite3 tool and checks that
 * the program sorts the tool's row in its place.
 */
#include "data/TurkishCollation.h"
#include "ReportLogicFixture.h"
#include "TestDb.h"
#include "data/Lookups.h"
#include "reports/ReportBuilder.h"
#include "subscribers/SubscriberRegister.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps only the direction of a comparison: sign(-7) is -1, sign(0) is 0, sign(3) is 1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Names out of order, as a dealer types them: the byte order of SQLite's BINARY puts Ç, Ö, İ,
// Ş and Ü after Z.
const char *const Names[] = {"ZEYNEP",    "ÇAĞLA", "ÖMER",  "İBRAHİM", "ŞERİFE", "AHMET",
                             "ISPARTALI", "UĞUR",  "CEMAL", "SELİM",   "ÜMİT",   "DENİZ",
                             "OSMAN",     "GÜL",   "ĞÜRAL", "HASAN",   "KEMAL"};
const char *const NamesInOrder[] = {"AHMET", "CEMAL",     "ÇAĞLA",   "DENİZ", "GÜL",   "ĞÜRAL",
                                    "HASAN", "ISPARTALI", "İBRAHİM", "KEMAL", "OSMAN", "ÖMER",
                                    "SELİM", "ŞERİFE",    "UĞUR",    "ÜMİT",  "ZEYNEP"};

QStringList inOrder()
{
    QStringList out;
    for (const char *n : NamesInOrder)
        out << u(n);
    return out;
}

// Subscriber n gets entry (n - 1) % 8, so with 17 subscribers ATATÜRK falls to subscribers 7 and
// 15.
const char *const Neighbourhoods[] = {"YEŞİLTEPE", "ÇAMLIK",  "ÖRNEKKÖY", "İNÖNÜ",
                                      "KARŞIYAKA", "IŞIKLAR", "ATATÜRK",  "CUMHURİYET"};
const char *const NeighbourhoodsInOrder[] = {"ATATÜRK", "CUMHURİYET", "ÇAMLIK",   "IŞIKLAR",
                                             "İNÖNÜ",   "KARŞIYAKA",  "ÖRNEKKÖY", "YEŞİLTEPE"};

} // namespace

TEST(TurkishCollation, ComparesInTurkishAlphabeticalOrder)
{
    struct Case
    {
        const char *a, *b;
        int expected; // -1: a first, 0: the same place, 1: b first
    };
    const Case cases[] = {
        // Each letter after the plain one and before the next.
        {"C", "Ç", -1},
        {"Ç", "D", -1},
        {"CZ", "ÇA", -1},
        {"G", "Ğ", -1},
        {"Ğ", "H", -1},
        {"O", "Ö", -1},
        {"Ö", "P", -1},
        {"S", "Ş", -1},
        {"Ş", "T", -1},
        {"U", "Ü", -1},
        {"Ü", "V", -1},
        {"ZEYNEP", "ÇAĞLA", 1},
        {"ZEYNEP", "İBRAHİM", 1},
        // Dotless before dotted, whatever the case.
        {"ı", "i", -1},
        {"I", "İ", -1},
        {"I", "i", -1},
        {"ı", "İ", -1},
        {"ISPARTA", "İBRAHİM", -1},
        {"H", "I", -1},
        {"İ", "J", -1},
        {"ıZ", "iA", -1},
        // Case folded as Turkish folds it.
        {"i", "İ", 0},
        {"ı", "I", 0},
        {"ÇAĞLA", "çağla", 0},
        {"ŞERİFE", "şerife", 0},
        {"IŞIK", "ışık", 0},
        {"ali", "ALİ", 0},
        {"ali", "ALI", 1},
        {"Ahmet", "AHMET", 0},
        {"ahmet", "BEKİR", -1},
        {"a", "B", -1},
        // Equal texts and prefixes.
        {"", "", 0},
        {"ÖMER", "ÖMER", 0},
        {"", "A", -1},
        {"ÖMER", "ÖMERCAN", -1},
        {"ALİ", "ALİ VELİ", -1},
        {"ALİ VELİ", "ALİCAN", -1}, // a blank before every letter
        // Q, W and X in their Latin places.
        {"P", "Q", -1},
        {"Q", "R", -1},
        {"V", "W", -1},
        {"W", "X", -1},
        {"X", "Y", -1},
        // Digits before letters, numbers by their value.
        {"9", "A", -1},
        {"0", "Ç", -1},
        {"12 Kg Tüp", "Su", -1},
        {"2", "10", -1},
        {"Blok 2", "Blok 10", -1},
        {"Araç 1", "Araç 2", -1},
        {"7", "007", -1},
        {"007", "7", 1},
        {"19 Litre", "5 Litre", 1},
        {"-", "0", -1},
        // Other Latin letters with their plain letter; other scripts after every letter.
        {"é", "E", 0},
        {"Â", "a", 0},
        {"î", "İ", 0},
        {"Î", "i", 0},
        {"û", "U", 0},
        {"Ñ", "O", -1},
        {"ß", "T", -1},
        {"Z", "Ω", -1},
        {"Я", "Ω", 1},
        {"Z", "中", -1},
        {"😀", "中", 1},
    };
    // Each pair is checked both ways, so the order must be antisymmetric. It is also checked
    // through the QString overload.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " <> " + c.b);
        EXPECT_EQ(sign(TurkishCollation::compare(std::string_view(c.a), std::string_view(c.b))),
                  c.expected);
        EXPECT_EQ(sign(TurkishCollation::compare(std::string_view(c.b), std::string_view(c.a))),
                  -c.expected);
        EXPECT_EQ(sign(TurkishCollation::compare(u(c.a), u(c.b))), c.expected);
    }
    // Bytes that are not UTF-8 sort after every character and never read past the end.
    EXPECT_GT(TurkishCollation::compare(std::string_view("\xC3"), std::string_view("Z")), 0);
    EXPECT_GT(TurkishCollation::compare(std::string_view("\xFF"), std::string_view("\xE4\xB8\xAD")),
              0);
    // A view of length 1 holds only "A", a prefix of the two-byte text, so it sorts first.
    EXPECT_LT(TurkishCollation::compare(std::string_view("A\xC3", 1), std::string_view("A\xC3")),
              0);
    // Two identical byte runs compare equal even though they are not valid UTF-8.
    EXPECT_EQ(TurkishCollation::compare(std::string_view("\xC3\x28"), std::string_view("\xC3\x28")),
              0);

    QStringList names;
    for (const char *n : Names)
        names << u(n);
    // lessThan works as a std::sort comparator and yields the same order compare gives.
    std::sort(names.begin(), names.end(), TurkishCollation::lessThan);
    EXPECT_EQ(names, inOrder());
}

TEST(TurkishCollation, OrderClauseFollowsTheDialect)
{
    // For a database file, the expression gets the TURKCE collation appended.
    EXPECT_EQ(TurkishCollation::orderBy(QStringLiteral("adi")),
              QStringLiteral("adi COLLATE TURKCE"));
    // For MariaDB, the expression is wrapped in natural_sort_key and compared with
    // utf8mb4_turkish_ci.
    EXPECT_EQ(TurkishCollation::orderBy(QStringLiteral("a.adi"), Sql::Dialect::MariaDB),
              QStringLiteral("natural_sort_key(a.adi) COLLATE utf8mb4_turkish_ci"));
    // Statements written for the file read the same on the server.
    EXPECT_EQ(Sql::forDialect(QStringLiteral("SELECT a FROM t ORDER BY t.a COLLATE TURKCE, b "
                                             "COLLATE TURKCE DESC"),
                              Sql::Dialect::MariaDB),
              QStringLiteral("SELECT a FROM t ORDER BY natural_sort_key(t.a) COLLATE "
                             "utf8mb4_turkish_ci, natural_sort_key(b) COLLATE utf8mb4_turkish_ci "
                             "DESC"));
    // Texts of the schema are ordered in Turkish, numbers and dates as they are.
    EXPECT_EQ(TurkishCollation::orderByColumn(QStringLiteral("abone"), QStringLiteral("mahalle")),
              QStringLiteral("mahalle COLLATE TURKCE"));
    EXPECT_EQ(TurkishCollation::orderByColumn(QStringLiteral("abone"), QStringLiteral("abone_no")),
              QStringLiteral("abone_no"));
    EXPECT_EQ(TurkishCollation::orderByColumn(QStringLiteral("abone"), QStringLiteral("sonbakiye")),
              QStringLiteral("sonbakiye"));
    EXPECT_EQ(TurkishCollation::orderByColumn(QStringLiteral("satislar"), QStringLiteral("tarih")),
              QStringLiteral("tarih"));
    // The third argument is the expression written into the clause, here the table-qualified
    // s.urun.
    EXPECT_EQ(TurkishCollation::orderByColumn(QStringLiteral("satislar"), QStringLiteral("urun"),
                                              QStringLiteral("s.urun"), Sql::Dialect::MariaDB),
              QStringLiteral("natural_sort_key(s.urun) COLLATE utf8mb4_turkish_ci"));
}

// Adds the 17 names as subscribers 1 to 17 in the mixed order of Names, so neither insertion order
// nor byte order gives the expected list.
class TurkishOrderTest : public ReportLogicTest
{
protected:
    void SetUp() override
    {
        ReportLogicTest::SetUp();
        int no = 1;
        for (const char *n : Names) {
            addSubscriber(no, {{QStringLiteral("adi"), u(n)},
                               {QStringLiteral("mahalle"),
                                u(Neighbourhoods[(no - 1) % std::size(Neighbourhoods)])}});
            ++no;
        }
    }
    // Runs a register query with its binds and reads the names in the order returned.
    QStringList names(const SubscriberRegister::Query &q)
    {
        QStringList out;
        for (const QSqlRecord &r : rows(q.sql, q.binds))
            out << r.value(QStringLiteral("adi")).toString();
        return out;
    }
};

TEST_F(TurkishOrderTest, TheRegisterListsByNameInTurkishOrder)
{
    EXPECT_EQ(names(SubscriberRegister::activeList(QStringLiteral("adi"))), inOrder());
    // A column title click, both ways; a search re-sorted by the click too.
    const auto all = SubscriberRegister::activeList();
    // reordered re-sorts an existing query by a column, ascending or descending, as a column title
    // click does.
    EXPECT_EQ(names(SubscriberRegister::reordered(all, QStringLiteral("adi"), false)), inOrder());
    QStringList reversed = inOrder();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(names(SubscriberRegister::reordered(all, QStringLiteral("adi"), true)), reversed);
    // Every subscriber is in group "Ev" by default, so this advanced search finds them all before
    // re-sorting.
    SubscriberRegister::Advanced desk;
    desk.grup = QStringLiteral("Ev");
    EXPECT_EQ(names(SubscriberRegister::reordered(
                  SubscriberRegister::advanced(desk, Sql::dialectOf(db())), QStringLiteral("adi"),
                  false)),
              inOrder());
    // By neighbourhood: the first name of each in Turkish order.
    QStringList byNeighbourhood;
    // Collects each neighbourhood where it first appears; this sequence matches
    // NeighbourhoodsInOrder only if rows come sorted by neighbourhood.
    for (const QSqlRecord &r :
         rows(SubscriberRegister::reordered(all, QStringLiteral("mahalle"), false).sql))
        if (!byNeighbourhood.contains(r.value(QStringLiteral("mahalle")).toString()))
            byNeighbourhood << r.value(QStringLiteral("mahalle")).toString();
    QStringList expected;
    for (const char *n : NeighbourhoodsInOrder)
        expected << u(n);
    EXPECT_EQ(byNeighbourhood, expected);
}

TEST_F(TurkishOrderTest, PickListsComeInTurkishOrder)
{
    for (const char *n : Neighbourhoods)
        exec(QStringLiteral("INSERT INTO mahalle (mahalle_adi) VALUES (?)"), {u(n)});
    QStringList expected;
    for (const char *n : NeighbourhoodsInOrder)
        expected << u(n);
    EXPECT_EQ(Lookups(db()).list(Lookups::List::Neighbourhoods, {Lookups::Order::ByName}),
              expected);
    // Clears the existing groups so that only these six are listed.
    exec(QStringLiteral("DELETE FROM gruplar"));
    exec(u("INSERT INTO gruplar (grup_adi) VALUES ('Öğrenci'), ('İşyeri'), ('Ev'), ('Çarşı'), "
           "('Işıklı'), ('Büfe')"));
    EXPECT_EQ(
        Lookups(db()).list(Lookups::List::Groups, {Lookups::Order::ByName}),
        (QStringList{u("Büfe"), u("Çarşı"), u("Ev"), u("Işıklı"), u("İşyeri"), u("Öğrenci")}));
}

TEST_F(TurkishOrderTest, ViewerQueriesAndGroupHeadingsComeInTurkishOrder)
{
    // Groups are dealt round the 17 subscribers so that each of the six is used.
    const char *const groups[] = {"Öğrenci", "Ev", "İşyeri", "Çarşı", "Büfe", "Işıklı"};
    for (int no = 1; no <= int(std::size(Names)); ++no)
        exec(QStringLiteral("UPDATE abone SET grup = ? WHERE abone_no = ?"),
             {u(groups[(no - 1) % std::size(groups)]), no});
    const ViewerReport r = subscriberReports.subscribers(SubscriberReports::Criterion::Group,
                                                         ReportPeriod::all(), QString());
    QStringList listed;
    // Group names in order of first appearance in the viewer query's rows.
    for (const QSqlRecord &row : rows(r.sql))
        if (!listed.contains(row.value(QStringLiteral("grup")).toString()))
            listed << row.value(QStringLiteral("grup")).toString();
    const QStringList expected = {u("Büfe"),   u("Çarşı"),  u("Ev"),
                                  u("Işıklı"), u("İşyeri"), u("Öğrenci")};
    EXPECT_EQ(listed, expected);

    // A definition summed by the database: its groups come out of the query in that order.
    QString error;
    // Grouped by grup without detail rows, so each group yields one Row line whose first cell is
    // the group name.
    auto def = ReportDefinition::parse(
        R"({"title": "Gruplar", "query": "SELECT grup, mahalle, 1 AS sayi FROM abone",
            "columns": [{"field": "grup", "caption": "Grup"},
                        {"field": "sayi", "caption": "Sayı", "format": "integer", "total": true}],
            "groups": [{"field": "grup"}], "detail": false})",
        QStringLiteral("gruplar"), &error);
    ASSERT_TRUE(def.has_value()) << error.toStdString();
    QStringList summed;
    for (const auto &l : ReportBuilder(db()).build(*def).lines)
        if (l.kind == ReportDocument::Line::Kind::Row)
            summed << l.cells.value(0);
    EXPECT_EQ(summed, expected);
    // The same grouped in headings over the rows, and the neighbourhoods as outer headings of a
    // summary, a group written in other capitals beside its twin but apart from it.
    exec(u("UPDATE abone SET mahalle = 'çamlık' WHERE abone_no = 2"));
    // Neighbourhood becomes the outer group, without a period, above the groups by grup.
    def->groups.prepend({QStringLiteral("mahalle"), ReportDefinition::Period::None, {}});
    QStringList headings;
    for (const auto &l : ReportBuilder(db()).build(*def).lines)
        if (l.kind == ReportDocument::Line::Kind::Heading)
            headings << l.text;
    EXPECT_EQ(headings,
              (QStringList{u("ATATÜRK"), u("CUMHURİYET"), u("ÇAMLIK"), u("çamlık"), u("IŞIKLAR"),
                           u("İNÖNÜ"), u("KARŞIYAKA"), u("ÖRNEKKÖY"), u("YEŞİLTEPE")}));
    // With detail rows the inner groups get headings too, so only the level 0 headings, the
    // neighbourhoods, are compared.
    def->detail = true;
    headings.clear();
    for (const auto &l : ReportBuilder(db()).build(*def).lines)
        if (l.kind == ReportDocument::Line::Kind::Heading && l.level == 0)
            headings << l.text;
    EXPECT_EQ(headings,
              (QStringList{u("ATATÜRK"), u("CUMHURİYET"), u("ÇAMLIK"), u("çamlık"), u("IŞIKLAR"),
                           u("İNÖNÜ"), u("KARŞIYAKA"), u("ÖRNEKKÖY"), u("YEŞİLTEPE")}));
}

TEST_F(TurkishOrderTest, TheReportProgramsListsComeInTurkishOrder)
{
    // "Tüm Aboneler" by name, as the report program shows it (reports/aboneler.rpt).
    exec(QStringLiteral("UPDATE rapor SET sirala = 'ad', aktif = ''"));
    QString error;
    const auto doc = ReportBuilder(db()).document(QStringLiteral("aboneler"), {}, {}, &error);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    QStringList listed;
    for (const auto &l : doc->lines)
        if (l.kind == ReportDocument::Line::Kind::Row)
            listed << l.cells.value(1);
    EXPECT_EQ(listed, inOrder());
    // By neighbourhood.
    exec(QStringLiteral("UPDATE rapor SET sirala = 'mahalle'"));
    const auto byPlace = ReportBuilder(db()).document(QStringLiteral("aboneler"), {}, {}, &error);
    ASSERT_TRUE(byPlace.has_value()) << error.toStdString();
    QStringList places;
    for (const auto &l : byPlace->lines)
        if (l.kind == ReportDocument::Line::Kind::Row) {
            // Takes cell 4 up to its first space, which is compared with the single-word
            // neighbourhood names.
            const QString place = l.cells.value(4).section(QLatin1Char(' '), 0, 0);
            if (!places.contains(place))
                places << place;
        }
    QStringList expected;
    for (const char *n : NeighbourhoodsInOrder)
        expected << u(n);
    EXPECT_EQ(places, expected);
}

TEST_F(TurkishOrderTest, TheSqliteToolReadsAndWritesTheFileTheProgramSortsIn)
{
    // Only a database file can be opened by the tool.
    if (onServer())
        GTEST_SKIP() << "the sqlite3 tool works on database files only";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(tool.isEmpty()) << "sqlite3 is installed by scripts/deps";
    // The report objects drop their connections and dm closes before the tool opens the same file.
    subscriberReports = SubscriberReports(QSqlDatabase());
    salesReports = SalesReports(QSqlDatabase());
    dm.close();
    QProcess sqlite;
    // With -bail the tool stops at the first failing statement and exits with an error.
    sqlite.start(tool, {QStringLiteral("-bail"), dir.filePath(QStringLiteral("zurudu.db"))});
    ASSERT_TRUE(sqlite.waitForStarted());
    sqlite.write("SELECT adi FROM abone WHERE abone_no <> 0 ORDER BY adi LIMIT 1;\n"
                 "SELECT mahalle, COUNT(*) FROM abone GROUP BY mahalle ORDER BY mahalle LIMIT 1;\n"
                 "INSERT INTO abone (abone_no, adi, grup, aktif) VALUES (99, 'ÇETİN', 'Ev', '1');\n"
                 "UPDATE abone SET adi = 'IRMAK' WHERE abone_no = 99;\n"
                 "PRAGMA integrity_check;\n");
    // Ends the tool's input so it runs the statements and exits.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    const QString out = QString::fromUtf8(sqlite.readAllStandardOutput());
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // AHMET and ATATÜRK come first under byte order and Turkish order alike, so these answers do
    // not depend on how the tool collates. The INSERT and UPDATE print nothing, and the integrity
    // check prints "ok".
    EXPECT_EQ(out, u("AHMET\nATATÜRK|2\nok\n"));
    // The program opens it again and lists the tool's row in its place.
    ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
    QStringList expected = inOrder();
    // The tool's row, renamed from ÇETİN to IRMAK, sorts just before ISPARTALI because R comes
    // before S.
    expected.insert(int(expected.indexOf(u("ISPARTALI"))), u("IRMAK"));
    EXPECT_EQ(names(SubscriberRegister::activeList(QStringLiteral("adi"))), expected);
}
