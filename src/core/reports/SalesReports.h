#pragma once

#include "SubscriberReports.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zozir {

// "Satış Raporu" without its widgets: the report program's names and `rapor` rows, and the
// viewer's queries and report files.
//
// Columns of the viewer queries (report file → result columns); every query is ordered by
// `tarih` (ISO date-time text), which the reports group by day, month or year. Only delivered
// lines count (SaleLines.h): the product criteria take lines of products only, the others
// (money reports) also the collections, whose amount is in `tahsilat` and nowhere else.
//   <period>_urun_rapor, _urun_pasta, _urun_cizgi,           tarih, urun, teslim_eden, miktar,
//   _hasilaturun_pasta, _hasilaturun_cizgi                   kdv_tutar, alinan, kalan,
//                                                            tahsilat (0: products only)
//   <period>_teslimeden_rapor, _pasta, _cizgi                 the same, with collections
//   <period>_grup_rapor, _pasta, _cizgi                       the same + grup
//   <period>_mahalle_rapor, _pasta, _cizgi                    the same + mahalle (subscriber's)
//   <period>_odemesekli, _odemesekli_grfk                     the same + verildi, odeme_sekli
//   silinen_satislar.rpt   abone_no, tarih, urun, miktar, tutar, alinan, iskonto,
//                          el_iskontosu, teslim_eden, kalan, adi, soyadi, saati
//   satisgenel_gunluk.rpt, satisgenel_aylik.rpt, satisgenel_yillik.rpt
//                          satis_no, abone_no, tarih, verildi, miktar, kdv_tutar, alinan,
//                          kalan, tahsilat (delivered lines of products and collections)
// `teslim_eden` is the payment place, `kdv_tutar` the line total, `kalan` the unpaid rest.
class SalesReports
{
public:
    enum class Period { None, Daily, Monthly, Yearly };
    enum class Criterion { None, Product, Revenue, Deliverer, Group, Neighbourhood, PaymentType };
    enum class Chart { None, Plain, Pie, Line };
    enum class Grouping { Product, Deliverer, None }; // "Gruplama"

    static const QStringList &periodCaptions();    // "Günlük", "Aylık", "Yıllık"
    static const QStringList &criterionCaptions(); // "Ürün" … "Ödeme Şekli"
    static const QStringList &chartCaptions();     // "Grafiksiz", "Pasta Grafikli", ...
    static const QStringList &groupingCaptions();  // "Ürüne Göre", "Teslim Edene Göre", "Yok"

    // The warnings (caption "Uyarı") of a report whose choices are incomplete.
    static const QString WarningCaption;
    static const QString MissingChoice; // period, criterion or chart missing
    static const QString MissingPeriod; // "Genel Satış Raporu" without a period

    explicit SalesReports(QSqlDatabase db) : m_db(std::move(db)) {}

    // ---- the report program (each answers the report name to start, empty for none) ---
    // "Alt Gruplama" for a "Gruplama": "Yok" and the other grouping under it; only "Yok"
    // when there is no grouping.
    static QStringList subGroupings(Grouping grouping);
    // "satislar_" + period + grouping word + "1"/"0" (a sub-grouping chosen or not).
    static QString groupedReportName(Period period, Grouping grouping, bool subGrouped);
    // "Göster" of "Tarihe Göre": all subscribers, the pickers' days when dated, otherwise
    // 01.01.2005 to today, and "Detay".
    QString grouped(Period period, Grouping grouping, bool subGrouped, bool detailed,
                    const ReportPeriod &days);
    // "Günlük Ürün" / "Günlük Hasılat": a daily report starts on the first picker's day.
    QString productSales(Period period, const QDate &first);
    QString revenue(Period period, const QDate &first);
    static QString productCaption(Period period); // "Günlük Ürün", "Aylık Ürün", ...
    static QString revenueCaption(Period period); // "Günlük Hasılat", ...
    // "Ortalama Fiyat": the pickers' days when dated, otherwise 01.01.2005 to today.
    QString averagePrice(const ReportPeriod &days);
    // "Siparişler": the orders of the first picker's day.
    QString orders(const QDate &first);

    // ---- the report viewer (title "Satış Raporları") ----------------------------------
    // The file of a period, criterion and chart ("aylik_urun_rapor.rpt"); empty when one of
    // them is missing.
    static QString reportFile(Period period, Criterion criterion, Chart chart);
    // The order lines a criterion reports on, restricted to the days when dated.
    static QString criterionQuery(Criterion criterion, const ReportPeriod &days);

    // A viewer report, or the warning that stops it.
    struct Outcome
    {
        ViewerReport report;
        QString warning;
    };
    // "Göster" of "Satış Raporları".
    static Outcome show(Period period, Criterion criterion, Chart chart, const ReportPeriod &days);
    // "Silinen Satışlar": the deleted-sales log.
    static ViewerReport deletedSales(const ReportPeriod &days);
    // "Genel Satış Raporu": delivered lines; needs a period.
    static Outcome general(Period period, const ReportPeriod &days);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
