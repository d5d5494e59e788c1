/*
 * Lists, searches, totals, saves and removes the cash book's `gelir_gider` rows, and fills the
 * lists the entry form chooses from. A search becomes a Selection, a WHERE text with its bound
 * values, and sorted() adds a checked order column; rows(), totals() and writeReport() all take
 * that same Selection, so a page, its sums and the report cover the same rows. save() and remove()
 * re-read the row inside a transaction and turn away rows that are gone or that carry the
 * daily-sales text, which refreshDailyRows() rewrites from `satislar`. remove() takes both legs of
 * a transfer through their shared `virmanno`.
 */
#include "CashBook.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Lookups.h"
#include "data/OrderState.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QDebug>
#include <QSqlQuery>

#include <algorithm>

namespace zozir {

namespace {

// entryOf() reads the columns by position in this order, so a change here must be matched there.
const QString EntryColumns = QStringLiteral(
    "sira_no, tarih, islem_tarihi, hesap_adi, ana_kategori, kategori, gelir, gider, cins, "
    "odeme_sekli, aciklama, abone_no, firma_adi, virmanno");

// The unit taken when an account or a row has none.
const QString Tl = QStringLiteral("TL");

// A LIKE pattern from typed text: its own %, _ and the escape letter are letters.
QString escaped(const QString &text)
{
    // '!' is doubled first, so the marks added for % and _ are not escaped again. Example: "5%_a!"
    // becomes "5!%!_a!!".
    QString e = text;
    e.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return e;
}

// A name box of the search bar: "starts with", or one of the choice list for SpecialChoice.
void nameCondition(QStringList &where, QVariantList &binds, const QString &column,
                   const QString &text, const QStringList &choices)
{
    // Empty text adds no condition. SpecialChoice with an empty list adds 1 = 0, so the search
    // finds nothing rather than everything; with choices it adds one bound mark per choice. Any
    // other text becomes an escaped prefix pattern.
    if (text.isEmpty())
        return;
    if (text == CashBook::SpecialChoice) {
        if (choices.isEmpty()) {
            where << QStringLiteral("1 = 0");
            return;
        }
        QStringList marks;
        for (const QString &c : choices) {
            marks << QStringLiteral("?");
            binds << c;
        }
        where << QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
        return;
    }
    where << QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(column);
    binds << escaped(text) + QLatin1Char('%');
}

CashBook::Selection selection(const QStringList &where, const QVariantList &binds)
{
    CashBook::Selection s;
    // With no conditions `where` stays empty and the whole table is selected.
    if (!where.isEmpty())
        s.where = QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    s.binds = binds;
    return s;
}

bool listed(const QString &column)
{
    // The order column is pasted into SQL text, so only the grid's columns and sira_no are
    // accepted; sorted() ignores any other name.
    for (const CashBook::Column &c : CashBook::columns())
        if (c.name == column)
            return true;
    return column == QStringLiteral("sira_no");
}

// `prefix` qualifies the columns ("g." in the outer query of a page).
QString orderOf(const CashBook::Selection &s, const QSqlDatabase &db, const QString &prefix = {})
{
    // Sorting by sira_no needs no tie-breaker. Any other column goes through TurkishCollation and
    // then sira_no DESC, so the inner page query and the outer re-sort place ties alike.
    const QString dir = s.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString key = prefix + QStringLiteral("sira_no");
    if (s.orderColumn == QStringLiteral("sira_no"))
        return QStringLiteral(" ORDER BY ") + key + dir;
    // Ties keep the book's own order, newest first.
    return QStringLiteral(" ORDER BY ") +
           TurkishCollation::orderByColumn(QStringLiteral("gelir_gider"), s.orderColumn,
                                           prefix + s.orderColumn, Sql::dialectOf(db)) +
           dir + QStringLiteral(", ") + key + QStringLiteral(" DESC");
}

CashBook::Entry entryOf(const QSqlQuery &q)
{
    CashBook::Entry e;
    e.siraNo = q.value(0).toLongLong();
    e.tarih = DateText::dateOf(q.value(1));
    e.islemTarihi = DateText::dateOf(q.value(2));
    e.hesapAdi = q.value(3).toString();
    e.anaKategori = q.value(4).toString();
    e.kategori = q.value(5).toString();
    e.gelir = Money::fromVariant(q.value(6));
    e.gider = Money::fromVariant(q.value(7));
    e.cins = q.value(8).toString();
    e.odemeSekli = q.value(9).toString();
    e.aciklama = q.value(10).toString();
    // A null abone_no reads as 0, the value save() treats as no subscriber.
    e.aboneNo = q.value(11).toInt();
    e.firmaAdi = q.value(12).toString();
    e.virmanno = q.value(13).toString();
    return e;
}

} // namespace

bool CashBook::Entry::isDailySales() const
{
    // This text match is the only mark of a daily-sales row; save() and remove() refuse such rows.
    return aciklama == DataRoutines::DailySalesText;
}

const QList<CashBook::Column> &CashBook::columns()
{
    // Grid order; cins appears twice, once after gelir and once after gider, as the unit of each
    // amount.
    static const QList<Column> c = {
        {QStringLiteral("tarih"), QStringLiteral("Tarih")},
        {QStringLiteral("hesap_adi"), QStringLiteral("Hesap Adı")},
        {QStringLiteral("ana_kategori"), QStringLiteral("Ana Kategori")},
        {QStringLiteral("kategori"), QStringLiteral("Kategori")},
        {QStringLiteral("gelir"), QStringLiteral("Gelir")},
        {QStringLiteral("cins"), QStringLiteral("Birim")},
        {QStringLiteral("gider"), QStringLiteral("Gider")},
        {QStringLiteral("cins"), QStringLiteral("Birim")},
        {QStringLiteral("aciklama"), QStringLiteral("Açıklama")},
        {QStringLiteral("islem_tarihi"), QStringLiteral("İşlem Tarihi")},
        {QStringLiteral("firma_adi"), QStringLiteral("Firma Adı")},
    };
    return c;
}

CashBook::Selection CashBook::day(const QDate &d)
{
    // isoDay gives a half-open range from the day's start to the next day's, so date and date-time
    // values of that day both match.
    const auto r = DateText::isoDay(d);
    return selection({QStringLiteral("tarih >= ? AND tarih < ?")}, {r.from, r.to});
}

CashBook::Selection CashBook::entryDay(const QDate &d)
{
    const auto r = DateText::isoDay(d);
    return selection({QStringLiteral("islem_tarihi >= ? AND islem_tarihi < ?")}, {r.from, r.to});
}

CashBook::Selection CashBook::search(const Criteria &c) const
{
    QStringList where;
    QVariantList binds;
    // A typed account is matched here against the booked names by a case-insensitive prefix and
    // then passed on as a choice list, so no match gives 1 = 0.
    if (!c.account.isEmpty() && c.account != SpecialChoice) {
        QStringList names;
        for (const QString &name : bookedAccounts())
            if (name.startsWith(c.account, Qt::CaseInsensitive))
                names << name;
        nameCondition(where, binds, QStringLiteral("hesap_adi"), SpecialChoice, names);
    } else {
        nameCondition(where, binds, QStringLiteral("hesap_adi"), c.account, c.accountChoices);
    }
    nameCondition(where, binds, QStringLiteral("kategori"), c.subCategory, c.subChoices);
    nameCondition(where, binds, QStringLiteral("ana_kategori"), c.mainCategory, c.mainChoices);
    if (!c.firm.isEmpty()) {
        where << QStringLiteral("firma_adi LIKE ? ESCAPE '!'");
        binds << escaped(c.firm) + QLatin1Char('%');
    }
    // The description may match anywhere in the text, while the firm matches only at its start.
    if (!c.description.isEmpty()) {
        where << QStringLiteral("aciklama LIKE ? ESCAPE '!'");
        binds << QLatin1Char('%') + escaped(c.description) + QLatin1Char('%');
    }
    if (c.byDate) {
        // Both days whole, whether the column holds a date or a date-time.
        where << QStringLiteral("tarih >= ? AND tarih < ?");
        binds << DateText::isoDay(c.from).from << DateText::isoDay(c.to).to;
    }
    if (c.hideTransfers) {
        where << QStringLiteral("COALESCE(kategori, '') <> ?");
        binds << TransferCategory;
    }
    return selection(where, binds);
}

CashBook::Selection CashBook::sorted(Selection s, const QString &column, bool descending)
{
    // An unknown column leaves the Selection as it was, its earlier order included.
    if (!listed(column))
        return s;
    s.orderColumn = column;
    s.descending = descending;
    return s;
}

QList<CashBook::Entry> CashBook::rows(const Selection &s, int offset, int limit) const
{
    // The page's keys first, from an index alone when the condition and the order allow it
    // (a search of 50 000 rows sorts keys, not rows); then the page's rows by their keys.
    QString columns = EntryColumns;
    // Qualifies each column for the outer query: every ", " becomes ", g." and the first name gets
    // "g." in front.
    columns.replace(QStringLiteral(", "), QStringLiteral(", g.")).prepend(QStringLiteral("g."));
    QVariantList binds = s.binds;
    // limit and offset bind after the condition's values, matching their marks at the end of the
    // inner query.
    binds << limit << offset;
    // The outer ORDER BY is needed because the join does not promise the inner query's order.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT ") + columns +
                                QStringLiteral(" FROM (SELECT sira_no FROM gelir_gider ") +
                                s.where + orderOf(s, m_db) +
                                QStringLiteral(" LIMIT ? OFFSET ?) k JOIN gelir_gider g ON "
                                               "g.sira_no = k.sira_no") +
                                orderOf(s, m_db, QStringLiteral("g.")),
                            binds);
    QList<Entry> out;
    while (q.next())
        out << entryOf(q);
    return out;
}

