/*
 * Prepares the subscriber and supplier reports in two ways. For the external report program it
 * writes the one-row `rapor` parameter table, and for some reports also rebuilds the `cari` ledger
 * or fills `rapor_suz`; each command then answers the name of the report to start. For the report
 * viewer it composes complete SELECT texts with no bound values, most of them joining `abone` with
 * per-subscriber sums of delivered sale lines, and answers them with a title and a report file. A
 * typed value reaches viewer SQL only through `sqlLiteral`, and dates go in as texts formatted by
 * DateText.
 */
#include "SubscriberReports.h"
#include "data/ReportSelection.h"

#include "SaleLines.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Obscure.h"
#include "data/OrderState.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

namespace {

// Written as the start of undated statements, in place of a period's own first day.
const QString StatementStart = QStringLiteral("01.01.2005");

// A selection for the viewer: its conditions are joined once, so a query carries each
// restriction exactly once however many reports were built before it.
QString select(const QString &columns, const QString &from, const QStringList &conditions,
               const QString &order = {})
{
    // Empty conditions, such as an undated period or no group, are dropped. For example, {"",
    // "a.aktif = '1'"} gives "... WHERE a.aktif = '1'", and {""} gives no WHERE at all.
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from;
    QStringList present;
    for (const QString &c : conditions)
        if (!c.isEmpty())
            present << c;
    if (!present.isEmpty())
        sql += QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// The address columns of the subscriber lists, from the alias `a`.
QString addressColumns(bool withBalanceAndDate)
{
    // The columns come in a fixed order that the report files read. With true, sonbakiye and tarih
    // sit between kat and site_adi, as in the column list of abone_tarih.rpt.
    QString c = QStringLiteral("a.adi AS adi, a.soyadi AS soyadi, a.mahalle AS mahalle, "
                               "a.cadde AS cadde, a.sokak AS sokak, a.apartman AS apartman, "
                               "a.abonelik AS abonelik, a.kat AS kat, ");
    if (withBalanceAndDate)
        c += QStringLiteral("a.sonbakiye AS sonbakiye, a.tarih AS tarih, ");
    c += QStringLiteral("a.site_adi AS site_adi, a.blok AS blok, a.aktif AS aktif, "
                        "a.telefon AS telefon, a.cep_tel AS cep_tel, a.no1 AS no1, "
                        "a.firma_adi AS firma_adi");
    return c;
}

// Per subscriber, the sums of the products delivered to him (in the days of `dated` when
// given) and the day of the latest: abone_no, miktar, kdv_tutar, alinan, kalan, tarih. The
// viewer's selections are texts without bound values.
QString perSubscriber(const QString &dated)
{
    // COALESCE makes a missing amount count as 0 instead of making the whole sum null. Only lines
    // passing the delivered and product conditions of SaleLines, for alias `s`, are summed.
    QString sql =
        QStringLiteral("SELECT s.abone_no AS abone_no, SUM(COALESCE(s.miktar, 0)) AS miktar, "
                       "SUM(COALESCE(s.kdv_tutar, 0)) AS kdv_tutar, "
                       "SUM(COALESCE(s.alinan, 0)) AS alinan, SUM(COALESCE(s.kalan, 0)) AS kalan, "
                       "MAX(s.tarih) AS tarih FROM satislar s WHERE ") +
        SaleLines::delivered(QStringLiteral("s")) + QStringLiteral(" AND ") +
        SaleLines::ofProduct(QStringLiteral("s"));
    // `dated` is a condition on s.tarih, so the period limits which lines are summed, not which
    // subscribers exist.
    if (!dated.isEmpty())
        sql += QStringLiteral(" AND ") + dated;
    // One row per subscriber. The callers inner-join it on a.abone_no, so a subscriber with no
    // such line drops out of their lists.
    return sql + QStringLiteral(" GROUP BY s.abone_no");
}

QString startText(const ReportPeriod &p)
{
    // An undated period starts on StatementStart; a dated one starts on its own first day.
    return p.dated ? DateText::shortDate(p.first) : StatementStart;
}

} // namespace

QString ReportPeriod::isoCondition(const QString &column) const
{
    // Undated gives an empty text, which `select` drops. The upper bound is compared with <, so a
    // period of one day runs from that day's start up to the bound DateText::isoDay gives for it.
    if (!dated)
        return {};
    // Dates formatted here are digits and dashes only; the last day counts in full.
    return QStringLiteral("%1 >= '%2' AND %1 < '%3'")
        .arg(column, DateText::isoDate(first), DateText::isoDay(last).to);
}

void ReportParameters::write(const QSqlDatabase &db,
                             const QList<std::pair<QString, QVariant>> &columns)
{
    // Creates the single row, with abone_no '-1', when the table is empty, so the UPDATE below
    // finds a row. This happens even when no columns are given.
    if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM rapor")).toInt() == 0)
        Sql::exec(db, QStringLiteral("INSERT INTO rapor (abone_no) VALUES ('-1')"));
    if (columns.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    // Column names are spliced into the text and the values are bound in the same order. The
    // UPDATE has no WHERE, so it sets every row of `rapor`.
    for (const auto &[column, value] : columns) {
        sets << column + QStringLiteral(" = ?");
        values << value;
    }
    Sql::exec(db, QStringLiteral("UPDATE rapor SET ") + sets.join(QStringLiteral(", ")), values);
}

QString sqlLiteral(const QSqlDatabase &db, const QString &text)
{
    // Any character below 0x20, or DEL, answers an empty string. In the Group report that turns
    // into the condition 1 = 0.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    // Every server session the program opens reads a backslash as a letter
    // (NO_BACKSLASH_ESCAPES, Database::prepareServerSession), as SQLite does: only the quote
    // is doubled.
    Q_UNUSED(db);
    // Example: a'b becomes 'a''b'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// ---- the report program ----------------------------------------------------------------

void SubscriberReports::rebuildSupplierCari(int aboneNo)
{
    // Emptied first, so `cari` holds only this supplier's statement. A negative number leaves it
    // empty.
    Sql::exec(m_db, QStringLiteral("DELETE FROM cari"));
    if (aboneNo < 0)
        return;
    // What was paid to him out of the cash book.
    QSqlQuery paid = Sql::exec(m_db,
                               QStringLiteral("SELECT abone_no, gider, tarih FROM gelir_gider "
                                              "WHERE abone_no = ? ORDER BY sira_no"),
                               {aboneNo});
    // The payment rows are read into memory, and `paid` is finished before any INSERT runs on the
    // same connection.
    QList<QVariantList> rows;
    while (paid.next())
        rows << QVariantList{paid.value(0), Money::fromVariant(paid.value(1)).toVariant(),
                             QStringLiteral("Borç Ödeme"), paid.value(2)};
    // Each payment becomes a credit (alacak) row, and the amount is passed through Money.
    paid.finish();
    for (const QVariantList &r : rows)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO cari (abone_no, alacak, aciklama, tarih) "
                                 "VALUES (?, ?, ?, ?)"),
                  r);

    // What he delivered: "10 X 12 Kg Tüp  FaNo:123  İrNo:45".
    rows.clear();
    QSqlQuery received =
        Sql::exec(m_db,
                  QStringLiteral("SELECT abone_no, sayi, urun_adi, fatura_no, irsaliye_no, tutar, "
                                 "irsaliye_tarihi FROM dolum WHERE abone_no = ? ORDER BY id"),
                  {aboneNo});
    while (received.next()) {
        // An empty invoice or note number leaves its part out. For example, a receipt with only an
        // invoice number gives "10 X 12 Kg Tüp  FaNo:123".
        QString text = Money::fromVariant(received.value(1)).toPlain() + QStringLiteral(" X ") +
                       received.value(2).toString();
        const QString invoice = received.value(3).toString();
        const QString note = received.value(4).toString();
        if (!invoice.isEmpty())
            text += QStringLiteral("  FaNo:") + invoice;
        if (!note.isEmpty())
            text += QStringLiteral("  İrNo:") + note;
        // Receipts become debit (borc) rows, with `tutar` as the amount and the note's date as
        // tarih.
        rows << QVariantList{received.value(0), Money::fromVariant(received.value(5)).toVariant(),
                             text, received.value(6)};
    }
    // As with the payments, the read is finished before the inserts.
    received.finish();
    for (const QVariantList &r : rows)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO cari (abone_no, borc, aciklama, tarih) "
                                 "VALUES (?, ?, ?, ?)"),
                  r);
}

