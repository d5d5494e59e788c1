/*
 * Tests turning JSON report definitions into report documents over four sales rows inserted in
 * SetUp. ReportDefinition::parse reads the JSON; ReportBuilder runs the definition's query, or a
 * selection handed to it, and gives a ReportDocument of heading, row, group-total and grand-total
 * lines together with chart series, labels and captions, which flat() turns into comparable texts.
 * ReportStream gives the same lines one at a time, can be sorted in memory when the selection is
 * not in group order, and can seek back to a saved position, while ReportReadAhead reads a stream
 * on a connection of its own. Other tests cover chart stepping and number texts, finding
 * definitions by name, and rewriting SQLite spellings for the server.
 */
#include "TestDb.h"
#include "data/DbError.h"
#include "reports/ChartSeries.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportReadAhead.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using Kind = ReportDocument::Line::Kind;

// A line as one text: "H0 Ocak 2026", "R 12 Kg Tüp|2|1.700,00", "T0 ...", "G ...".
QStringList flat(const ReportDocument &doc)
{
    // Only headings keep their text in the output; rows and both kinds of total are written as
    // their cells joined with '|', totals with their level as well.
    QStringList out;
    for (const auto &l : doc.lines) {
        switch (l.kind) {
        case Kind::Heading:
            out << QStringLiteral("H%1 %2").arg(l.level).arg(l.text);
            break;
        case Kind::Row:
            out << QStringLiteral("R ") + l.cells.join(QLatin1Char('|'));
            break;
        case Kind::GroupTotal:
            out << QStringLiteral("T%1 ").arg(l.level) + l.cells.join(QLatin1Char('|'));
            break;
        case Kind::GrandTotal:
            out << QStringLiteral("G ") + l.cells.join(QLatin1Char('|'));
            break;
        }
    }
    return out;
}

} // namespace

class ReportEngineTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two tube sales in January (2 and 1 pieces, 1700 and 850), water in January (3 pieces,
        // 60, not paid) and water in February (1 piece, 20.5): 7 pieces and 2630.5 in all.
        exec(s("INSERT INTO satislar (abone_no, tarih, urun, miktar, kdv_tutar, alinan) VALUES "
               "(1, '2026-01-05 10:00:00', '12 Kg Tüp', 2, 1700, 1700), "
               "(2, '2026-01-20 11:00:00', 'Su', 3, 60, 0), "
               "(1, '2026-01-31 18:00:00', '12 Kg Tüp', 1, 850, 850), "
               "(3, '2026-02-01 09:00:00', 'Su', 1, 20.5, 20.5)"));
    }
    // A parse failure fails the test with the parser's message, but an empty definition is still
    // returned so the caller can go on.
    ReportDefinition parse(const char *json)
    {
        QString error;
        auto d = ReportDefinition::parse(QByteArray(json), QStringLiteral("deneme"), &error);
        EXPECT_TRUE(d.has_value()) << error.toStdString();
        return d.value_or(ReportDefinition{});
    }
    // sql, when given, is the selection the report reads, which is how definitions without a query
    // of their own are run; suffix is passed through to build.
    ReportDocument build(const ReportDefinition &d, const QString &sql = {},
                         const QString &suffix = {})
    {
        return ReportBuilder(db()).build(d, sql, suffix);
    }
};

