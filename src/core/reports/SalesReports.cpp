/*
 * Turns the choices of the sales report screens into one of two things. One is a report program
 * name, with its parameters first written to `rapor` inside a transaction. The other is a viewer
 * report: a title, an SQL selection and a report file. The viewer's queries are built by select()
 * and keep only delivered lines, either product lines alone or product lines together with
 * collections, within the picked days. An empty name or file means a choice is missing, which show
 * and general turn into a warning text.
 */
#include "SalesReports.h"

#include "SaleLines.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "data/Sql.h"

namespace zozir {

namespace {

const QString Title = QStringLiteral("Satış Raporları");
// Undated statements cover everything from this day up to today.
const QString StatementStart = QStringLiteral("01.01.2005");

// The same word names both program reports and viewer files; None gives empty text, which every
// caller treats as a missing choice.
QString periodWord(SalesReports::Period p)
{
    switch (p) {
    case SalesReports::Period::Daily:
        return QStringLiteral("gunluk");
    case SalesReports::Period::Monthly:
        return QStringLiteral("aylik");
    case SalesReports::Period::Yearly:
        return QStringLiteral("yillik");
    case SalesReports::Period::None:
        break;
    }
    return {};
}

// Conditions joined once: a query carries each restriction exactly once.
QString select(const QString &columns, const QString &from, const QStringList &conditions,
               const QString &order)
{
    // Empty conditions are dropped, so an undated period adds no stray AND; with none left, no
    // WHERE is written. For example, {"a", "", "b"} gives " WHERE a AND b".
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from;
    QStringList present;
    for (const QString &c : conditions)
        if (!c.isEmpty())
            present << c;
    if (!present.isEmpty())
        sql += QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + order;
}

// The period of a report program's statement: the pickers' days, or everything up to today.
std::pair<QString, QString> statementDays(const ReportPeriod &days)
{
    // Dated, the statement runs from the first picker's day to the last, both as short date text.
    if (days.dated)
        return {DateText::shortDate(days.first), DateText::shortDate(days.last)};
    return {StatementStart, DateText::shortDate(Clock::today())};
}

// The figures of a line: a product's quantity and money, or a collection's amount in
// `tahsilat` (its own columns 0, so it is never counted as a sale).
QString moneyColumns(const QString &product, const QString &collection)
{
    // Each figure is the column's value on product lines, with NULL read as 0, and 0 on any other
    // line; the alias keeps the plain column name the report files expect.
    auto ofProduct = [&](const char *column) {
        return QStringLiteral("CASE WHEN %1 THEN COALESCE(s.%2, 0) ELSE 0 END AS %2")
            .arg(product, QLatin1String(column));
    };
    // `tahsilat` takes `alinan` only from collection lines, so a collection's amount appears there
    // while its product figures stay 0.
    return ofProduct("miktar") + QStringLiteral(", ") + ofProduct("kdv_tutar") +
           QStringLiteral(", ") + ofProduct("alinan") + QStringLiteral(", ") + ofProduct("kalan") +
           QStringLiteral(", CASE WHEN %1 THEN COALESCE(s.alinan, 0) ELSE 0 END AS tahsilat")
               .arg(collection);
}

void writeParameters(const QSqlDatabase &db, const QList<std::pair<QString, QVariant>> &columns)
{
    // All parameter columns are written inside one transaction, committed only after the write
    // returns.
    Transaction t(db);
    ReportParameters::write(db, columns);
    t.commit();
}

} // namespace

const QString SalesReports::WarningCaption = QStringLiteral("Uyarı");
const QString SalesReports::MissingChoice =
    QStringLiteral("Lütfen rapor almak için kriter seçiniz.");
const QString SalesReports::MissingPeriod =
    QStringLiteral("Lütfen rapor almak için kriter seçiniz(Günlük - Aylık - Yıllık)");

const QStringList &SalesReports::periodCaptions()
{
    // The order follows Period minus one (Daily is index 0), which productCaption and
    // revenueCaption rely on.
    static const QStringList c = {QStringLiteral("Günlük"), QStringLiteral("Aylık"),
                                  QStringLiteral("Yıllık")};
    return c;
}

const QStringList &SalesReports::criterionCaptions()
{
    static const QStringList c = {QStringLiteral("Ürün"),        QStringLiteral("Hasılat"),
                                  QStringLiteral("Teslim Eden"), QStringLiteral("Grup"),
                                  QStringLiteral("Mahalle"),     QStringLiteral("Ödeme Şekli")};
    return c;
}

const QStringList &SalesReports::chartCaptions()
{
    static const QStringList c = {QStringLiteral("Grafiksiz"), QStringLiteral("Pasta Grafikli"),
                                  QStringLiteral("Çizgi Grafikli")};
    return c;
}

const QStringList &SalesReports::groupingCaptions()
{
    static const QStringList c = {QStringLiteral("Ürüne Göre"), QStringLiteral("Teslim Edene Göre"),
                                  QStringLiteral("Yok")};
    return c;
}

// ---- the report program ----------------------------------------------------------------

QStringList SalesReports::subGroupings(Grouping grouping)
{
    // After "Yok", the only sub-grouping offered is the grouping not already chosen.
    switch (grouping) {
    case Grouping::Product:
        return {QStringLiteral("Yok"), QStringLiteral("Teslim Edene Göre")};
    case Grouping::Deliverer:
        return {QStringLiteral("Yok"), QStringLiteral("Ürüne Göre")};
    case Grouping::None:
        break;
    }
    return {QStringLiteral("Yok")};
}

QString SalesReports::groupedReportName(Period period, Grouping grouping, bool subGrouped)
{
    const QString word = periodWord(period);
    // Without a period there is no report name, so the caller starts nothing.
    if (word.isEmpty())
        return {};
    QString by;
    // Grouping None leaves the word empty: Monthly, None, not sub-grouped gives
    // "satislar_aylik_0"; Daily, Product, sub-grouped gives "satislar_gunluk_urun1".
    if (grouping == Grouping::Product)
        by = QStringLiteral("urun");
    else if (grouping == Grouping::Deliverer)
        by = QStringLiteral("teslim");
    return QStringLiteral("satislar_") + word + QLatin1Char('_') + by +
           (subGrouped ? QLatin1Char('1') : QLatin1Char('0'));
}

QString SalesReports::grouped(Period period, Grouping grouping, bool subGrouped, bool detailed,
                              const ReportPeriod &days)
{
    const QString name = groupedReportName(period, grouping, subGrouped);
    if (name.isEmpty())
        return {};
    const auto [from, to] = statementDays(days);
    // Grouped reports cover all subscribers, written as abone_no "-1"; "Detay" is stored as the
    // text "True" or "False".
    writeParameters(m_db, {{QStringLiteral("abone_no"), QStringLiteral("-1")},
                           {QStringLiteral("basla_tarih"), from},
                           {QStringLiteral("bitis_tarih"), to},
                           {QStringLiteral("detay"),
                            detailed ? QStringLiteral("True") : QStringLiteral("False")}});
    return name;
}

QString SalesReports::productSales(Period period, const QDate &first)
{
    switch (period) {
    case Period::Daily:
        // Only the daily report writes a start day; the monthly and yearly ones are named without
        // touching `rapor`.
        writeParameters(m_db, {{QStringLiteral("basla_tarih"), DateText::shortDate(first)}});
        return QStringLiteral("gunluk_urun_satisi");
    case Period::Monthly:
        return QStringLiteral("urun_aylik");
    case Period::Yearly:
        return QStringLiteral("urun_yillik");
    case Period::None:
        break;
    }
    return {};
}

QString SalesReports::revenue(Period period, const QDate &first)
{
    switch (period) {
    case Period::Daily:
        // As with product sales, only the daily revenue report gets its day written to `rapor`.
        writeParameters(m_db, {{QStringLiteral("basla_tarih"), DateText::shortDate(first)}});
        return QStringLiteral("gunluk_satislar");
    case Period::Monthly:
        return QStringLiteral("gunluk_satislar_aylik");
    case Period::Yearly:
        return QStringLiteral("gunluk_satislar_yillik");
    case Period::None:
        break;
    }
    return {};
}

QString SalesReports::productCaption(Period period)
{
    // Period None gives -1 and falls back to the first caption. Daily (1) gives index 0, "Günlük";
    // Yearly (3) gives index 2, "Yıllık".
    const int at = int(period) - 1;
    return (at >= 0 ? periodCaptions()[at] : periodCaptions()[0]) + QStringLiteral(" Ürün");
}

QString SalesReports::revenueCaption(Period period)
{
    const int at = int(period) - 1;
    return (at >= 0 ? periodCaptions()[at] : periodCaptions()[0]) + QStringLiteral(" Hasılat");
}

QString SalesReports::averagePrice(const ReportPeriod &days)
{
    // Undated, the report covers everything rather than whatever days were left in `rapor`.
    const auto [from, to] = statementDays(days);
    writeParameters(m_db,
                    {{QStringLiteral("basla_tarih"), from}, {QStringLiteral("bitis_tarih"), to}});
    return QStringLiteral("satislar_urun_fiyat");
}

QString SalesReports::orders(const QDate &first)
{
    writeParameters(m_db, {{QStringLiteral("basla_tarih"), DateText::shortDate(first)}});
    return QStringLiteral("siparis");
}

// ---- the report viewer -----------------------------------------------------------------

QString SalesReports::reportFile(Period period, Criterion criterion, Chart chart)
{
    const QString word = periodWord(period);
    // Leaving any of the three choices at None gives no file.
    if (word.isEmpty() || criterion == Criterion::None || chart == Chart::None)
        return {};
    struct Row
    {
        Criterion criterion;
        const char *plain;
        const char *pie;
        const char *line;
    };
    // One row per criterion holds the endings for each chart. Product and Revenue share the plain
    // table, and PaymentType uses one ending for both pie and line.
    static const Row rows[] = {
        {Criterion::Product, "_urun_rapor", "_urun_pasta", "_urun_cizgi"},
        {Criterion::Revenue, "_urun_rapor", "_hasilaturun_pasta", "_hasilaturun_cizgi"},
        {Criterion::Deliverer, "_teslimeden_rapor", "_teslimeden_pasta", "_teslimeden_cizgi"},
        {Criterion::Group, "_grup_rapor", "_grup_pasta", "_grup_cizgi"},
        {Criterion::Neighbourhood, "_mahalle_rapor", "_mahalle_pasta", "_mahalle_cizgi"},
        {Criterion::PaymentType, "_odemesekli", "_odemesekli_grfk", "_odemesekli_grfk"},
    };
    for (const Row &r : rows) {
        if (r.criterion != criterion)
            continue;
        // Chart None was refused above, so anything other than Plain or Pie is Line. Monthly,
        // Deliverer, Pie gives "aylik_teslimeden_pasta.rpt".
        const char *ending = chart == Chart::Plain ? r.plain : chart == Chart::Pie ? r.pie : r.line;
        return word + QLatin1String(ending) + QStringLiteral(".rpt");
    }
    return {};
}

QString SalesReports::criterionQuery(Criterion criterion, const ReportPeriod &days)
{
    if (criterion == Criterion::None)
        return {};
    const QString product = SaleLines::ofProduct(QStringLiteral("s"));
    const QString collection = SaleLines::collection(QStringLiteral("s"));
    // Product and Revenue count product lines only; the other criteria are money reports and also
    // take collection lines, whose amounts land in `tahsilat`.
    const bool byProduct = criterion == Criterion::Product || criterion == Criterion::Revenue;
    // By product: what was delivered of each product. Otherwise a money report: the same sales
    // and, in a column of their own, the collections of the period.
    QString columns = QStringLiteral("s.tarih AS tarih, s.urun AS urun, s.teslim_eden AS "
                                     "teslim_eden, ") +
                      moneyColumns(product, collection);
    QString from = QStringLiteral("satislar s");
    switch (criterion) {
    case Criterion::None:
    case Criterion::Product:
    case Criterion::Revenue:
    case Criterion::Deliverer:
        break;
    case Criterion::Group:
        columns += QStringLiteral(", s.grup AS grup");
        break;
    case Criterion::Neighbourhood:
        // Every line counts, also one whose subscriber is gone (no neighbourhood then).
        columns += QStringLiteral(", a.mahalle AS mahalle");
        from += QStringLiteral(" LEFT JOIN abone a ON a.abone_no = s.abone_no");
        break;
    case Criterion::PaymentType:
        // `verildi` is selected for the payment report, although every line is already restricted
        // to delivered ones.
        columns += QStringLiteral(", s.verildi AS verildi, s.odeme_sekli AS odeme_sekli");
        break;
    }
    const QString lines =
        byProduct ? product : QStringLiteral("(%1 OR %2)").arg(product, collection);
    // The days' condition is left out by select when it is empty; the query is ordered by date,
    // then sale number, so lines with equal dates keep a fixed order.
    return select(columns, from,
                  {SaleLines::delivered(QStringLiteral("s")), lines,
                   days.isoCondition(QStringLiteral("s.tarih"))},
                  QStringLiteral("s.tarih, s.satis_no"));
}

SalesReports::Outcome SalesReports::show(Period period, Criterion criterion, Chart chart,
                                         const ReportPeriod &days)
{
    const QString file = reportFile(period, criterion, chart);
    // A missing choice gives an empty report with MissingChoice; otherwise the warning is empty.
    if (file.isEmpty())
        return {{}, MissingChoice};
    return {{Title, criterionQuery(criterion, days), file}, {}};
}

ViewerReport SalesReports::deletedSales(const ReportPeriod &days)
{
    // Deleted sales come from `silinenler` with only the days' restriction; the delivered and
    // product conditions do not apply there.
    return {Title,
            select(QStringLiteral("abone_no, tarih, urun, miktar, tutar, alinan, iskonto, "
                                  "el_iskontosu, teslim_eden, kalan, adi, soyadi, saati"),
                   QStringLiteral("silinenler"), {days.isoCondition(QStringLiteral("tarih"))},
                   QStringLiteral("tarih, satis_no")),
            QStringLiteral("silinen_satislar.rpt")};
}

SalesReports::Outcome SalesReports::general(Period period, const ReportPeriod &days)
{
    const QString word = periodWord(period);
    // The general report needs a period for its file name; without one the caller gets
    // MissingPeriod and an empty report.
    if (word.isEmpty())
        return {{}, MissingPeriod};
    const QString product = SaleLines::ofProduct(QStringLiteral("s"));
    const QString collection = SaleLines::collection(QStringLiteral("s"));
    // Takes the same lines as the money criteria, with sale and subscriber numbers added; Yearly
    // picks "satisgenel_yillik.rpt".
    return {{Title,
             select(QStringLiteral("s.satis_no AS satis_no, s.abone_no AS abone_no, "
                                   "s.tarih AS tarih, s.verildi AS verildi, ") +
                        moneyColumns(product, collection),
                    QStringLiteral("satislar s"),
                    {SaleLines::delivered(QStringLiteral("s")),
                     QStringLiteral("(%1 OR %2)").arg(product, collection),
                     days.isoCondition(QStringLiteral("s.tarih"))},
                    QStringLiteral("s.tarih, s.satis_no")),
             QStringLiteral("satisgenel_") + word + QStringLiteral(".rpt")},
            {}};
}

} // namespace zozir
