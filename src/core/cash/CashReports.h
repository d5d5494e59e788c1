#pragma once

#include "reports/SubscriberReports.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zozir {

// "Kasa Raporları" without its widgets: the report of a period, criterion and chart, its
// selection and the period handed to the report program in `rapor`.
//
// Columns of the selections (report file → result columns), ordered by `tarih`:
//   <period>_gelirgider[_cizgi], <period>_kategori[_cizgi]
//       gelir, gider, tarih, kategori, aciklama, hesap_adi (every cash row)
//   gider_ana_<period>_grf
//       gider, tarih, ana_kategori (every cash row but the transfers)
// The report files carry the same selections for the report program, over the period of
// `rapor` (`basla_tarih` to `bitis_tarih`, both included).
class CashReports
{
public:
    enum class Period { None = -1, Daily, Monthly, Yearly };
    enum class Criterion { None = -1, Account, Category, MainCategory };
    enum class Chart { None = -1, Plain, Line };

    static const QStringList &periodCaptions();    // "Günlük", "Aylık", "Yıllık"
    static const QStringList &criterionCaptions(); // "Hesaba Göre", ...
    static const QStringList &chartCaptions();     // "Grafiksiz", "Grafikli"

    static inline const QString Title = QStringLiteral("Kasa Raporları");
    static inline const QString WarningCaption = QStringLiteral("Uyarı");
    static inline const QString MissingChoice =
        QStringLiteral("Lütfen rapor almak için kriter seçiniz.");

    // Without "Tarih Aralığı" the report program is given this whole span.
    static inline const QDate AllFrom = QDate(1900, 1, 1);
    static inline const QDate AllTo = QDate(9998, 12, 31);

    explicit CashReports(QSqlDatabase db) : m_db(std::move(db)) {}

    // The report's name ("aylik_gelirgider"); empty when a choice is missing.
    static QString reportName(Period period, Criterion criterion, Chart chart);
    // The selection of a criterion, restricted to the days when dated.
    static QString selection(Criterion criterion, const ReportPeriod &days);

    struct Outcome
    {
        QString warning;     // shown under WarningCaption; nothing else is done
        QString name;        // the report program's name
        ViewerReport report; // the viewer's title, selection and file
    };
    // "Göster": the warning when a choice is missing; otherwise the period written into
    // `rapor` (`basla_tarih`, `bitis_tarih` as "dd.MM.yyyy") and the report to show.
    Outcome show(Period period, Criterion criterion, Chart chart, const ReportPeriod &days) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