// The same report listed line by line and summed by the database gives the same totals.
TEST_F(ReportEngineTest, GroupsTotalsAndSummaries)
{
    // %1 is filled with true or false for "detail": true lists each sale under month and product
    // headings, false folds the innermost group into one row per product.
    const char *json =
        R"({"title": "Aylık Ürün", "query": "SELECT tarih, urun, miktar, kdv_tutar FROM satislar",
        "columns": [{"field": "urun", "caption": "Ürün"},
                    {"field": "miktar", "caption": "Miktar", "format": "number", "total": true},
                    {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
        "groups": [{"field": "tarih", "period": "month"}, {"field": "urun"}], "detail": %1})";
    const ReportDocument detail = build(parse(QString::fromUtf8(json).arg("true").toUtf8()));
    // Example: January's tube rows 2 and 1 give 3 pieces and 1.700,00 + 850,00 = 2.550,00; adding
    // water's 60,00 makes the January total 6 | 2.610,00, and February's 20,50 brings the grand
    // total to 7 | 2.630,50.
    EXPECT_EQ(flat(detail), (QStringList{
                                s("H0 Ocak 2026"),
                                s("H1 12 Kg Tüp"),
                                s("R 12 Kg Tüp|2|1.700,00"),
                                s("R 12 Kg Tüp|1|850,00"),
                                s("T1 12 Kg Tüp Toplamı|3|2.550,00"),
                                s("H1 Su"),
                                s("R Su|3|60,00"),
                                s("T1 Su Toplamı|3|60,00"),
                                s("T0 Ocak 2026 Toplamı|6|2.610,00"),
                                s("H0 Şubat 2026"),
                                s("H1 Su"),
                                s("R Su|1|20,50"),
                                s("T1 Su Toplamı|1|20,50"),
                                s("T0 Şubat 2026 Toplamı|1|20,50"),
                                s("G Genel Toplam|7|2.630,50"),
                            }));
    const ReportDocument summary = build(parse(QString::fromUtf8(json).arg("false").toUtf8()));
    EXPECT_EQ(flat(summary), (QStringList{
                                 s("H0 Ocak 2026"),
                                 s("R 12 Kg Tüp|3|2.550,00"),
                                 s("R Su|3|60,00"),
                                 s("T0 Ocak 2026 Toplamı|6|2.610,00"),
                                 s("H0 Şubat 2026"),
                                 s("R Su|1|20,50"),
                                 s("T0 Şubat 2026 Toplamı|1|20,50"),
                                 s("G Genel Toplam|7|2.630,50"),
                             }));
    // rows counts the document's row lines: three once the product groups are folded.
    EXPECT_EQ(summary.rows, 3);
}

TEST_F(ReportEngineTest, StatementRunsItsBalanceAndReadsTheHandOverPeriod)
{
    // The period of `rapor`, both ends included.
    exec(s(
        "UPDATE rapor SET abone_no = '1', basla_tarih = '05.01.2026', bitis_tarih = '31.01.2026'"));
    const ReportDefinition d = parse(R"({"title": "Ekstre",
        "query": "SELECT tarih, urun, kdv_tutar AS borc, alinan AS alacak FROM satislar WHERE abone_no = :abone_no AND tarih >= :basla AND tarih < :bitis_sonra ORDER BY tarih",
        "columns": [{"field": "tarih", "caption": "Tarih", "format": "date"},
                    {"field": "borc", "caption": "Borç", "format": "money", "total": true},
                    {"field": "alacak", "caption": "Alacak", "format": "money", "total": true}],
        "running": {"debit": "borc", "credit": "alacak"}})");
    // Example: with 1000 paid on the 1700 sale, the balance after the first row is 700 and after
    // the second 700 + 850 − 850 = 700; the grand total leaves the balance cell empty.
    exec(s("UPDATE satislar SET alinan = 1000 WHERE tarih LIKE '2026-01-05%'"));
    const ReportDocument doc = build(d);
    EXPECT_EQ(flat(doc), (QStringList{s("R 05.01.2026|1.700,00|1.000,00|700,00"),
                                      s("R 31.01.2026|850,00|850,00|700,00"),
                                      s("G Genel Toplam|2.550,00|1.850,00|")}));
    // The running balance adds a last column, captioned "Bakiye".
    EXPECT_EQ(doc.captions.last(), s("Bakiye"));
}

// A column made from the others is summed like any other: the balance of each product.
TEST_F(ReportEngineTest, ComputedColumns)
{
    // Example: tube rows give 1700 − 1700 and 850 − 850, so 0,00; water gives 60 − 0 plus 20,5 −
    // 20,5, so 60,00, which is also the grand total.
    const ReportDefinition d =
        parse(R"json({"query": "SELECT urun, kdv_tutar, alinan FROM satislar",
        "groups": [{"field": "urun"}], "detail": false,
        "columns": [{"field": "urun"},
                    {"field": "acik", "format": "money", "total": true,
                     "expression": "COALESCE(kdv_tutar, 0) - COALESCE(alinan, 0)"}]})json");
    EXPECT_EQ(flat(build(d)),
              (QStringList{s("R 12 Kg Tüp|0,00"), s("R Su|60,00"), s("G Genel Toplam|60,00")}));
}