QString SubscriberReports::supplierStatement(const QString &aboneNo, bool detailed)
{
    bool ok = false;
    // The trimmed text must be a whole number: " 42 " gives 42, while "42a" or an empty box fails
    // and yields -1 below. `rapor` still gets the text as typed.
    const int no = aboneNo.trimmed().toInt(&ok);
    // The parameter write and the rebuild of `cari` share one transaction, committed only after
    // both have run.
    Transaction t(m_db);
    ReportParameters::write(m_db, {{QStringLiteral("abone_no"), aboneNo},
                                   {QStringLiteral("detay"),
                                    detailed ? QStringLiteral("True") : QStringLiteral("False")}});
    // A number box that holds no number names no supplier: the statement is empty.
    rebuildSupplierCari(ok ? no : -1);
    t.commit();
    return QStringLiteral("cari_aylik");
}

QString SubscriberReports::allFirms()
{
    // A firm is a subscriber number; cash rows and receipts without one belong to nobody.
    static const QString Firm =
        QStringLiteral("abone_no IS NOT NULL AND CAST(abone_no AS CHAR) NOT IN ('', '0')");
    Transaction t(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM cari"));
    QList<QVariantList> rows;
    {
        // Grouping by abone_no and cins gives a firm one credit row per distinct `cins` value,
        // each the sum of its `gider`. The block ends the query before the inserts run.
        QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT abone_no, SUM(gider) FROM gelir_gider "
                                                     "WHERE ") +
                                          Firm +
                                          QStringLiteral(" GROUP BY abone_no, cins "
                                                         "ORDER BY abone_no, cins"));
        while (q.next())
            rows << QVariantList{q.value(0), Money::fromVariant(q.value(1)).toVariant()};
    }
    for (const QVariantList &r : rows)
        Sql::exec(m_db, QStringLiteral("INSERT INTO cari (abone_no, alacak) VALUES (?, ?)"), r);
    rows.clear();
    {
        // Receipts are summed into one debit row per firm, over all of that firm's `tutar`.
        QSqlQuery q =
            Sql::exec(m_db, QStringLiteral("SELECT abone_no, SUM(tutar) FROM dolum "
                                           "WHERE ") +
                                Firm + QStringLiteral(" GROUP BY abone_no ORDER BY abone_no"));
        while (q.next())
            rows << QVariantList{q.value(0), Money::fromVariant(q.value(1)).toVariant()};
    }
    for (const QVariantList &r : rows)
        Sql::exec(m_db, QStringLiteral("INSERT INTO cari (abone_no, borc) VALUES (?, ?)"), r);
    t.commit();
    return QStringLiteral("tum_firmalar");
}

