#pragma once

#include "subscribers/SubscriberRegister.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace zozir {

// The days a report covers. `dated`: only the days from `first` to `last`, both included in
// full; otherwise the whole history. `last` also ends the statements of "Tüm Hareketler".
struct ReportPeriod
{
    bool dated = false;
    QDate first;
    QDate last;

    static ReportPeriod all(const QDate &last = {}) { return {false, {}, last}; }
    static ReportPeriod between(const QDate &first, const QDate &last)
    {
        return {true, first, last};
    }
    // The one date condition of a viewer query over an ISO date-time column:
    // "col >= 'first' AND col < 'day after last'"; empty when not dated. Only dates formatted
    // here go into the text.
    QString isoCondition(const QString &column) const;
};

// What the report viewer is handed: its window title, the selection query and the report file
// (a name in the report folder). The viewer takes SQL text, so a query carries no bound
// values: only texts this program formats itself (dates, fixed words) and quoted literals
// built by `sqlLiteral`.
struct ViewerReport
{
    QString title;
    QString sql;
    QString file;
};

// The one-row parameter table `rapor` the report program reads. Writes the given columns
// (fixed column names of the calling code, values bound), creating the row when missing.
// Opens no transaction of its own.
namespace ReportParameters {
void write(const QSqlDatabase &db, const QList<std::pair<QString, QVariant>> &columns);
}

// A text as an SQL string literal of the database's dialect: apostrophes doubled, and for
// MariaDB backslashes too (there they escape). A text holding a control character, which no
// name typed into this program contains, answers an empty string: the caller leaves it out.
QString sqlLiteral(const QSqlDatabase &db, const QString &text);

// "Abone Raporu" without its widgets: the hand-overs to the report program (`rapor`, `cari`,
// `rapor_suz`; each command answers the report name to start) and the viewer's queries.
//
// Columns of the viewer queries (report file → result columns):
//   mahalle_abone.rpt     adi, soyadi, mahalle, abone_no, alinan, kdv_tutar, kalan
//                         (one row per subscriber: the sums of his delivered products)
//   grup_abone.rpt        adi, soyadi, sonbakiye, grup
//   odeme_abone.rpt       adi, soyadi, sonbakiye, hesap_adi, abone_no, verildi
//                         (one row per subscriber who ordered a product; verildi is the
//                         state of his latest order)
//   abone_tarih.rpt       abone_no, adi, soyadi, mahalle, cadde, sokak, apartman, abonelik, kat,
//                         sonbakiye, tarih, site_adi, blok, aktif, telefon, cep_tel, no1,
//                         firma_adi
//   aktif_abone.rpt,      abone_no, adi, soyadi, mahalle, cadde, sokak, apartman, abonelik, kat,
//   pasif_abone.rpt       site_adi, blok, aktif, telefon, cep_tel, no1, firma_adi
//   encok_kazandiran.rpt  abone_no, adi, soyadi, aktif, miktar, kdv_tutar
//                         (one row per subscriber: his delivered products, highest kdv_tutar
//                         first)
//   satis_abone.rpt       abone_no, tarih (his latest delivery), abone_abone_no, adi, soyadi,
//                         mahalle, cadde, sokak, apartman, abonelik, kat, site_adi, blok, aktif,
//                         telefon, cep_tel, no1, firma_adi
class SubscriberReports
{
public:
    explicit SubscriberReports(QSqlDatabase db) : m_db(std::move(db)) {}

    // ---- the report program ------------------------------------------------------------
    // "Tedarikçi Raporu": `rapor.abone_no` = the number as the record window shows it,
    // `detay`, and the supplier's statement in `cari`: his payments out of the cash book as
    // credit ("Borç Ödeme"), his stock receipts as debit. One transaction. "cari_aylik".
    QString supplierStatement(const QString &aboneNo, bool detailed);
    // "Tüm Firmalar": per firm the payments (a row per currency) and the receipts in `cari`;
    // rows without a firm ("" or 0) count for none. One transaction. "tum_firmalar".
    QString allFirms();
    // "Müşteri Cari Raporu": the subscriber and the period; "Tüm Hareketler" starts on
    // 01.01.2005 and ends on `period.last`. "abone_no_tarihli" when dated, else "abone_no".
    QString customerStatement(const QString &aboneNo, const ReportPeriod &period);
    // "Alınan Damacana": the period as for the statement, `aktif` "1" and the dealer's name
    // in `mahalle`. "alinan_damacana".
    QString carboysTaken(const ReportPeriod &period);
    // "Borcu Olanlar": "son_bakiye" ascending, "son_bakiye2" otherwise (also with no order).
    enum class DebtOrder { None, Ascending, Descending };
    static QString debtorsReport(DebtOrder order);
    // "Tüm Aboneler": `sirala` from the "Sıralama" choice and `aktif` "1". An unknown choice
    // writes nothing and answers an empty name.
    QString allSubscribers(const QString &sortCaption);
    static const QStringList &sortCaptions();           // the "Sıralama" items in order
    static QString sortKey(const QString &sortCaption); // "Ad'a göre" → "ad"; empty if none

    // "Aktif / Pasif Aboneler": `rapor_suz` gets one row per subscriber of the list, in its
    // order, `aktif_mi` "1" when he has a delivered line (Sales) or a call (Calls) from `first`
    // to `last`, both days included; with no source chosen the list stays empty. One
    // transaction. "aboneler_suz1".
    enum class Activity { None, Sales, Calls };
    QString activity(const QList<int> &subscribers, Activity source, const QDate &first,
                     const QDate &last);
    // The subscriber numbers of a list query (its first column), in its order.
    QList<int> numbersOf(const SubscriberRegister::Query &list) const;

    // ---- the report viewer -------------------------------------------------------------
    enum class Criterion { None, Neighbourhood, Group, PaymentPlace, Registered, Active, Deleted };
    static const QStringList &criterionCaptions(); // "Mahalle" … "Silinenler", enum order
    // "Aboneler" (title "Abone Raporu"): the query of the criterion; `group` only with Group,
    // empty = every group. No criterion: an empty report (nothing is run).
    ViewerReport subscribers(Criterion criterion, const ReportPeriod &period,
                             const QString &group = {}) const;
    // "En Çok Kazandıran Abone": per active subscriber his delivered products (collections,
    // debt reminders and price differences are no products), the highest total first.
    ViewerReport topEarners(const ReportPeriod &period) const;
    // "Sipariş Almış Aboneler": active subscribers with delivered products, once each, with
    // their addresses.
    ViewerReport orderedSubscribers(const ReportPeriod &period) const;

private:
    void rebuildSupplierCari(int aboneNo);

    QSqlDatabase m_db;
};

} // namespace zozir