TEST_F(ReportEngineTest, ChartsFollowTheGroups)
{
    const ReportDefinition pie = parse(R"({"query": "SELECT tarih, urun, kdv_tutar FROM satislar",
        "groups": [{"field": "urun"}], "detail": false,
        "columns": [{"field": "urun"}, {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
        "chart": {"type": "pie", "category": "urun", "value": "kdv_tutar"}})");
    // A pie gives one series with a point per product, largest first: tube 2550 ahead of water
    // 80.5.
    const ReportDocument p = build(pie);
    ASSERT_EQ(p.chart.size(), 1);
    EXPECT_EQ(p.chart[0].points.size(), 2);
    EXPECT_EQ(p.chart[0].points[0].first, s("12 Kg Tüp")); // the largest first
    EXPECT_DOUBLE_EQ(p.chart[0].points[0].second, 2550);
    EXPECT_EQ(p.chartValueCaption, s("Tutar"));

    // One line per product over the months; a month without sales is 0.
    const ReportDefinition line = parse(R"({"query": "SELECT tarih, urun, miktar FROM satislar",
        "groups": [{"field": "tarih", "period": "month"}, {"field": "urun"}], "detail": false,
        "columns": [{"field": "urun"}, {"field": "miktar", "format": "number", "total": true}],
        "chart": {"type": "line", "category": "urun", "value": "miktar"}})");
    // A line chart gives one series per product across the month headings, with 0 filled in where
    // a product sold nothing that month, as the tube in February.
    const ReportDocument l = build(line);
    ASSERT_EQ(l.chart.size(), 2);
    EXPECT_EQ(l.chart[0].name, s("12 Kg Tüp"));
    EXPECT_EQ(l.chart[0].points,
              (QList<QPair<QString, double>>{{s("Ocak 2026"), 3}, {s("Şubat 2026"), 0}}));
    EXPECT_EQ(l.chart[1].points,
              (QList<QPair<QString, double>>{{s("Ocak 2026"), 3}, {s("Şubat 2026"), 1}}));
}

// The expense charts keep expenses only, whatever the cash book hands them: no income row, no
// row without a category.
TEST_F(ReportEngineTest, ExpenseChartsLeaveOutWhatIsNoExpense)
{
    // Only three rows carry an expense and a main category: 1500 + 20000 + 750,5 = 22250,5; the
    // two income rows with an empty or NULL main category must drop out.
    exec(s("INSERT INTO gelir_gider (tarih, hesap_adi, ana_kategori, kategori, gelir, gider) "
           "VALUES ('2026-03-02', 'Kasa', 'Araç', 'Yakıt', 0, 1500), "
           "('2026-03-02', 'Kasa', 'Personel', 'Maaş', 0, 20000), "
           "('2026-03-09', 'Kasa', 'Araç', 'Bakım', 0, 750.5), "
           "('2026-03-09', 'Kasa', 'Gelir', 'Satış', 4000, 0), "
           "('2026-03-09', 'Kasa', '', 'Günlük Satışlar', 2500, 0), "
           "('2026-03-10', 'Kasa', NULL, 'Günlük Satışlar', 900, NULL)"));
    // The selection the cash book window hands over.
    const QString cash = s("SELECT gelir_gider.`gider`, gelir_gider.`tarih`, "
                           "gelir_gider.`ana_kategori` FROM `gelir_gider` gelir_gider WHERE "
                           "gelir_gider.`kategori` <> 'Virman'");
    // The daily, monthly and yearly expense charts must all show the same two categories and the
    // same sum.
    for (const char *name : {"gider_ana_gunluk_grf", "gider_ana_aylik_grf", "gider_ana_yillik_grf"}) {
        SCOPED_TRACE(name);
        QString error;
        // document() finds a definition by name and runs it over the given selection; on failure
        // it gives no value and fills error.
        const auto doc = ReportBuilder(db()).document(s(name), cash, {}, &error);
        ASSERT_TRUE(doc) << error.toStdString();
        QStringList names;
        double drawn = 0;
        for (const auto &series : doc->chart) {
            names << series.name;
            for (const auto &point : series.points)
                drawn += point.second;
        }
        EXPECT_EQ(names, (QStringList{s("Araç"), s("Personel")}));
        EXPECT_DOUBLE_EQ(drawn, 22250.5);
        for (const auto &l : doc->lines) {
            if (l.kind == Kind::Row) {
                EXPECT_TRUE(l.cells.value(0) == s("Araç") || l.cells.value(0) == s("Personel"))
                    << l.cells.join(QLatin1Char('|')).toStdString();
            }
        }
        EXPECT_EQ(flat(*doc).last(), s("G Genel Toplam|22.250,50"));
    }
}