QString SubscriberReports::customerStatement(const QString &aboneNo, const ReportPeriod &period)
{
    // Only parameters are written here; `cari` is left as it is.
    Transaction t(m_db);
    ReportParameters::write(m_db,
                            {{QStringLiteral("abone_no"), aboneNo},
                             {QStringLiteral("basla_tarih"), startText(period)},
                             {QStringLiteral("bitis_tarih"), DateText::shortDate(period.last)}});
    t.commit();
    // The report name depends only on `dated`; the parameters above are written in both cases.
    return period.dated ? QStringLiteral("abone_no_tarihli") : QStringLiteral("abone_no");
}

QString SubscriberReports::carboysTaken(const ReportPeriod &period)
{
    // The dealer name comes from the admin row with the lowest id, before the transaction opens.
    // What Obscure::dealerShow makes of it is what goes into `mahalle`.
    const QString dealer = Obscure::dealerShow(
        Sql::scalar(m_db, QStringLiteral("SELECT bayi_adi FROM admin ORDER BY id LIMIT 1"))
            .toString());
    Transaction t(m_db);
    ReportParameters::write(m_db,
                            {{QStringLiteral("basla_tarih"), startText(period)},
                             {QStringLiteral("bitis_tarih"), DateText::shortDate(period.last)},
                             {QStringLiteral("aktif"), QStringLiteral("1")},
                             {QStringLiteral("mahalle"), dealer}});
    t.commit();
    return QStringLiteral("alinan_damacana");
}

