/*
 * Checks CashReports over a small cash book of two accounts across May, June and July. Three
 * choices (period, criterion, chart) map to a report name; any missing choice gives a warning and
 * writes nothing. A full choice writes the date bounds into rapor and hands the report file, SQL
 * and title to ReportBuilder. For every distinct report, the rows it builds from its own selection
 * over rapor must equal those built from the handed-over SQL. The account balance report is
 * checked the same way.
 */
#include "cash/CashReports.h"
#include "TestDb.h"
#include "cash/AccountTransfers.h"
#include "reports/ReportBuilder.h"

using namespace zozir;
using namespace zozir::test;

using P = CashReports::Period;
using C = CashReports::Criterion;
using G = CashReports::Chart;

// A few months of cash rows in two accounts: income, expenses under main categories, one
// transfer, the first and last day of June.
class CashReportsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Removes any accounts the base fixture may hold, so only Kasa and Banka appear in the
        // balance report.
        exec(QStringLiteral("DELETE FROM hesaplar"));
        exec(QStringLiteral(
            "INSERT INTO hesaplar (hesap_adi, cins) VALUES ('Kasa', 'TL'), ('Banka', 'TL')"));
        // The first and last days of June are both present, one row carries a time of day, and the
        // two Virman legs move 500 from Kasa to Banka.
        const struct
        {
            const char *tarih, *hesap, *ana, *kategori;
            double gelir, gider;
        } rows[] = {
            {"2026-05-31", "Kasa", "", "Satış", 900, 0},
            {"2026-06-01", "Kasa", "", "Satış", 1000, 0},
            {"2026-06-01", "Kasa", "Araç", "Yakıt", 0, 150},
            {"2026-06-15 14:20:00", "Banka", "Genel", "Kira", 0, 2000},
            {"2026-06-30", "Kasa", "Araç", "Bakım", 0, 300},
            {"2026-07-01", "Banka", "", "Satış", 400, 0},
            {"2026-06-20", "Kasa", "Araç", "Virman", 0, 500},
            {"2026-06-20", "Banka", "Araç", "Virman", 500, 0},
        };
        for (const auto &r : rows)
            exec(QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, ana_kategori, "
                                "kategori, gelir, gider, cins) VALUES (?, ?, ?, ?, ?, ?, 'TL')"),
                 {QString::fromUtf8(r.tarih), QString::fromUtf8(r.hesap), QString::fromUtf8(r.ana),
                  QString::fromUtf8(r.kategori), r.gelir, r.gider});
    }
    CashReports reports() const { return CashReports(db()); }
    // Wraps any selection as a subquery, so its rows can be counted whatever columns it returns.
    int count(const QString &sql)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") AS t"))
            .toInt();
    }
    // Casts 0–2 onto each enum, in period, then criterion, then chart order. This yields 18 names
    // and relies on the first three values of each enum being the real choices, with None outside
    // them.
    static QStringList allNames()
    {
        QStringList names;
        for (int p = 0; p < 3; ++p)
            for (int c = 0; c < 3; ++c)
                for (int g = 0; g < 2; ++g)
                    names << CashReports::reportName(P(p), C(c), G(g));
        return names;
    }
};

TEST_F(CashReportsTest, ReportFileFollowsTheThreeChoices)
{
    // Both chart settings of the main-category criterion give the same gider_ana name, so the
    // chart choice does not change that report.
    EXPECT_EQ(
        allNames(),
        (QStringList{"gunluk_gelirgider", "gunluk_gelirgider_cizgi", "gunluk_kategori",
                     "gunluk_kategori_cizgi", "gider_ana_gunluk_grf", "gider_ana_gunluk_grf",
                     "aylik_gelirgider", "aylik_gelirgider_cizgi", "aylik_kategori",
                     "aylik_kategori_cizgi", "gider_ana_aylik_grf", "gider_ana_aylik_grf",
                     "yillik_gelirgider", "yillik_gelirgider_cizgi", "yillik_kategori",
                     "yillik_kategori_cizgi", "gider_ana_yillik_grf", "gider_ana_yillik_grf"}));
}