// How the chart's x axis steps and what it is drawn as, from the rows a report selects.
TEST_F(ReportEngineTest, ChartSeriesStepByTheRangeAndDrawWhatReads)
{
    using Chart = ReportDefinition::Chart;
    using Points = QList<QPair<QString, double>>;
    // n days from a first day, `per` each (the server adds days in its own spelling).
    const QString dayN = onServer() ? s("DATE_FORMAT('%2' + INTERVAL n DAY, '%Y-%m-%d')")
                                    : s("date('%2', '+' || n || ' days')");
    // days() makes n rows through a recursive CTE, one day each from `first`, each with `per` as
    // miktar; DAY_N is swapped in before the arg() calls because dayN carries the %2 that receives
    // the first day.
    auto days = [&](const char *first, int n, int per) {
        return QStringLiteral("WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d "
                              "WHERE n < %1) SELECT DAY_N AS tarih, "
                              "'Kasa' AS hesap, %3 AS miktar FROM d")
            .replace(QStringLiteral("DAY_N"), dayN)
            .arg(n - 1)
            .arg(QLatin1String(first))
            .arg(per);
    };
    // One row per day in the definition; the chart decides by the span of the days whether to step
    // by days, weeks or months.
    const char *byDay = R"({"groups": [{"field": "tarih", "period": "day"}], "detail": false,
        "columns": [{"field": "tarih"}, {"field": "miktar", "caption": "Miktar", "format": "number", "total": true}],
        "chart": {"type": "line", "category": "tarih", "value": "miktar"}})";
    struct Case
    {
        const char *name;
        const char *json;
        QString sql;
        Chart drawn;
        int points;
        Points ends; // the first and the last point
        const char *caption;
    };
    // Example: 100 days from Monday 5 January at 3 a day give fourteen whole weeks of 21 and a
    // last two-day week of 6, so 15 points; 400 days from 1 January 2025 give 14 months, the first
    // with 31 days and the last with 4.
    const QList<Case> cases = {
        {"one month alone is a bar",
         R"({"groups": [{"field": "tarih", "period": "month"}], "detail": false,
            "columns": [{"field": "tarih"}, {"field": "miktar", "caption": "Miktar", "format": "number", "total": true}],
            "chart": {"type": "line", "category": "tarih", "value": "miktar"}})",
         days("2026-03-01", 10, 2), Chart::Bar, 1, {{s("Mart 2026"), 20}, {s("Mart 2026"), 20}},
         "Miktar"},
        {"a few weeks of days stay days", byDay, days("2026-01-05", 63, 1), Chart::Line, 63,
         {{s("05.01.2026"), 1}, {s("08.03.2026"), 1}}, "Miktar"},
        // 100 days from Monday 5 January: fourteen whole weeks and two days.
        {"a hundred days are weeks", byDay, days("2026-01-05", 100, 3), Chart::Line, 15,
         {{s("2. hafta 2026"), 21}, {s("16. hafta 2026"), 6}}, "Miktar (haftalık)"},
        // 400 days from 1 January 2025: to 4 February 2026.
        {"over a year of days are months", byDay, days("2025-01-01", 400, 1), Chart::Line, 14,
         {{s("Ocak 2025"), 31}, {s("Şubat 2026"), 4}}, "Miktar (aylık)"},
        {"balances of accounts are bars",
         R"({"groups": [{"field": "hesap"}], "detail": false,
            "columns": [{"field": "hesap"}, {"field": "miktar", "caption": "Bakiye", "format": "money", "total": true}],
            "chart": {"type": "line", "category": "hesap", "value": "miktar"}})",
         QStringLiteral("SELECT 'Kasa' AS hesap, 1500 AS miktar UNION ALL SELECT 'Banka', -200 "
                        "UNION ALL SELECT 'Araç 1', 300"),
         Chart::Bar, 3, {{s("Araç 1"), 300}, {s("Kasa"), 1500}}, "Bakiye"},
    };
    for (const Case &c : cases) {
        const ReportDocument doc = build(parse(c.json), c.sql);
        ASSERT_EQ(doc.chart.size(), 1) << c.name;
        const Points &points = doc.chart[0].points;
        EXPECT_EQ(doc.chartType, c.drawn) << c.name;
        ASSERT_EQ(points.size(), c.points) << c.name;
        EXPECT_EQ((Points{points.first(), points.last()}), c.ends) << c.name;
        // When days are merged into weeks or months the value caption says so, as "(haftalık)" or
        // "(aylık)".
        EXPECT_EQ(doc.chartValueCaption, s(c.caption)) << c.name;
        double sum = 0, expected = 0;
        for (const auto &point : points)
            sum += point.second;
        for (const auto &l : doc.lines)
            if (l.kind == Kind::GrandTotal)
                expected = QLocale(QLocale::Turkish).toDouble(l.cells[1]);
        EXPECT_DOUBLE_EQ(sum, expected) << c.name; // weeks and months lose nothing
    }
    // The weeks of the hundred days: every one of them, each a week's sum.
    const ReportDocument weeks = build(parse(byDay), days("2026-01-05", 100, 3));
    // Fourteen whole weeks of seven days at 3 a day are 21 each; the fifteenth is the two-day
    // rest.
    for (int i = 0; i < 14; ++i)
        EXPECT_DOUBLE_EQ(weeks.chart[0].points[i].second, 21) << i;
}