QString SubscriberReports::debtorsReport(DebtOrder order)
{
    // Only Ascending picks son_bakiye; None and Descending both pick son_bakiye2.
    return order == DebtOrder::Ascending ? QStringLiteral("son_bakiye")
                                         : QStringLiteral("son_bakiye2");
}

const QStringList &SubscriberReports::sortCaptions()
{
    static const QStringList c = {
        QStringLiteral("Mahalle'ye göre"),  QStringLiteral("Ad'a göre"),
        QStringLiteral("Abone No'ya göre"), QStringLiteral("Site'ye göre"),
        QStringLiteral("Firma'ya göre"),    QStringLiteral("Özel Kod'a göre")};
    return c;
}

QString SubscriberReports::sortKey(const QString &sortCaption)
{
    // Parallel to sortCaptions, index for index. For example, "Site'ye göre" is at 3 and gives
    // "site". A caption must match exactly, or the answer is empty.
    static const QStringList keys = {QStringLiteral("mahalle"),  QStringLiteral("ad"),
                                     QStringLiteral("abone_no"), QStringLiteral("site"),
                                     QStringLiteral("firma"),    QStringLiteral("kod")};
    const int at = int(sortCaptions().indexOf(sortCaption));
    return at < 0 ? QString() : keys[at];
}

QString SubscriberReports::allSubscribers(const QString &sortCaption)
{
    const QString key = sortKey(sortCaption);
    // An unknown caption opens no transaction and writes nothing.
    if (key.isEmpty())
        return {};
    Transaction t(m_db);
    ReportParameters::write(
        m_db, {{QStringLiteral("sirala"), key}, {QStringLiteral("aktif"), QStringLiteral("1")}});
    t.commit();
    return QStringLiteral("aboneler");
}

