#include "TestDb.h"
#include "data/DbError.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDefinition.h"

#include <QDir>
#include <QFile>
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
        exec(s("INSERT INTO satislar (abone_no, tarih, urun, miktar, kdv_tutar, alinan) VALUES "
               "(1, '2026-01-05 10:00:00', '12 Kg Tüp', 2, 1700, 1700), "
               "(2, '2026-01-20 11:00:00', 'Su', 3, 60, 0), "
               "(1, '2026-01-31 18:00:00', '12 Kg Tüp', 1, 850, 850), "
               "(3, '2026-02-01 09:00:00', 'Su', 1, 20.5, 20.5)"));
    }
    ReportDefinition parse(const char *json)
    {
        QString error;
        auto d = ReportDefinition::parse(QByteArray(json), QStringLiteral("deneme"), &error);
        EXPECT_TRUE(d.has_value()) << error.toStdString();
        return d.value_or(ReportDefinition{});
    }
    ReportDocument build(const ReportDefinition &d, const QString &sql = {},
                         const QString &suffix = {})
    {
        return ReportBuilder(db()).build(d, sql, suffix);
    }
};

// The same report listed line by line and summed by the database gives the same totals.
TEST_F(ReportEngineTest, GroupsTotalsAndSummaries)
{
    const char *json =
        R"({"title": "Aylık Ürün", "query": "SELECT tarih, urun, miktar, kdv_tutar FROM satislar",
        "columns": [{"field": "urun", "caption": "Ürün"},
                    {"field": "miktar", "caption": "Miktar", "format": "number", "total": true},
                    {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
        "groups": [{"field": "tarih", "period": "month"}, {"field": "urun"}], "detail": %1})";
    const ReportDocument detail = build(parse(QString::fromUtf8(json).arg("true").toUtf8()));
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
    exec(s("UPDATE satislar SET alinan = 1000 WHERE tarih LIKE '2026-01-05%'"));
    const ReportDocument doc = build(d);
    EXPECT_EQ(flat(doc), (QStringList{s("R 05.01.2026|1.700,00|1.000,00|700,00"),
                                      s("R 31.01.2026|850,00|850,00|700,00"),
                                      s("G Genel Toplam|2.550,00|1.850,00|")}));
    EXPECT_EQ(doc.captions.last(), s("Bakiye"));
}

// A column made from the others is summed like any other: the balance of each product.
TEST_F(ReportEngineTest, ComputedColumns)
{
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
    for (const char *name : {"gider_ana_gunluk_grf", "gider_ana_aylik_grf", "gider_ana_yillik_grf"}) {
        SCOPED_TRACE(name);
        QString error;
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
        for (const auto &l : doc->lines)
            if (l.kind == Kind::Row)
                EXPECT_TRUE(l.cells.value(0) == s("Araç") || l.cells.value(0) == s("Personel"))
                    << l.cells.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(flat(*doc).last(), s("G Genel Toplam|22.250,50"));
    }
}

TEST_F(ReportEngineTest, LabelsStartAtTheGivenPlaceAndEmptyReportsSaySo)
{
    addSubscriber(5, {{s("adi"), s("AYŞE")}, {s("mahalle"), s("Çamlık")}, {s("no1"), s("5")}});
    exec(s("UPDATE rapor SET abone_no = '5'"));
    const ReportDefinition d = parse(R"({"layout": "labels",
        "query": "SELECT * FROM abone WHERE abone_no = :abone_no",
        "label": {"columns": 3, "rows": 8, "lines": ["{abone_no} - {adi} {soyadi}", "{adres}", "{telefon}"]}})");
    const ReportDocument doc = build(d, {}, s("5"));
    EXPECT_EQ(doc.labels, (QList<QStringList>{
                              {s("5 - AYŞE"), s("Çamlık Mh. No:5")}})); // blanks folded on a label
    EXPECT_EQ(doc.skipLabels, 4);
    EXPECT_EQ(build(d, {}, s("99")).skipLabels, 23); // never past the sheet

    const ReportDocument none =
        build(parse(R"({"columns": [{"field": "urun"}, {"field": "miktar", "total": true}]})"),
              s("SELECT urun, miktar FROM satislar WHERE 0"));
    EXPECT_EQ(none.rows, 0);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_THROW(build(parse("{}"), s("SELECT nothing FROM nowhere")), DbError);
}

TEST(ReportDefinitionTest, RefusesWhatItCannotDraw)
{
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
        EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor tanımı okunamadı"))) << json;
    }
}

TEST_F(ReportEngineTest, DefinitionsAreFoundByNameOnly)
{
    QDir(dir.path()).mkpath(QStringLiteral("shipped"));
    QDir(dir.path()).mkpath(QStringLiteral("Rapor"));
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
    EXPECT_EQ(ReportDefinition::locate(s("aboneler")), dir.filePath(s("Rapor/aboneler.rpt")));
    EXPECT_EQ(ReportDefinition::locate(s("etiket12"), &suffix),
              dir.filePath(s("shipped/etiket.rpt")));
    EXPECT_EQ(suffix, s("12"));
    for (const char *name : {"../etiket", "etiket.rpt", "/etc/passwd", "", "yok"})
        EXPECT_TRUE(ReportDefinition::locate(s(name)).isEmpty()) << name;
    ReportDefinition::setShippedFolder({});
}

// A stream gives the lines build() gives, one at a time, whether the selection comes in the
// groups' order or has to be put in order; a position taken between two lines leads back to
// the same rest of the report (the preview paints a page from where it starts).
TEST_F(ReportEngineTest, StreamGivesTheDocumentsLinesAndReturnsToAPosition)
{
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
            stream.seek(at[k]);
            EXPECT_EQ(flat(read(nullptr)), flat(whole).mid(k)) << k;
        }
        EXPECT_EQ(stream.document().chart.first().points, whole.chart.first().points);
    }
}