CashBook::Entry CashBook::entry(qint64 siraNo) const
{
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT ") + EntryColumns +
                                QStringLiteral(" FROM gelir_gider WHERE sira_no = ?"),
                            {siraNo});
    // A missing row gives an Entry with siraNo 0, which save() and remove() read as gone.
    return q.next() ? entryOf(q) : Entry{};
}

CashBook::Totals CashBook::totals(const Selection &s) const
{
    // Never euros added to liras: one sum per currency.
    QSqlQuery q = Sql::exec(
        m_db,
        QStringLiteral("SELECT COALESCE(NULLIF(cins, ''), 'TL'), COUNT(*), "
                       "COALESCE(SUM(gelir), 0), COALESCE(SUM(gider), 0) FROM gelir_gider ") +
            s.where + QStringLiteral(" GROUP BY 1"),
        s.binds);
    Totals t;
    // TL always comes first, with zero sums when no TL row matched; the other units follow it.
    t.currencies << CurrencyTotals{Tl, {}, {}};
    QList<CurrencyTotals> others;
    while (q.next()) {
        const QString cins = q.value(0).toString();
        // `rows` counts the matching rows of every unit together.
        t.rows += q.value(1).toInt();
        const CurrencyTotals c{cins, Money::fromVariant(q.value(2)),
                               Money::fromVariant(q.value(3))};
        if (cins == Tl)
            t.currencies[0] = c;
        else
            others << c;
    }
    static const QStringList known = {QStringLiteral("EUR"), QStringLiteral("USD")};
    // Rank is EUR 0, USD 1 and 2 for any other unit, which then sorts by its text: USD, then a
    // unit "AUD", gives EUR, USD, AUD.
    std::sort(others.begin(), others.end(), [](const CurrencyTotals &a, const CurrencyTotals &b) {
        const auto rank = [](const QString &c) {
            const int i = known.indexOf(c);
            return i < 0 ? known.size() : i;
        };
        return std::pair(rank(a.currency), a.currency) < std::pair(rank(b.currency), b.currency);
    });
    t.currencies << others;
    return t;
}

