/*
 * Fills a SnapshotModel with one day's calls and deletes calls from `arayanlar`. load() queries
 * the day's logged calls joined to subscriber addresses, adds the calls the database object still
 * holds as waiting for that day, and titles the columns. remove() and removeAll() delete rows,
 * refresh the shared list of today's calls and call reload(), which reuses `m_day`, so load() must
 * have run first. latestMatchedCall() and reportQuery() read the same table without touching the
 * model.
 */
#include "CallList.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

CallList::CallList(Database &dm) : m_dm(dm) {}

void CallList::load(const QDate &day)
{
    m_day = day;
    // The sale check compares `satislar.tarih` with the bounds from isoDay, while `zaman` is
    // matched as short date text; the three bound values follow the order of the three
    // placeholders.
    const auto range = DateText::isoDay(day);
    // A LEFT JOIN: a caller whose subscriber went away still shows with his call's name.
    QSqlQuery q = Sql::exec(
        m_dm.db(),
        QStringLiteral(
            "SELECT r.saat, r.tel, a.abone_no, r.adi, a.mahalle, a.cadde, a.sokak, a.site_adi, "
            "a.apartman, a.blok, a.no1, a.kat, a.abonelik, a.sonbakiye, r.kacinci, r.zaman, "
            "r.Kimlik, r.abone_no AS arayan_abone_no, "
            "CASE WHEN r.abone_no <> 0 AND EXISTS (SELECT 1 FROM satislar s "
            "  WHERE s.abone_no = r.abone_no AND s.tarih >= ? AND s.tarih < ?) "
            "THEN 1 ELSE 0 END AS satis_var "
            "FROM arayanlar r LEFT JOIN abone a ON a.abone_no = r.abone_no "
            "WHERE r.zaman = ? ORDER BY r.saat DESC, r.Kimlik DESC"),
        {range.from, range.to, DateText::shortDate(day)});
    m_model.load(q);
    // Calls kept while the database was busy show too, until they are written.
    QList<QVariantList> waiting;
    for (const QVariantList &w : m_dm.waitingCalls()) {
        // Index 3 of a waiting row is its short date text; rows of other days are skipped.
        if (w.value(3).toString() != DateText::shortDate(day))
            continue;
        const QSqlRecord a =
            Sql::row(m_dm.db(),
                     QStringLiteral("SELECT abone_no, mahalle, cadde, sokak, site_adi, apartman, "
                                    "blok, no1, kat, abonelik, sonbakiye FROM abone "
                                    "WHERE abone_no = ?"),
                     {w.value(5)});
        // Builds a row in the column order of the SELECT above: time, phone, subscriber number,
        // name, the ten address and balance columns, then ordinal, day, Kimlik, caller's
        // subscriber number and a `satis_var` of 0.
        QVariantList r = {w.value(4), w.value(2), a.value(0), w.value(1)};
        for (int c = 1; c <= 10; ++c)
            r << a.value(c);
        r << w.value(7) << w.value(3) << w.value(0) << w.value(5) << 0;
        waiting << r;
    }
    // Times are compared as text, which orders zero-padded "HH:mm" correctly and keeps the query's
    // latest-first order.
    m_model.insertSorted(waiting, [](const QVariantList &n, const QVariantList &r) {
        return n[0].toString() >= r[0].toString();
    });
    // Fifteen titles cover only the first fifteen columns; the day, Kimlik, caller number and
    // `satis_var` columns stay untitled.
    static const QStringList titles = {"Saat",  "Telefon", "No",   "Adı Soyadı", "Mahalle",
                                       "Cadde", "Sokak",   "Site", "Apartman",   "Blok",
                                       "No",    "Kat",     "D:",   "Bakiye",     "Arama Sayısı"};
    for (int i = 0; i < titles.size(); ++i)
        m_model.setHeaderData(i, Qt::Horizontal, titles[i]);
}

QString CallList::countText() const
{
    // The count is of model rows, so waiting calls shown for the day are included.
    return QStringLiteral(" Arayan Sayısı : ") + QString::number(m_model.rowCount()) +
           QStringLiteral(" kişi aradı.");
}

void CallList::remove(qint64 kimlik)
{
    Sql::exec(m_dm.db(), QStringLiteral("DELETE FROM arayanlar WHERE Kimlik = ?"), {kimlik});
    m_dm.refreshTodaysCalls();
    reload();
}

int CallList::removeAll(bool keepRecent)
{
    int removed = 0;
    if (!keepRecent) {
        // execCount answers the number of rows deleted, which is what removeAll returns.
        removed = Sql::execCount(m_dm.db(), QStringLiteral("DELETE FROM arayanlar"));
    } else {
        // zaman is "dd.MM.yyyy": compare its year and month with the month before this one.
        const QDate first = Clock::today().addMonths(-1);
        removed = Sql::execCount(m_dm.db(),
                                 QStringLiteral("DELETE FROM arayanlar WHERE "
                                                "substr(zaman, 7, 4) || substr(zaman, 4, 2) < ?"),
                                 {first.toString(QStringLiteral("yyyyMM"))});
    }
    m_dm.refreshTodaysCalls();
    reload();
    return removed;
}

QString CallList::reportQuery()
{
    // The inner JOIN leaves out calls with no subscriber row, and the day is rebuilt as year,
    // month, day from the "dd.MM.yyyy" text so each subscriber's calls sort by time.
    return QStringLiteral(
        "SELECT r.zaman, r.abone_no, a.abone_no AS abone_abone_no, a.adi, a.soyadi, a.mahalle, "
        "a.cadde, a.sokak, a.apartman, a.abonelik, a.kat, a.sonbakiye, a.site_adi, a.blok, "
        "a.aktif, a.telefon, a.cep_tel, a.no1 FROM arayanlar r "
        "JOIN abone a ON a.abone_no = r.abone_no WHERE a.aktif = '1' "
        "ORDER BY a.abone_no, substr(r.zaman, 7, 4), substr(r.zaman, 4, 2), substr(r.zaman, 1, 2), "
        "r.saat");
}

qint64 CallList::latestMatchedCall() const
{
    // MAX over no rows gives NULL, which toLongLong turns into 0.
    return Sql::scalar(m_dm.db(),
                       QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar WHERE abone_no <> 0"))
        .toLongLong();
}

} // namespace zozir