// Where a run of days turns into weeks and months, and numbers as the chart writes them.
TEST(ChartSeriesTest, StepsAndNumbers)
{
    using Step = ChartSeries::Step;
    const QDate first(2026, 1, 1);
    // The boundaries: a span of 62 days still steps by day, 63 turns to weeks, 366 is still weeks
    // and 367 turns to months.
    const QList<QPair<int, Step>> steps = {
        {0, Step::Day}, {62, Step::Day}, {63, Step::Week}, {366, Step::Week}, {367, Step::Month}};
    for (const auto &[span, step] : steps)
        EXPECT_EQ(ChartSeries::dayStep(first, first.addDays(span)), step) << span;

    struct Number
    {
        double value;
        bool money;
        const char *text;
    };
    // Money shows two decimals unless the value is whole, plain numbers show only the decimals
    // they need, and 0.1 + 0.2 still prints as 0,30.
    const Number numbers[] = {
        {1500000, false, "1.500.000"}, {1500000, true, "1.500.000"}, {12, false, "12"},
        {1234.5, true, "1.234,50"},    {-2500.75, true, "-2.500,75"}, {2.5, false, "2,5"},
        {0.1 + 0.2, true, "0,30"},     {0, true, "0"},
    };
    for (const Number &n : numbers)
        EXPECT_EQ(ChartSeries::valueText(n.value, n.money), s(n.text)) << n.text;
    // 28 December 2026 is counted in week 53 of 2026, while 4 January 2027 starts week 1 of 2027.
    EXPECT_EQ(ChartSeries::stepText(s("2026-12-28"), Step::Week), s("53. hafta 2026"));
    EXPECT_EQ(ChartSeries::stepText(s("2027-01-04"), Step::Week), s("1. hafta 2027"));
    EXPECT_EQ(ChartSeries::stepText(s("2026-02"), Step::Month), s("Şubat 2026"));
}

TEST_F(ReportEngineTest, LabelsStartAtTheGivenPlaceAndEmptyReportsSaySo)
{
    // Subscriber 5 has no surname or phone, so those fields are blank on the label.
    addSubscriber(5, {{s("adi"), s("AYŞE")}, {s("mahalle"), s("Çamlık")}, {s("no1"), s("5")}});
    exec(s("UPDATE rapor SET abone_no = '5'"));
    const ReportDefinition d = parse(R"({"layout": "labels",
        "query": "SELECT * FROM abone WHERE abone_no = :abone_no",
        "label": {"columns": 3, "rows": 8, "lines": ["{abone_no} - {adi} {soyadi}", "{adres}", "{telefon}"]}})");
    const ReportDocument doc = build(d, {}, s("5"));
    // Blanks are folded away: the missing surname leaves no trailing space and the empty phone
    // line is dropped, so three layout lines give two.
    EXPECT_EQ(doc.labels, (QList<QStringList>{
                              {s("5 - AYŞE"), s("Çamlık Mh. No:5")}})); // blanks folded on a label
    // With suffix "5" printing starts at the fifth place, so four are skipped.
    EXPECT_EQ(doc.skipLabels, 4);
    // A sheet has 3 × 8 = 24 places, so "99" stops at the last one and skips 23.
    EXPECT_EQ(build(d, {}, s("99")).skipLabels, 23); // never past the sheet

    // An empty selection gives no lines at all, not even a grand total of zeros.
    const ReportDocument none =
        build(parse(R"({"columns": [{"field": "urun"}, {"field": "miktar", "total": true}]})"),
              s("SELECT urun, miktar FROM satislar WHERE 0"));
    EXPECT_EQ(none.rows, 0);
    EXPECT_TRUE(none.lines.isEmpty());
    // A query the database refuses throws DbError instead of giving an empty document.
    EXPECT_THROW(build(parse("{}"), s("SELECT nothing FROM nowhere")), DbError);
}