QString CashBook::message(Check check)
{
    switch (check) {
    case Check::Saved:
        return {};
    case Check::NoPaymentType:
        return QStringLiteral("Lütfen ödeme şekli seçiniz");
    case Check::NoAccount:
        return QStringLiteral("Lütfen hesap seçiniz");
    case Check::NoCategory:
        return QStringLiteral("Lütfen kategori seçiniz");
    case Check::NoAmount:
        return QStringLiteral("Lütfen tutar giriniz");
    case Check::BadAmount:
        return QStringLiteral("Tutar geçerli bir sayı değil. Örnek: 1.234,50");
    case Check::Protected:
        return QStringLiteral("Günlük satış toplamı değiştirilemez.");
    case Check::Gone:
        return QStringLiteral("Kayıt bulunamadı; başka bir yerden silinmiş olabilir.");
    }
    return {};
}

CashBook::Check CashBook::save(const Draft &d, qint64 *siraNo) const
{
    // The fields are checked on trimmed text, each in turn, before any database work.
    if (d.odemeSekli.trimmed().isEmpty())
        return Check::NoPaymentType;
    if (d.hesapAdi.trimmed().isEmpty())
        return Check::NoAccount;
    if (d.kategori.trimmed().isEmpty())
        return Check::NoCategory;
    if (d.amount.trimmed().isEmpty())
        return Check::NoAmount;
    bool ok = false;
    const Money amount = Money::parse(d.amount.trimmed(), &ok);
    if (!ok)
        return Check::BadAmount;

    Transaction tx(m_db);
    // An edit re-reads its row inside the transaction; Gone and Protected return before the
    // commit.
    if (d.siraNo != 0) {
        const Entry before = entry(d.siraNo);
        if (before.siraNo == 0)
            return Check::Gone;
        if (before.isDailySales())
            return Check::Protected;
    }
    // On an edit the unused amount column is set to 0; a new row leaves it null.
    const QVariant none = d.siraNo != 0 ? QVariant(0) : QVariant();
    const QVariantList values = {
        DateText::isoDate(d.tarih),
        DateText::isoDate(Clock::today()),
        d.hesapAdi,
        d.anaKategori.isEmpty() ? QVariant() : QVariant(d.anaKategori),
        d.kategori,
        d.income ? amount.toVariant() : none,
        d.income ? none : amount.toVariant(),
        currencyOf(d.hesapAdi),
        d.odemeSekli,
        d.aciklama,
        d.aboneNo > 0 ? QVariant(d.aboneNo) : QVariant(),
        d.aboneNo > 0 ? QVariant(d.firmaAdi) : QVariant(),
    };
    qint64 id = d.siraNo;
    if (d.siraNo == 0) {
        QSqlQuery q = Sql::exec(
            m_db,
            QStringLiteral("INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, ana_kategori, "
                           "kategori, gelir, gider, cins, odeme_sekli, aciklama, abone_no, "
                           "firma_adi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        // The new row's key comes from lastInsertId() and is passed back through `siraNo`.
        id = q.lastInsertId().toLongLong();
    } else {
        QVariantList binds = values;
        binds << d.siraNo;
        Sql::exec(
            m_db,
            QStringLiteral("UPDATE gelir_gider SET tarih = ?, islem_tarihi = ?, "
                           "hesap_adi = ?, ana_kategori = ?, kategori = ?, gelir = ?, "
                           "gider = ?, cins = ?, odeme_sekli = ?, aciklama = ?, abone_no = ?, "
                           "firma_adi = ? WHERE sira_no = ?"),
            binds);
    }
    tx.commit();
    if (siraNo)
        *siraNo = id;
    return Check::Saved;
}

CashBook::Removal CashBook::remove(qint64 siraNo) const
{
    Transaction tx(m_db);
    const Entry e = entry(siraNo);
    if (e.siraNo == 0)
        return Removal::Gone;
    if (e.isDailySales())
        return Removal::Protected;
    // A transfer leg deletes every row carrying its virmanno, the other leg too; any other row
    // deletes only itself.
    if (!e.virmanno.isEmpty())
        Sql::exec(m_db, QStringLiteral("DELETE FROM gelir_gider WHERE virmanno = ?"), {e.virmanno});
    else
        Sql::exec(m_db, QStringLiteral("DELETE FROM gelir_gider WHERE sira_no = ?"), {siraNo});
    tx.commit();
    return Removal::Removed;
}

QString CashBook::refreshDailyRows(const QDate &today)
{
    // For each payment place, the day's daily-sales rows are locked, the day's delivered `alinan`
    // of `satislar` for that place is summed, and the sum is written as their gelir. A DbError is
    // logged every time but answered once: RefreshFailed on the first failure, empty text on
    // repeats until a success clears the flag.
    try {
        const auto r = DateText::isoDay(today);
        const QStringList places =
            Lookups(m_db).list(Lookups::List::PaymentPlaces, {Lookups::Order::ByName, true, true});
        Transaction tx(m_db);
        for (const QString &place : places) {
            // The day's row first, under lock: a delivery another seat is posting either
            // committed before (and is in the sum) or adds its amount after this write.
            QSqlQuery held = Sql::exec(
                m_db,
                QStringLiteral("SELECT sira_no FROM gelir_gider WHERE tarih >= ? AND tarih < ? AND "
                               "aciklama = ? AND hesap_adi = ?") +
                    Sql::forUpdate(m_db),
                {r.from, r.to, DataRoutines::DailySalesText, place});
            // The locked rows are only read through; their keys are not used, and the result is
            // released before the next statement.
            while (held.next()) {
            }
            held.finish();
            const Money sum = Money::fromVariant(Sql::scalar(
                m_db,
                QStringLiteral("SELECT COALESCE(SUM(alinan), 0) FROM satislar WHERE tarih >= ? AND "
                               "tarih < ? AND teslim_eden = ? AND verildi = ?"),
                {r.from, r.to, place, OrderStates::toStored(OrderState::Delivered)}));
            // Only existing daily-sales rows are updated; a place without one gets no row here.
            Sql::exec(m_db,
                      QStringLiteral("UPDATE gelir_gider SET gelir = ? WHERE tarih >= ? AND "
                                     "tarih < ? AND aciklama = ? AND hesap_adi = ?"),
                      {sum.toVariant(), r.from, r.to, DataRoutines::DailySalesText, place});
        }
        tx.commit();
        m_refreshReported = false;
        return {};
    } catch (const DbError &e) {
        qWarning().noquote() << "Günlük satış toplamları güncellenemedi:" << e.message();
        if (m_refreshReported)
            return {};
        m_refreshReported = true;
        return RefreshFailed;
    }
}

int CashBook::writeReport(const Selection &s) const
{
    // Includes tutar, which EntryColumns does not.
    static const QString columns = QStringLiteral(
        "sira_no, tarih, islem_tarihi, hesap_adi, ana_kategori, kategori, gelir, gider, tutar, "
        "cins, odeme_sekli, aciklama, abone_no, firma_adi, virmanno");
    Transaction tx(m_db);
    // The report table is emptied and refilled in one transaction; the answer is the count of rows
    // inserted.
    Sql::exec(m_db, QStringLiteral("DELETE FROM gelir_gider_rapor"));
    const int n = Sql::execCount(
        m_db,
        QStringLiteral("INSERT INTO gelir_gider_rapor (") + columns + QStringLiteral(") SELECT ") +
            columns + QStringLiteral(" FROM gelir_gider ") + s.where + orderOf(s, m_db),
        s.binds);
    tx.commit();
    return n;
}

QStringList CashBook::bookedAccounts() const
{
    // A walk along the account index: a few accounts among a million entries.
    QStringList names;
    // Each step asks for the smallest name above the last, so there is one query per distinct name
    // plus one; MIN over no rows gives NULL and ends the loop. Names come in the database's plain
    // text order.
    QVariant name = Sql::scalar(m_db, QStringLiteral("SELECT MIN(hesap_adi) FROM gelir_gider"));
    while (!name.isNull() && name.isValid()) {
        names << name.toString();
        name = Sql::scalar(
            m_db, QStringLiteral("SELECT MIN(hesap_adi) FROM gelir_gider WHERE hesap_adi > ?"),
            {name});
    }
    return names;
}

QStringList CashBook::accounts() const
{
    return Sql::texts(m_db, QStringLiteral("SELECT DISTINCT hesap_adi FROM hesaplar WHERE "
                                           "COALESCE(hesap_adi, '') <> '' ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("hesap_adi"), m_db));
}

QString CashBook::currencyOf(const QString &account) const
{
    const QString c =
        Sql::scalar(m_db, QStringLiteral("SELECT cins FROM hesaplar WHERE hesap_adi = ? LIMIT 1"),
                    {account})
            .toString()
            .trimmed();
    // An unknown account or a blank unit falls back to TL, unlike AccountTransfers::currencyOf,
    // which answers empty.
    return c.isEmpty() ? Tl : c;
}

QStringList CashBook::mainCategories() const
{
    return Sql::texts(m_db, QStringLiteral("SELECT kategori_adi FROM kategori_ana WHERE "
                                           "COALESCE(kategori_adi, '') <> '' ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("kategori_adi"), m_db));
}

QStringList CashBook::subCategories(const QString &mainCategory) const
{
    const QString order = QStringLiteral(" ORDER BY ") +
                          TurkishCollation::orderBy(QStringLiteral("kategori_adi"), m_db);
    // An empty or unknown main category gives 0, and then every sub-category is listed.
    const int main =
        mainCategory.isEmpty()
            ? 0
            : Sql::scalar(m_db,
                          QStringLiteral("SELECT sira_no FROM kategori_ana WHERE kategori_adi = ? "
                                         "LIMIT 1"),
                          {mainCategory})
                  .toInt();
    if (main == 0)
        return Sql::texts(m_db, QStringLiteral("SELECT kategori_adi FROM kategori WHERE "
                                               "COALESCE(kategori_adi, '') <> ''") +
                                    order);
    return Sql::texts(m_db,
                      QStringLiteral("SELECT kategori_adi FROM kategori WHERE ana_sira_no = ? AND "
                                     "COALESCE(kategori_adi, '') <> ''") +
                          order,
                      {main});
}

QStringList CashBook::paymentTypes() const
{
    // Payment kinds stay in their stored order, while refreshDailyRows() takes payment places by
    // name.
    return Lookups(m_db).list(Lookups::List::PaymentKinds, {Lookups::Order::AsStored, true, true});
}

} // namespace zozir
