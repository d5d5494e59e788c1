/*
 * Checks that SalesReports builds the right SQL, report names and report files for each period,
 * criterion, chart and grouping, and that every report built from the fixture's sales adds up to
 * the same totals. ViewerQueryTest looks at the SQL texts and the days they return,
 * ReportLogicTest at names, files and warnings, and SalesFiguresTest renders each report through
 * document() and compares its grand totals with Units, Total, Received, Open and Collected.
 * Choices that leave a period, criterion or chart unset are expected to give an empty name and a
 * warning instead of a report.
 */
#include "reports/SalesReports.h"
#include "ReportLogicFixture.h"
#include "reports/SubscriberReports.h"

namespace zozir::test {
namespace {

// ---- viewer queries --------------------------------------------------------------------------

TEST_F(ViewerQueryTest, SalesQueriesTakeBothEndDaysInFull)
{
    struct Case
    {
        Criterion criterion;
        QStringList extraColumns;
    };
    // Each criterion's query must return these columns plus the ones it groups or filters by.
    const QStringList base = {"tarih",     "urun",        "miktar", "alinan",
                              "kdv_tutar", "teslim_eden", "kalan"};
    const Case cases[] = {
        {Criterion::Product, {}},
        {Criterion::Revenue, {}},
        {Criterion::Deliverer, {}},
        {Criterion::Group, {"grup"}},
        {Criterion::Neighbourhood, {"mahalle"}},
        {Criterion::PaymentType, {"verildi", "odeme_sekli"}},
    };
    // The days expected between first and last, both included; all adds one day on each side.
    const QStringList inside = {QStringLiteral("2026-11-30"), QStringLiteral("2026-12-01")};
    const QStringList all = {QStringLiteral("2026-11-29"), QStringLiteral("2026-11-30"),
                             QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02")};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.criterion));
        const QString sql =
            SalesReports::criterionQuery(c.criterion, ReportPeriod::between(first, last));
        EXPECT_EQ(days(sql), inside);
        // The start day appears once and the day after the end appears once: the end is given as
        // the following day, so rows anywhere in the last day count.
        EXPECT_EQ(sql.count(QStringLiteral("'2026-11-30'")), 1);
        EXPECT_EQ(sql.count(QStringLiteral("'2026-12-02'")), 1);
        // ReportPeriod::all() must not filter by date: every day comes back.
        EXPECT_EQ(days(SalesReports::criterionQuery(c.criterion, ReportPeriod::all())), all);
        // value(0) gives an empty record when the query returned nothing, and then every indexOf
        // check below fails.
        const QSqlRecord r = rows(sql).value(0);
        for (const QString &name : base + c.extraColumns)
            EXPECT_GE(r.indexOf(name), 0) << name.toStdString();
    }
    // A waiting line counts neither in the criteria nor in the general report of deliveries.
    EXPECT_EQ(
        rows(SalesReports::criterionQuery(Criterion::Product, ReportPeriod::between(first, first)))
            .size(),
        2);
    // The monthly general report names its file and, over the single day first, also returns 2
    // rows.
    const auto general =
        SalesReports::general(Period::Monthly, ReportPeriod::between(first, first));
    EXPECT_EQ(general.report.file, QStringLiteral("satisgenel_aylik.rpt"));
    EXPECT_EQ(rows(general.report.sql).size(), 2);
    // The daily general report and deletedSales take the same end days in full.
    EXPECT_EQ(
        days(SalesReports::general(Period::Daily, ReportPeriod::between(first, last)).report.sql),
        inside);
    EXPECT_EQ(days(SalesReports::deletedSales(ReportPeriod::between(first, last)).sql), inside);
    EXPECT_EQ(days(SalesReports::deletedSales(ReportPeriod::all()).sql), all);
}

// ---- report names, parameters and files ------------------------------------------------------

TEST_F(ReportLogicTest, SalesReportNamesFollowPeriodAndGrouping)
{
    struct Case
    {
        Period period;
        Grouping grouping;
        bool sub;
        const char *name;
    };
    // Names join satislar, the period, the grouping and 0 or 1 for the sub-grouping, e.g. Monthly,
    // Deliverer, sub gives satislar_aylik_teslim1; Grouping::None leaves the grouping part empty
    // and Period::None gives an empty name.
    const Case cases[] = {
        {Period::Daily, Grouping::Product, false, "satislar_gunluk_urun0"},
        {Period::Monthly, Grouping::Deliverer, true, "satislar_aylik_teslim1"},
        {Period::Yearly, Grouping::None, false, "satislar_yillik_0"},
        {Period::Yearly, Grouping::Product, true, "satislar_yillik_urun1"},
        {Period::None, Grouping::Product, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SalesReports::groupedReportName(c.period, c.grouping, c.sub),
                  QString::fromLatin1(c.name));

    // Product can be sub-grouped by deliverer; None offers only Yok.
    EXPECT_EQ(SalesReports::subGroupings(Grouping::Product),
              (QStringList{QStringLiteral("Yok"), QStringLiteral("Teslim Edene Göre")}));
    EXPECT_EQ(SalesReports::subGroupings(Grouping::None), QStringList{QStringLiteral("Yok")});

    struct Named
    {
        Period period;
        const char *product;
        const char *revenue;
        const char *productCaption;
    };
    const Named named[] = {
        {Period::Daily, "gunluk_urun_satisi", "gunluk_satislar", "Günlük Ürün"},
        {Period::Monthly, "urun_aylik", "gunluk_satislar_aylik", "Aylık Ürün"},
        {Period::Yearly, "urun_yillik", "gunluk_satislar_yillik", "Yıllık Ürün"},
    };
    for (const Named &n : named) {
        // productSales and revenue return the report name for the period; the date given ends up
        // in rapor's basla_tarih as dd.MM.yyyy, checked after the loop.
        EXPECT_EQ(salesReports.productSales(n.period, QDate(2026, 12, 3)),
                  QString::fromLatin1(n.product));
        EXPECT_EQ(salesReports.revenue(n.period, QDate(2026, 12, 3)),
                  QString::fromLatin1(n.revenue));
        EXPECT_EQ(SalesReports::productCaption(n.period), QString::fromUtf8(n.productCaption));
    }
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("03.12.2026"));

    // None is expected to give the same son_bakiye2 as Descending; only Ascending picks
    // son_bakiye.
    EXPECT_EQ(SubscriberReports::debtorsReport(SubscriberReports::DebtOrder::None),
              QStringLiteral("son_bakiye2"));
    EXPECT_EQ(SubscriberReports::debtorsReport(SubscriberReports::DebtOrder::Descending),
              QStringLiteral("son_bakiye2"));
    EXPECT_EQ(SubscriberReports::debtorsReport(SubscriberReports::DebtOrder::Ascending),
              QStringLiteral("son_bakiye"));
}

TEST_F(ReportLogicTest, ReportFileOfPeriodCriterionAndChart)
{
    struct Case
    {
        Period period;
        Criterion criterion;
        Chart chart;
        const char *file;
    };
    // Product and Revenue plain tables share the *_urun_rapor files, Revenue's pie uses
    // hasilaturun, and PaymentType has one _grfk file for both charts; any None gives an empty
    // file.
    const Case cases[] = {
        {Period::Monthly, Criterion::Revenue, Chart::Plain, "aylik_urun_rapor.rpt"},
        {Period::Daily, Criterion::Product, Chart::Plain, "gunluk_urun_rapor.rpt"},
        {Period::Daily, Criterion::Revenue, Chart::Pie, "gunluk_hasilaturun_pasta.rpt"},
        {Period::Yearly, Criterion::Product, Chart::Line, "yillik_urun_cizgi.rpt"},
        {Period::Monthly, Criterion::Deliverer, Chart::Pie, "aylik_teslimeden_pasta.rpt"},
        {Period::Daily, Criterion::Group, Chart::Line, "gunluk_grup_cizgi.rpt"},
        {Period::Yearly, Criterion::Neighbourhood, Chart::Plain, "yillik_mahalle_rapor.rpt"},
        {Period::Monthly, Criterion::PaymentType, Chart::Plain, "aylik_odemesekli.rpt"},
        {Period::Monthly, Criterion::PaymentType, Chart::Pie, "aylik_odemesekli_grfk.rpt"},
        {Period::Daily, Criterion::PaymentType, Chart::Line, "gunluk_odemesekli_grfk.rpt"},
        {Period::None, Criterion::Product, Chart::Plain, ""},
        {Period::Daily, Criterion::None, Chart::Plain, ""},
        {Period::Daily, Criterion::Product, Chart::None, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(SalesReports::reportFile(c.period, c.criterion, c.chart),
                  QString::fromLatin1(c.file));
        const auto outcome =
            SalesReports::show(c.period, c.criterion, c.chart, ReportPeriod::all());
        // A non-empty expected file means a report with the shared title and no warning; an empty
        // one means the criterion warning and no SQL.
        if (*c.file) {
            EXPECT_TRUE(outcome.warning.isEmpty());
            EXPECT_EQ(outcome.report.title, QStringLiteral("Satış Raporları"));
        } else {
            EXPECT_EQ(outcome.warning, QStringLiteral("Lütfen rapor almak için kriter seçiniz."));
            EXPECT_TRUE(outcome.report.sql.isEmpty());
        }
    }
    // Without a period general() warns with its own text naming the three periods.
    EXPECT_EQ(SalesReports::general(Period::None, ReportPeriod::all()).warning,
              QStringLiteral("Lütfen rapor almak için kriter seçiniz(Günlük - Aylık - Yıllık)"));
}

// ---- the figures ---------------------------------------------------------------------------

// Every report of products, table, pie or line, by day, month or year, in the viewer or in the
// report program, adds up to the same delivered products.
TEST_F(SalesFiguresTest, EveryProductReportAddsUpToTheDeliveredProducts)
{
    // Eighteen combinations of period, criterion and chart, each rendered from the file and SQL
    // that show() returns.
    for (const Period period : {Period::Daily, Period::Monthly, Period::Yearly})
        for (const Criterion criterion : {Criterion::Product, Criterion::Revenue})
            for (const Chart chart : {Chart::Plain, Chart::Pie, Chart::Line}) {
                const auto shown = SalesReports::show(period, criterion, chart, twoMonths);
                SCOPED_TRACE(shown.report.file.toStdString());
                const ReportDocument doc = document(shown.report.file, shown.report.sql);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kalan")), Open);
                if (chart == Chart::Plain)
                    continue;
                // The chart shows products only and adds up to the same figure.
                const double want =
                    doc.definition.chartValue == QLatin1String("miktar") ? Units : Total;
                double drawn = 0;
                for (const auto &series : doc.chart)
                    for (const auto &[label, value] : series.points) {
                        drawn += value;
                        if (chart == Chart::Pie) {
                            EXPECT_TRUE(products.contains(label)) << label.toStdString();
                        }
                    }
                if (chart == Chart::Line) {
                    for (const auto &series : doc.chart)
                        EXPECT_TRUE(products.contains(series.name)) << series.name.toStdString();
                }
                EXPECT_DOUBLE_EQ(drawn, want);
            }

    // The report program's product reports over the same months.
    for (const Period period : {Period::Daily, Period::Monthly, Period::Yearly})
        for (const bool sub : {false, true})
            for (const bool detailed : {false, true}) {
                // The grouped reports, with and without sub-grouping and detail, must give the
                // same four totals.
                const QString name =
                    salesReports.grouped(period, Grouping::Product, sub, detailed, twoMonths);
                SCOPED_TRACE(name.toStdString() + (detailed ? " detay" : ""));
                const ReportDocument doc = document(name);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kalan")), Open);
            }
    for (const Period period : {Period::Monthly, Period::Yearly}) {
        // Monthly and yearly product sales take no date here; their adet must total 5 along with
        // Units and Total.
        const ReportDocument doc = document(salesReports.productSales(period, {}));
        SCOPED_TRACE(doc.definition.name.toStdString());
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("adet")), 5);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
    }
    // Summing the daily report over every day in lineDays must give Total, so no line falls on no
    // day or on two.
    double daily = 0;
    for (const QDate &day : lineDays)
        daily += grandTotal(document(salesReports.productSales(Period::Daily, day)),
                            QStringLiteral("kdv_tutar"));
    EXPECT_DOUBLE_EQ(daily, Total);
    // averagePrice is checked for its row order and for its row sums rather than a grand total.
    const ReportDocument prices = document(salesReports.averagePrice(twoMonths));
    // In the dealer's order: "2 Kg" before "12 Kg".
    EXPECT_EQ(rowCells(prices, QStringLiteral("urun")),
              (QStringList{QStringLiteral("2 Kg Tüp"), QStringLiteral("12 Kg Tüp"),
                           QStringLiteral("19 Lt Damacana Su")}));
    EXPECT_DOUBLE_EQ(rowSum(prices, QStringLiteral("miktar")), Units);
    EXPECT_DOUBLE_EQ(rowSum(prices, QStringLiteral("kdv_tutar")), Total);
}

// The money reports count the same sales, and the collections in a column of their own.
TEST_F(SalesFiguresTest, MoneyReportsShowCollectionsApart)
{
    // Deliverer, Group, Neighbourhood and PaymentType reports must give the product reports'
    // totals plus tahsilat equal to Collected.
    for (const Period period : {Period::Daily, Period::Monthly, Period::Yearly}) {
        for (const Criterion criterion : {Criterion::Deliverer, Criterion::Group,
                                          Criterion::Neighbourhood, Criterion::PaymentType})
            for (const Chart chart : {Chart::Plain, Chart::Pie, Chart::Line}) {
                const auto shown = SalesReports::show(period, criterion, chart, twoMonths);
                SCOPED_TRACE(shown.report.file.toStdString());
                const ReportDocument doc = document(shown.report.file, shown.report.sql);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kalan")), Open);
                EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("tahsilat")), Collected);
            }
        // The general report per period must agree with the same figures.
        const auto general = SalesReports::general(period, twoMonths);
        SCOPED_TRACE(general.report.file.toStdString());
        const ReportDocument doc = document(general.report.file, general.report.sql);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kalan")), Open);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("tahsilat")), Collected);
    }

    // The report program's reports by date, payment place or payment type, and of takings.
    for (const Period period : {Period::Daily, Period::Monthly, Period::Yearly})
        for (const Grouping grouping : {Grouping::Deliverer, Grouping::None})
            for (const bool sub : {false, true})
                for (const bool detailed : {false, true}) {
                    const QString name =
                        salesReports.grouped(period, grouping, sub, detailed, twoMonths);
                    SCOPED_TRACE(name.toStdString() + (detailed ? " detay" : ""));
                    const ReportDocument doc = document(name);
                    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
                    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
                    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
                    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kalan")), Open);
                    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("tahsilat")), Collected);
                }
    // Monthly and yearly revenue reports: adet 5 and the money totals, collections included.
    for (const Period period : {Period::Monthly, Period::Yearly}) {
        const ReportDocument doc = document(salesReports.revenue(period, {}));
        SCOPED_TRACE(doc.definition.name.toStdString());
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("adet")), 5);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("alinan")), Received);
        EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("tahsilat")), Collected);
    }
    // The daily revenue reports over lineDays must add up to Received and Collected, so each day
    // is counted once.
    double received = 0, collected = 0;
    for (const QDate &day : lineDays) {
        const ReportDocument doc = document(salesReports.revenue(Period::Daily, day));
        received += grandTotal(doc, QStringLiteral("alinan"));
        collected += grandTotal(doc, QStringLiteral("tahsilat"));
        // A collection is listed as what it is, never as a product sold.
        for (const QString &product : rowCells(doc, QStringLiteral("urun")))
            EXPECT_TRUE(products.contains(product) || product == Collections::PaymentProduct)
                << product.toStdString();
    }
    EXPECT_DOUBLE_EQ(received, Received);
    EXPECT_DOUBLE_EQ(collected, Collected);
}

} // namespace
} // namespace zozir::test