TEST(ReportDefinitionTest, RefusesWhatItCannotDraw)
{
    // Each text is refused for one reason, from something that is not JSON to a labels layout with
    // no label block.
    const char *bad[] = {
        "not json",
        R"({"layout": "poster"})",
        R"({"columns": [{"caption": "no field"}]})",
        R"({"columns": [{"field": "a", "format": "roman"}]})",
        R"({"groups": [{"field": "tarih", "period": "week"}]})",
        R"({"detail": false})",
        R"({"chart": {"type": "pie", "value": "x"}})",
        R"({"layout": "labels"})",
    };
    for (const char *json : bad) {
        QString error;
        EXPECT_FALSE(ReportDefinition::parse(QByteArray(json), QStringLiteral("x"), &error))
            << json;
        // Every refusal's message starts with the same text, whatever the reason.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor tanımı okunamadı"))) << json;
    }
}

TEST_F(ReportEngineTest, DefinitionsAreFoundByNameOnly)
{
    QDir(dir.path()).mkpath(QStringLiteral("shipped"));
    QDir(dir.path()).mkpath(QStringLiteral("Rapor"));
    // Definitions are looked up in the shipped folder set here and in a Rapor folder that holds
    // the dealer's own copies.
    ReportDefinition::setShippedFolder(dir.filePath(QStringLiteral("shipped")));
    auto write = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    };
    write(dir.filePath(QStringLiteral("shipped/etiket.rpt")));
    write(dir.filePath(QStringLiteral("shipped/aboneler.rpt")));
    write(dir.filePath(QStringLiteral("Rapor/aboneler.rpt"))); // the dealer's own copy
    QString suffix;
    // The dealer's copy under Rapor is found before the shipped file of the same name.
    EXPECT_EQ(ReportDefinition::locate(s("aboneler")), dir.filePath(s("Rapor/aboneler.rpt")));
    // "etiket12" has no file of its own, so trailing digits are taken off, "etiket" is found, and
    // the digits come back in suffix.
    EXPECT_EQ(ReportDefinition::locate(s("etiket12"), &suffix),
              dir.filePath(s("shipped/etiket.rpt")));
    EXPECT_EQ(suffix, s("12"));
    // A name with a folder, an extension, an absolute path, an empty name or an unknown one finds
    // nothing.
    for (const char *name : {"../etiket", "etiket.rpt", "/etc/passwd", "", "yok"})
        EXPECT_TRUE(ReportDefinition::locate(s(name)).isEmpty()) << name;
    // The shipped folder is reset so later tests look in the usual place.
    ReportDefinition::setShippedFolder({});
}

// A stream gives the lines build() gives, one at a time, whether the selection comes in the
// groups' order or has to be put in order; a position taken between two lines leads back to
// the same rest of the report (the preview paints a page from where it starts).
TEST_F(ReportEngineTest, StreamGivesTheDocumentsLinesAndReturnsToAPosition)
{
    // %1 takes the ORDER BY of each case: the first sorts by month and product as the groups need,
    // the second leaves the order to the database.
    const char *json =
        R"({"title": "Aylık Ürün", "query": "SELECT tarih, urun, miktar, kdv_tutar, alinan FROM satislar %1",
        "columns": [{"field": "urun", "caption": "Ürün"},
                    {"field": "miktar", "caption": "Miktar", "format": "number", "total": true},
                    {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
        "groups": [{"field": "tarih", "period": "month"}, {"field": "urun"}],
        "running": {"debit": "kdv_tutar", "credit": "alinan", "caption": "Bakiye"},
        "chart": {"type": "bar", "category": "urun", "value": "kdv_tutar"}})";
    struct Case
    {
        const char *order;
        bool inOrder;
    };
    for (const Case &c : {Case{"ORDER BY substr(tarih, 1, 7), urun", true}, Case{"", false}}) {
        SCOPED_TRACE(c.order);
        const ReportDefinition d = parse(QString::fromUtf8(json).arg(c.order).toUtf8());
        const ReportDocument whole = build(d);
        ReportStream stream(db(), d);
        // read() records the position before each next(), so at[k] is where line k starts and at
        // holds one more entry than there are lines.
        auto read = [&](QList<ReportStream::Position> *at) {
            ReportDocument doc;
            ReportDocument::Line line;
            for (;;) {
                if (at)
                    *at << stream.position();
                if (!stream.next(line))
                    break;
                doc.lines << line;
            }
            return doc;
        };
        QList<ReportStream::Position> at;
        ReportDocument streamed = read(&at);
        EXPECT_EQ(stream.outOfOrder(), !c.inOrder);
        // Out of order, the stream is sorted in memory and read again; the earlier positions are
        // dropped because they belong to the unsorted pass.
        if (stream.outOfOrder()) {
            stream.sortInMemory();
            at.clear();
            streamed = read(&at);
        }
        EXPECT_EQ(flat(streamed), flat(whole));
        EXPECT_EQ(stream.document().rows, whole.rows);
        ASSERT_EQ(stream.document().chart.size(), whole.chart.size());
        for (int i = 0; i < whole.chart.size(); ++i)
            EXPECT_EQ(stream.document().chart[i].points, whole.chart[i].points);
        // From inside a group, with its sums and balance open, and from the start.
        for (int k : {3, 6, 0}) {
            // Seeking back to line k and reading on must give exactly the remaining lines of the
            // whole document.
            stream.seek(at[k]);
            EXPECT_EQ(flat(read(nullptr)), flat(whole).mid(k)) << k;
        }
        // Reading the lines again after the seeks must not add to the chart's points.
        EXPECT_EQ(stream.document().chart.first().points, whole.chart.first().points);
    }
}

