/*
 * Turns the report window's three choices (period, criterion, chart) into a report file name, the
 * SQL selection the viewer runs, and the date span handed to the report program. show calls
 * reportName first. An empty name stops with MissingChoice before anything is written. Otherwise
 * show writes `basla_tarih` and `bitis_tarih` through ReportParameters, then packs the title, the
 * selection and "<name>.rpt".
 */
#include "CashReports.h"

#include "data/DateText.h"

namespace zozir {

const QStringList &CashReports::periodCaptions()
{
    // Kept in the order of the Period values Daily, Monthly, Yearly, so a caption's index equals
    // its enum value.
    static const QStringList c = {QStringLiteral("Günlük"), QStringLiteral("Aylık"),
                                  QStringLiteral("Yıllık")};
    return c;
}

const QStringList &CashReports::criterionCaptions()
{
    static const QStringList c = {QStringLiteral("Hesaba Göre"), QStringLiteral("Kategoriye Göre"),
                                  QStringLiteral("Ana Kategoriye Göre")};
    return c;
}

const QStringList &CashReports::chartCaptions()
{
    static const QStringList c = {QStringLiteral("Grafiksiz"), QStringLiteral("Grafikli")};
    return c;
}

QString CashReports::reportName(Period period, Criterion criterion, Chart chart)
{
    // Any unchosen box gives an empty name, which show answers with MissingChoice.
    if (period == Period::None || criterion == Criterion::None || chart == Chart::None)
        return {};
    static const QStringList periods = {QStringLiteral("gunluk"), QStringLiteral("aylik"),
                                        QStringLiteral("yillik")};
    // Period::Daily is 0, so it picks "gunluk". For example, Monthly, Account and Line give
    // "aylik_gelirgider_cizgi".
    const QString p = periods.at(int(period));
    const QString line = chart == Chart::Line ? QStringLiteral("_cizgi") : QString();
    switch (criterion) {
    case Criterion::Account:
        return p + QStringLiteral("_gelirgider") + line;
    case Criterion::Category:
        return p + QStringLiteral("_kategori") + line;
    case Criterion::MainCategory: // one file with or without the chart
        // The chart choice is ignored here: Yearly by main category is "gider_ana_yillik_grf"
        // either way.
        return QStringLiteral("gider_ana_") + p + QStringLiteral("_grf");
    case Criterion::None:
        break;
    }
    return {};
}

QString CashReports::selection(Criterion criterion, const ReportPeriod &days)
{
    const QString dated = days.isoCondition(QStringLiteral("gelir_gider.tarih"));
    QString sql;
    QStringList where;
    if (criterion == Criterion::MainCategory) {
        sql = QStringLiteral("SELECT gelir_gider.gider, gelir_gider.tarih, "
                             "gelir_gider.ana_kategori FROM gelir_gider gelir_gider");
        where << QStringLiteral("gelir_gider.kategori <> 'Virman'");
    } else {
        sql = QStringLiteral("SELECT gelir_gider.gelir, gelir_gider.gider, gelir_gider.tarih, "
                             "gelir_gider.kategori, gelir_gider.aciklama, gelir_gider.hesap_adi "
                             "FROM gelir_gider gelir_gider");
    }
    // An empty date condition adds no restriction, so an undated report covers every row.
    if (!dated.isEmpty())
        where << dated;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY gelir_gider.tarih");
}

CashReports::Outcome CashReports::show(Period period, Criterion criterion, Chart chart,
                                       const ReportPeriod &days) const
{
    Outcome out;
    out.name = reportName(period, criterion, chart);
    if (out.name.isEmpty()) {
        out.warning = MissingChoice;
        return out;
    }
    // Undated reports still hand the report program a span, the whole AllFrom to AllTo range.
    const QDate from = days.dated ? days.first : AllFrom;
    const QDate to = days.dated ? days.last : AllTo;
    ReportParameters::write(m_db, {{QStringLiteral("basla_tarih"), DateText::shortDate(from)},
                                   {QStringLiteral("bitis_tarih"), DateText::shortDate(to)}});
    out.report = {Title, selection(criterion, days), out.name + QStringLiteral(".rpt")};
    return out;
}

} // namespace zozir