TEST_F(CashReportsTest, MissingChoiceWarnsAndWritesNothing)
{
    // Each entry leaves at least one choice as None.
    const struct
    {
        P p;
        C c;
        G g;
    } missing[] = {{P::None, C::Account, G::Plain},
                   {P::Daily, C::None, G::Line},
                   {P::Yearly, C::MainCategory, G::None},
                   {P::None, C::None, G::None}};
    // Clears rapor, so the zero count afterwards proves that nothing was written.
    exec(QStringLiteral("DELETE FROM rapor"));
    for (const auto &m : missing) {
        const auto out = reports().show(m.p, m.c, m.g, ReportPeriod::all());
        EXPECT_EQ(out.warning, QStringLiteral("Lütfen rapor almak için kriter seçiniz."));
        EXPECT_TRUE(out.report.sql.isEmpty());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rapor")).toInt(), 0);
}

TEST_F(CashReportsTest, HandOverWritesThePeriodIntoRapor)
{
    // The June bounds reach rapor as dd.MM.yyyy texts.
    auto out = reports().show(P::Monthly, C::Category, G::Line,
                              ReportPeriod::between(QDate(2026, 6, 1), QDate(2026, 6, 30)));
    EXPECT_TRUE(out.warning.isEmpty());
    EXPECT_EQ(out.name, QStringLiteral("aylik_kategori_cizgi"));
    EXPECT_EQ(out.report.title, QStringLiteral("Kasa Raporları"));
    EXPECT_EQ(out.report.file, QStringLiteral("aylik_kategori_cizgi.rpt"));
    auto r = rows(QStringLiteral("SELECT basla_tarih, bitis_tarih FROM rapor"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(0).toString(), QStringLiteral("01.06.2026"));
    EXPECT_EQ(r[0].value(1).toString(), QStringLiteral("30.06.2026"));

    // ReportPeriod::all() writes the widest bounds. rapor still holds one row, so each show
    // replaces the previous bounds.
    out = reports().show(P::Daily, C::MainCategory, G::Plain, ReportPeriod::all());
    r = rows(QStringLiteral("SELECT basla_tarih, bitis_tarih FROM rapor"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(0).toString(), QStringLiteral("01.01.1900"));
    EXPECT_EQ(r[0].value(1).toString(), QStringLiteral("31.12.9998"));
}

TEST_F(CashReportsTest, SelectionsCoverTheRangeAndLeaveTransfersOutOfExpenses)
{
    // Main-category selections leave out the two Virman legs: 6 − 2 = 4 for June and 8 − 2 = 6
    // overall. The other criteria keep them.
    const auto june = ReportPeriod::between(QDate(2026, 6, 1), QDate(2026, 6, 30));
    // 01.06 (two rows), 15.06 with its time, 30.06 and the transfer's two legs.
    EXPECT_EQ(count(CashReports::selection(C::Account, june)), 6);
    EXPECT_EQ(count(CashReports::selection(C::Category, june)), 6);
    EXPECT_EQ(count(CashReports::selection(C::Account, ReportPeriod::all())), 8);
    EXPECT_EQ(count(CashReports::selection(C::MainCategory, june)), 4);
    EXPECT_EQ(count(CashReports::selection(C::MainCategory, ReportPeriod::all())), 6);
}

// Every report of the table, from its own selection over `rapor` (the report program) and
// from the window's selection (the viewer), lists the same rows.
TEST_F(CashReportsTest, EveryReportListsRowsBothWays)
{
    QStringList names = allNames();
    // The main-category names repeat once per chart setting, so 18 names shrink to 15 distinct
    // ones.
    names.removeDuplicates();
    for (const QString &name : names) {
        // The choices are rebuilt from the name. Names without "gelirgider" or "kategori" are the
        // gider_ana ones, and any name without "cizgi" counts as Plain.
        const P p = name.contains(QLatin1String("gunluk"))  ? P::Daily
                    : name.contains(QLatin1String("aylik")) ? P::Monthly
                                                            : P::Yearly;
        const C c = name.contains(QLatin1String("gelirgider")) ? C::Account
                    : name.contains(QLatin1String("kategori")) ? C::Category
                                                               : C::MainCategory;
        const G g = name.contains(QLatin1String("cizgi")) ? G::Line : G::Plain;
        const auto out = reports().show(p, c, g, ReportPeriod::all());
        ASSERT_EQ(out.name, name);
        QString error;
        // Empty SQL and title make ReportBuilder use the report's own selection over rapor. The
        // second build uses exactly what show() handed over.
        const auto own = ReportBuilder(db()).document(name, {}, {}, &error);
        ASSERT_TRUE(own.has_value()) << name.toStdString() << ": " << error.toStdString();
        const auto given =
            ReportBuilder(db()).document(out.report.file, out.report.sql, out.report.title, &error);
        ASSERT_TRUE(given.has_value()) << name.toStdString() << ": " << error.toStdString();
        // Requires rows, so that two empty results cannot pass as equal.
        EXPECT_GT(own->rows, 0) << name.toStdString();
        EXPECT_EQ(own->rows, given->rows) << name.toStdString();
        EXPECT_EQ(own->lines.size(), given->lines.size()) << name.toStdString();
        // Every line chart and every main-category report must carry a chart.
        if (g == G::Line || c == C::MainCategory) {
            EXPECT_FALSE(own->chart.isEmpty()) << name.toStdString();
        }
    }
}

TEST_F(CashReportsTest, BalanceReportListsEveryAccount)
{
    QString error;
    const auto own =
        ReportBuilder(db()).document(AccountTransfers::BalanceReportName, {}, {}, &error);
    ASSERT_TRUE(own.has_value()) << error.toStdString();
    // Built from the file, query and title that AccountTransfers exposes, for comparison with the
    // named report above.
    const auto given = ReportBuilder(db()).document(AccountTransfers::BalanceReportFile,
                                                    AccountTransfers::balanceReportQuery(),
                                                    AccountTransfers::BalanceReportTitle, &error);
    ASSERT_TRUE(given.has_value()) << error.toStdString();
    EXPECT_GT(own->rows, 0);
    EXPECT_EQ(own->rows, given->rows);
    QStringList texts;
    // Collects both the line texts and the cells, so an account name is found wherever the layout
    // puts it.
    for (const auto &l : own->lines)
        texts << l.text << l.cells;
    EXPECT_TRUE(texts.contains(QStringLiteral("Banka"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Kasa"))) << texts.join(u'|').toStdString();
}