// Definitions are written as SQLite reads them; the server must give the same values for the
// date arithmetic, sums and lists they use.
TEST_F(ReportEngineTest, SqliteSpellingsGiveTheSameValuesOnEitherDatabase)
{
    // Each SQLite expression is rewritten for the connection in use, run, and compared as text or
    // as number.
    struct Case
    {
        const char *expression;
        const char *text; // the value as a text, or
        double number;    // the value as a number when no text is given
    };
    // Examples: '+1 day' from 23:59:59 on 31 December gives the next year's first day; noon on 1
    // January 2000 is Julian day 2451545.0; total over only NULL is 0; a quoted text that looks
    // like a call stays untouched.
    const Case cases[] = {
        {"date('2026-12-15', '+1 day')", "2026-12-16", 0},
        {"date('2026-12-31 23:59:59', '+1 day')", "2027-01-01", 0},
        {"date('2026-12-15', '-30 days')", "2026-11-15", 0},
        {"date('2026-03-31', 'start of month', '-11 months')", "2025-04-01", 0},
        {"date('2026-12-15', 'start of year', '+1 year')", "2027-01-01", 0},
        {"strftime('%d.%m.%Y', '2026-12-05')", "05.12.2026", 0},
        {"strftime('%d.%m.%Y %H:%M', '2026-12-05 08:07:00')", "05.12.2026 08:07", 0},
        {"CAST(julianday(date('2026-12-15')) - julianday(substr('2026-12-01 23:00:00', 1, 10)) "
         "AS INTEGER)",
         nullptr, 14},
        {"julianday('2000-01-01 12:00:00')", nullptr, 2451545.0},
        {"(SELECT total(n) FROM (SELECT 1.5 AS n UNION ALL SELECT 2) AS t)", nullptr, 3.5},
        {"(SELECT TOTAL(n) FROM (SELECT NULL AS n) AS t)", nullptr, 0},
        {"(SELECT group_concat(n, '; ') FROM (SELECT 'a' AS n) AS t)", "a", 0},
        {"(SELECT group_concat(n, '; ') FROM (SELECT 'a' AS n UNION ALL SELECT 'a') AS t)",
         "a; a", 0},
        {"'date(x, ''+1 day'')'", "date(x, '+1 day')", 0}, // a text stays a text
        // A list in the order of an inner selection, as the complaints report makes it.
        {"(SELECT group_concat(n, ', ') FROM (SELECT n FROM (SELECT 'b' AS n, 2 AS k UNION ALL "
         "SELECT 'c', 3 UNION ALL SELECT 'a', 1) AS t WHERE k > 0 ORDER BY k))",
         "a, b, c", 0},
        // The Turkish order of a name, a CASE and a call (Ç before Z, unlike the codes).
        {"(SELECT u FROM (SELECT 'Zeytin' AS u UNION ALL SELECT 'Çınar') AS t "
         "ORDER BY u COLLATE TURKCE LIMIT 1)",
         "Çınar", 0},
        {"(SELECT u FROM (SELECT 'Zeytin' AS u UNION ALL SELECT 'Çınar') AS t "
         "ORDER BY CASE WHEN u <> 'END' THEN u END COLLATE TURKCE LIMIT 1)",
         "Çınar", 0},
        {"(SELECT u FROM (SELECT 'Zeytin' AS u UNION ALL SELECT 'Çınar') AS t "
         "ORDER BY lower(u) COLLATE TURKCE LIMIT 1)",
         "Çınar", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        const QString sql = QStringLiteral("SELECT ") + s(c.expression);
        const QString run = ReportBuilder::inDialectOf(db(), sql);
        const QVariant v = scalar(run);
        if (c.text)
            EXPECT_EQ(v.toString(), s(c.text)) << run.toStdString();
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.number) << run.toStdString();
    }
    // What it cannot read is left as written, for the server to refuse rather than to guess.
    EXPECT_EQ(ReportBuilder::forServer(s("SELECT date(t, 'weekday 0') FROM x")),
              s("SELECT date(t, 'weekday 0') FROM x"));
    // Columns named total or date are not taken for calls, while COLLATE TURKCE becomes
    // natural_sort_key with the server's Turkish collation.
    EXPECT_EQ(
        ReportBuilder::forServer(s("SELECT a.total, s.date FROM x ORDER BY adi COLLATE TURKCE")),
        s("SELECT a.total, s.date FROM x ORDER BY natural_sort_key(adi) COLLATE "
          "utf8mb4_turkish_ci"));
}