QList<int> SubscriberReports::numbersOf(const SubscriberRegister::Query &list) const
{
    QList<int> out;
    // An empty query runs nothing and answers an empty list.
    if (list.sql.isEmpty())
        return out;
    QSqlQuery q = Sql::exec(m_db, list.sql, list.binds);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

QString SubscriberReports::activity(const QList<int> &subscribers, Activity source,
                                    const QDate &first, const QDate &last)
{
    // Who was active in the period, in one pass over the period's rows.
    QSet<int> active;
    // A line counts when its verildi holds the stored Delivered state and its tarih lies from the
    // start of `first` to before the bound after `last`.
    if (source == Activity::Sales) {
        QSqlQuery q = Sql::exec(m_db,
                                QStringLiteral("SELECT DISTINCT abone_no FROM satislar "
                                               "WHERE verildi = ? AND tarih >= ? AND tarih < ?"),
                                {OrderStates::toStored(OrderState::Delivered),
                                 DateText::isoDate(first), DateText::isoDay(last).to});
        while (q.next())
            active.insert(q.value(0).toInt());
    } else if (source == Activity::Calls) {
        // `zaman` is "dd.MM.yyyy": compared as a date, year first.
        QSqlQuery q = Sql::exec(
            m_db,
            QStringLiteral("SELECT DISTINCT abone_no FROM arayanlar WHERE length(zaman) = 10 AND "
                           "substr(zaman, 7, 4) || substr(zaman, 4, 2) || substr(zaman, 1, 2) "
                           "BETWEEN ? AND ?"),
            {first.toString(QStringLiteral("yyyyMMdd")),
             last.toString(QStringLiteral("yyyyMMdd"))});
        while (q.next()) {
            bool ok = false;
            // abone_no is read as text; a value that is not a number is skipped.
            const int no = q.value(0).toString().toInt(&ok);
            if (ok)
                active.insert(no);
        }
    }

    // With no source, `keys` stays empty and the selection gets no rows. Otherwise the list's
    // order is kept and each number is looked up in `active`.
    QList<qint64> keys;
    if (source != Activity::None)
        for (int no : subscribers)
            keys << no;
    ReportSelection::fill(m_db, keys, [&active](qint64 no) { return active.contains(int(no)); });
    return QStringLiteral("aboneler_suz1");
}

// ---- the report viewer -----------------------------------------------------------------

const QStringList &SubscriberReports::criterionCaptions()
{
    static const QStringList c = {
        QStringLiteral("Mahalle"),       QStringLiteral("Grup"),
        QStringLiteral("Ödeme Yeri"),    QStringLiteral("Kayıt Tarihine Göre"),
        QStringLiteral("Aktif Olanlar"), QStringLiteral("Silinenler")};
    return c;
}

ViewerReport SubscriberReports::subscribers(Criterion criterion, const ReportPeriod &period,
                                            const QString &group) const
{
    const QString title = QStringLiteral("Abone Raporu");
    // The same condition on a.tarih, the registration day, serves every criterion, so here the
    // period picks subscribers, not sales.
    const QString registered = period.isoCondition(QStringLiteral("a.tarih"));
    switch (criterion) {
    case Criterion::None:
        return {};
    case Criterion::Neighbourhood:
        // One row per subscriber: the sums of what was delivered to him.
        return {title,
                select(QStringLiteral("a.adi AS adi, a.soyadi AS soyadi, a.mahalle AS mahalle, "
                                      "a.abone_no AS abone_no, t.alinan AS alinan, "
                                      "t.kdv_tutar AS kdv_tutar, t.kalan AS kalan"),
                       QStringLiteral("abone a JOIN (") + perSubscriber({}) +
                           QStringLiteral(") t ON t.abone_no = a.abone_no"),
                       {registered},
                       TurkishCollation::orderBy(QStringLiteral("a.mahalle"), m_db) +
                           QStringLiteral(", a.abone_no")),
                QStringLiteral("mahalle_abone.rpt")};
    case Criterion::Group: {
        QString groupCondition;
        if (!group.isEmpty()) {
            // The chosen name as it is: no wildcards of its own, case as LIKE compares.
            QString pattern = group;
            pattern.replace(QLatin1Char('!'), QStringLiteral("!!"))
                .replace(QLatin1Char('%'), QStringLiteral("!%"))
                .replace(QLatin1Char('_'), QStringLiteral("!_"));
            const QString literal = sqlLiteral(m_db, pattern);
            // The server compares texts exactly; LIKE there is told to leave case aside.
            const QString grup = Sql::dialectOf(m_db) == Sql::Dialect::SQLite
                                     ? QStringLiteral("a.grup")
                                     : QStringLiteral("a.grup COLLATE utf8mb4_turkish_ci");
            // An empty literal comes from a control character and gives 1 = 0: no rows instead of
            // every group.
            groupCondition = literal.isEmpty()
                                 ? QStringLiteral("1 = 0")
                                 : QStringLiteral("%1 LIKE %2 ESCAPE '!'").arg(grup, literal);
        }
        return {title,
                select(QStringLiteral("a.adi AS adi, a.soyadi AS soyadi, "
                                      "a.sonbakiye AS sonbakiye, a.grup AS grup"),
                       QStringLiteral("abone a"), {registered, groupCondition},
                       TurkishCollation::orderBy(QStringLiteral("a.grup"), m_db)),
                QStringLiteral("grup_abone.rpt")};
    }
    // The subquery and the EXISTS use the same product condition. Orders on the same day are told
    // apart by satis_no, the highest taken as latest.
    case Criterion::PaymentPlace:
        // One row per subscriber who ordered, with the state of his latest order.
        return {
            title,
            select(QStringLiteral("a.adi AS adi, a.soyadi AS soyadi, "
                                  "a.sonbakiye AS sonbakiye, a.hesap_adi AS hesap_adi, "
                                  "a.abone_no AS abone_no, "
                                  "(SELECT o.verildi FROM satislar o WHERE o.abone_no = "
                                  "a.abone_no AND ") +
                       SaleLines::ofProduct(QStringLiteral("o")) +
                       QStringLiteral(" ORDER BY o.tarih DESC, o.satis_no DESC LIMIT 1) "
                                      "AS verildi"),
                   QStringLiteral("abone a"),
                   {registered, QStringLiteral("EXISTS (SELECT 1 FROM satislar o WHERE "
                                               "o.abone_no = a.abone_no AND ") +
                                    SaleLines::ofProduct(QStringLiteral("o")) + QLatin1Char(')')},
                   TurkishCollation::orderBy(QStringLiteral("a.hesap_adi"), m_db) +
                       QStringLiteral(", a.abone_no")),
            QStringLiteral("odeme_abone.rpt")};
    case Criterion::Registered:
        // Only active subscribers registered in the period are listed, with balance and
        // registration day.
        return {title,
                select(QStringLiteral("a.abone_no AS abone_no, ") + addressColumns(true),
                       QStringLiteral("abone a"), {registered, QStringLiteral("a.aktif = '1'")}),
                QStringLiteral("abone_tarih.rpt")};
    case Criterion::Active:
    case Criterion::Deleted: {
        const bool active = criterion == Criterion::Active;
        // The deleted list is that of the record window: the pseudo-subscriber 0 of the
        // unregistered callers is no deleted subscriber.
        const QString state = active ? QStringLiteral("a.aktif = '1'")
                                     : QStringLiteral("a.aktif = '0' AND a.abone_no <> 0");
        return {title,
                select(QStringLiteral("a.abone_no AS abone_no, ") + addressColumns(false),
                       QStringLiteral("abone a"), {registered, state},
                       QStringLiteral("a.abone_no")),
                active ? QStringLiteral("aktif_abone.rpt") : QStringLiteral("pasif_abone.rpt")};
    }
    }
    // Reached only for a value outside the enum, which gives an empty report.
    return {};
}

// The period limits the summed sales. A subscriber with no delivered line in it is left out, and
// equal totals are ordered by number.
ViewerReport SubscriberReports::topEarners(const ReportPeriod &period) const
{
    // One row per active subscriber, the one who brought most first.
    return {QStringLiteral("En Çok Kazandıran Aboneler"),
            select(QStringLiteral("a.abone_no AS abone_no, a.adi AS adi, a.soyadi AS soyadi, "
                                  "a.aktif AS aktif, t.miktar AS miktar, "
                                  "t.kdv_tutar AS kdv_tutar"),
                   QStringLiteral("abone a JOIN (") +
                       perSubscriber(period.isoCondition(QStringLiteral("s.tarih"))) +
                       QStringLiteral(") t ON t.abone_no = a.abone_no"),
                   {QStringLiteral("a.aktif = '1'")},
                   QStringLiteral("t.kdv_tutar DESC, a.abone_no")),
            QStringLiteral("encok_kazandiran.rpt")};
}

// abone_no is selected twice, the second time under the name abone_abone_no, since the report file
// reads both names.
ViewerReport SubscriberReports::orderedSubscribers(const ReportPeriod &period) const
{
    // One row per subscriber, with the day of his latest delivery in the period.
    return {QStringLiteral("Sipariş Almış Aboneler"),
            select(QStringLiteral("a.abone_no AS abone_no, t.tarih AS tarih, "
                                  "a.abone_no AS abone_abone_no, ") +
                       addressColumns(false),
                   QStringLiteral("abone a JOIN (") +
                       perSubscriber(period.isoCondition(QStringLiteral("s.tarih"))) +
                       QStringLiteral(") t ON t.abone_no = a.abone_no"),
                   {QStringLiteral("a.aktif = '1'")}, QStringLiteral("a.abone_no")),
            QStringLiteral("satis_abone.rpt")};
}

} // namespace zozir