// Every shipped definition reads its own selection on either database, in detail and summed.
TEST_F(ReportEngineTest, EveryShippedDefinitionRunsItsOwnQuery)
{
    // Those with a selection of their own (the others show what a window hands them).
    QStringList names;
    // Every folder after the first is scanned; a name is kept once even when several folders hold
    // it, and only definitions that carry a query are kept.
    for (const QString &folder : ReportDefinition::folders().mid(1))
        for (const QString &file : QDir(folder).entryList({s("*.rpt")}, QDir::Files, QDir::Name)) {
            QFile f(QDir(folder).filePath(file));
            const auto def = f.open(QIODevice::ReadOnly)
                                 ? ReportDefinition::parse(f.readAll(), file.chopped(4), nullptr)
                                 : std::nullopt;
            if (def && !def->query.isEmpty() && !names.contains(file.chopped(4)))
                names << file.chopped(4);
        }
    ASSERT_FALSE(names.isEmpty());
    for (const char *detail : {"True", "False"}) {
        exec(s("DELETE FROM rapor"));
        // The rapor row gives the parameters, and detay alternates between "True" and "False" so
        // each definition runs both listed and summed.
        exec(s("INSERT INTO rapor (abone_no, detay, basla_tarih, bitis_tarih, sirala, aktif, "
               "hesap_adi) VALUES ('1', ?, '01.01.2026', '31.12.2026', 'ad', '1', 'Kasa')"),
             {s(detail)});
        for (const QString &name : std::as_const(names)) {
            QString error;
            EXPECT_TRUE(ReportBuilder(db()).document(name, {}, {}, &error).has_value())
                << name.toStdString() << " " << detail << ": " << error.toStdString();
        }
    }
}

// The lines read ahead on a connection of the read-ahead's own are those the report's own
// connection builds: on the server the session is set up as the program's (`||` joins texts,
// the Turkish order exists).
TEST_F(ReportEngineTest, ReadAheadGivesTheLinesTheReportBuilds)
{
    // The query uses || and COLLATE TURKCE, which the read-ahead's own connection must understand
    // exactly as the builder's does.
    const ReportDefinition def = parse(
        R"({"query": "SELECT tarih, urun || ' ' || abone_no AS urun, miktar FROM satislar ORDER BY urun COLLATE TURKCE, tarih",
        "columns": [{"field": "urun"}, {"field": "miktar", "format": "number", "total": true}],
        "groups": [{"field": "tarih", "period": "month"}]})");
    const ReportDocument built = build(def);
    ReportStream stream(db(), def, {}, {});
    ASSERT_TRUE(ReportReadAhead::available(stream));
    QStringList ahead;
    {
        ReportReadAhead reader(stream);
        ReportDocument::Line line;
        // Lines are compared as text and cells, since row lines have empty text and headings no
        // cells.
        while (reader.next(line))
            ahead << line.text + QLatin1Char('|') + line.cells.join(QLatin1Char('|'));
        // An empty error means the read-ahead reached the end without a failure.
        EXPECT_EQ(reader.error(), QString());
    }
    QStringList expected;
    for (const auto &l : built.lines)
        expected << l.text + QLatin1Char('|') + l.cells.join(QLatin1Char('|'));
    EXPECT_EQ(ahead, expected);
    // "12 Kg Tüp 1" shows that || joined the product name and the subscriber number; a row line
    // has no text, so its joined form starts with '|'.
    EXPECT_TRUE(ahead.contains(s("|12 Kg Tüp 1|2"))) << ahead.join('\n').toStdString();
}
