/*
 * Reads products and receipt lines and writes the receipt work list, the `dolum` rows and the
 * stock column of `urunler`. Pending lines go into `urun_miktar` through addPending. `save` checks
 * the header and the stored counts, then books all pending lines through `book` and inserts them
 * into `dolum` in batches. `remove`, `takeBack` and `cancel` reverse or reapply a single line
 * through the same `book` call, so products and their empty containers always move together. Each
 * write that touches more than one row runs inside a Transaction and commits only after its last
 * statement.
 */
#include "StockReceipts.h"

#include "data/DateText.h"
#include "data/Limits.h"
#include "data/ReportSelection.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace zozir {

namespace {

// Dialog titles carried back in SaveResult.title. The page shows them, so they stay in Turkish.
const QString BosAlan = QStringLiteral("Boş Alan");
const QString Uyari = QStringLiteral("Uyarı");

// The column order here is the index order productOf reads. Both must change together.
const QString ProductColumns =
    QStringLiteral("SELECT urun_adi, barkod, birim, stok_durumu, alis_fiyati, kdv_orani "
                   "FROM urunler ");

StockReceipts::Product productOf(const QSqlQuery &q)
{
    StockReceipts::Product p;
    p.urunAdi = q.value(0).toString();
    p.barkod = q.value(1).toString();
    p.birim = q.value(2).toString();
    p.stok = qint64(std::llround(q.value(3).toDouble()));
    if (!q.value(4).isNull())
        p.alisFiyati = Money::fromVariant(q.value(4));
    p.kdv = int(std::lround(q.value(5).toDouble()));
    return p;
}

const QString LineColumns =
    QStringLiteral("SELECT id, tarih, urun_adi, sayi, bos, alis_fiyati, kdv, tutar, irsaliye_no, "
                   "irsaliye_tarihi, fatura_no, fatura_tarihi, abone_no, firma_adi FROM dolum ");

// Price, amount, entry date and supplier stay as raw variants, so a NULL read here is written back
// unchanged by insertLine.
StockReceipts::Line lineOf(const QSqlQuery &q)
{
    StockReceipts::Line l;
    l.id = q.value(0).toLongLong();
    l.tarih = q.value(1);
    l.urunAdi = q.value(2).toString();
    l.sayi = qint64(std::llround(q.value(3).toDouble()));
    l.bos = q.value(4).toLongLong();
    l.alisFiyati = q.value(5);
    l.kdv = q.value(6).toInt();
    l.tutar = q.value(7);
    l.irsaliyeNo = q.value(8).toString();
    l.irsaliyeTarihi = DateText::dateOf(q.value(9));
    l.faturaNo = q.value(10).toString();
    l.faturaTarihi = DateText::dateOf(q.value(11));
    l.aboneNo = q.value(12);
    l.firmaAdi = q.value(13).toString();
    return l;
}

// An invalid date becomes a NULL typed as a string, so an empty date box stores NULL in the
// column, not an empty text.
QVariant isoOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(DateText::isoDate(d)) : QVariant(QMetaType(QMetaType::QString));
}

// A stored quantity the stock can take: a whole number within what a dealer can type.
bool wholeInRange(double v)
{
    // NaN and infinities fail the isfinite test, and 2.5 fails the floor test. Only then is the
    // dealer's range consulted.
    return std::isfinite(v) && v == std::floor(v) && Limits::quantityInRange(v);
}

} // namespace

// Names that are NULL, empty or only spaces are never offered. Both the column and the typed text
// are folded the same way, and likePrefix escapes with '!' to match the ESCAPE clause.
QList<StockReceipts::Product> StockReceipts::products(const QString &prefix) const
{
    QString sql = ProductColumns + QStringLiteral("WHERE TRIM(COALESCE(urun_adi, '')) <> ''");
    QVariantList binds;
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '!'")
                   .arg(Schema::searchFoldExpression(QStringLiteral("urun_adi")));
        binds << Sql::likePrefix(TurkishText::searchFold(prefix));
    }
    sql +=
        QStringLiteral(" ORDER BY ") + TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db);
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    QList<Product> out;
    while (q.next())
        out << productOf(q);
    return out;
}

// An exact, case-sensitive match. If several rows share the name, the first row the database
// returns wins.
std::optional<StockReceipts::Product> StockReceipts::productByName(const QString &urunAdi) const
{
    if (urunAdi.isEmpty())
        return std::nullopt;
    QSqlQuery q = Sql::exec(m_db, ProductColumns + QStringLiteral("WHERE urun_adi = ?"), {urunAdi});
    if (!q.next())
        return std::nullopt;
    return productOf(q);
}

// ORDER BY id makes the oldest product win when two share a barcode.
std::optional<StockReceipts::Product> StockReceipts::productByBarcode(const QString &barkod) const
{
    if (barkod.isEmpty())
        return std::nullopt;
    QSqlQuery q =
        Sql::exec(m_db, ProductColumns + QStringLiteral("WHERE barkod = ? ORDER BY id"), {barkod});
    if (!q.next())
        return std::nullopt;
    return productOf(q);
}

// Unlike productOf, a line stored without a price keeps an empty alisFiyati here, and save uses
// that to skip it.
QList<StockReceipts::PendingLine> StockReceipts::pending() const
{
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("SELECT id, urun_adi, miktar, bos, alis_fiyati, kdv FROM urun_miktar "
                             "ORDER BY id DESC"));
    QList<PendingLine> out;
    while (q.next()) {
        PendingLine l;
        l.id = q.value(0).toLongLong();
        l.urunAdi = q.value(1).toString();
        l.miktar = qint64(std::llround(q.value(2).toDouble()));
        l.bos = q.value(3).toLongLong();
        if (!q.value(4).isNull())
            l.alisFiyati = Money::fromVariant(q.value(4));
        l.kdv = q.value(5).toInt();
        out << l;
    }
    return out;
}

// A line without a product or price is refused silently and `why` is left untouched. Only a count
// out of range fills it.
bool StockReceipts::addPending(const PendingLine &line, QString *why) const
{
    if (line.urunAdi.trimmed().isEmpty() || !line.alisFiyati)
        return false;
    if (!Limits::quantityInRange(double(line.miktar)) ||
        !Limits::quantityInRange(double(line.bos))) {
        if (why)
            *why = Limits::quantityMessage();
        return false;
    }
    // The work table has no automatic key: the next number is taken in the same statement,
    // one seat at a time (on the server two seats would otherwise read the same highest one).
    Transaction tx(m_db);
    // The write turn is taken inside the transaction, before MAX(id) is read. On an empty table
    // COALESCE yields 0, so the first line gets id 1.
    Sql::takeWriteTurn(m_db);
    Sql::exec(
        m_db,
        QStringLiteral("INSERT INTO urun_miktar (id, urun_adi, miktar, bos, alis_fiyati, kdv) "
                       "SELECT COALESCE(MAX(id), 0) + 1, ?, ?, ?, ?, ? FROM urun_miktar"),
        {line.urunAdi, double(line.miktar), line.bos, line.alisFiyati->toVariant(), line.kdv});
    tx.commit();
    return true;
}

// Runs without a transaction of its own, so inside save, takeBack or cancel it joins theirs.
void StockReceipts::removePending(qint64 id) const
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM urun_miktar WHERE id = ?"), {id});
}

void StockReceipts::clearPending() const
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM urun_miktar"));
}

// There are three outcomes. Blank text gives a string-typed NULL with ok true. A valid date gives
// its ISO text. Anything else gives an invalid QVariant with ok false.
QVariant StockReceipts::isoOf(const QString &shortDate, bool *ok)
{
    const QString t = shortDate.trimmed();
    *ok = true;
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    const QDate d = DateText::parseShortDate(t);
    *ok = d.isValid();
    return d.isValid() ? QVariant(DateText::isoDate(d)) : QVariant();
}

// For example, price 12.50, quantity 4 and VAT 20 gives 12.50 × 480 / 100 = 60.00.
Money StockReceipts::lineAmount(Money price, qint64 quantity, int kdv)
{
    // price × quantity is exact (a whole quantity); the VAT factor is the one rounding.
    return price.mulDiv(quantity * (kdv + 100), 100);
}

// Every line's name is collected, even a blank one. So products is empty only when moves is, and
// the lookup then is skipped.
void StockReceipts::book(const QList<Movement> &moves, int sign) const
{
    // The empty products of the lines' products, read once; names as stored.
    QStringList products;
    for (const Movement &m : moves)
        if (!products.contains(m.urunAdi))
            products << m.urunAdi;
    if (products.isEmpty())
        return;
    const QString marks = QStringList(products.size(), QStringLiteral("?")).join(QLatin1Char(','));
    QVariantList binds;
    for (const QString &p : products)
        binds << p;
    QHash<QString, QString> empties;
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT urun_adi, bos_urun FROM urunler WHERE urun_adi "
                                           "IN (%1) AND TRIM(COALESCE(bos_urun, '')) <> ''")
                                .arg(marks),
                            binds);
    while (q.next())
        empties.insert(q.value(0).toString(), q.value(1).toString());
    // finish releases the read before the UPDATE on the same connection.
    q.finish();

    // The change of every product touched, in the order first touched. The empty container
    // comes with the full one; the empties handed back go out again.
    QStringList names;
    QHash<QString, qint64> delta;
    // The lambda keeps first-touch order in `names` and sums repeated products. Two lines of
    // product A, 10 and 5 received, give a single +15.
    auto add = [&](const QString &name, qint64 change) {
        if (!delta.contains(name))
            names << name;
        delta[name] += change;
    };
    for (const Movement &m : moves) {
        // For example, 10 received with 4 empties handed back, when A's empty product is B, gives
        // A +10 and B +6. Sign −1 gives A −10 and B −6.
        add(m.urunAdi, sign * m.quantity);
        const auto empty = empties.constFind(m.urunAdi);
        if (empty != empties.constEnd())
            add(*empty, sign * (m.quantity - m.empties));
    }
    // The parameters bind in text order: every WHEN name/change pair first, then the same names
    // again for the IN list.
    QString cases;
    QVariantList values;
    for (const QString &name : names) {
        cases += QStringLiteral(" WHEN ? THEN ?");
        values << name << double(delta.value(name));
    }
    for (const QString &name : names)
        values << name;
    // The update adds to the stored value, so it works against whatever stock is there now.
    // COALESCE turns a NULL stock into 0 before adding.
    Sql::exec(
        m_db,
        QStringLiteral("UPDATE urunler SET stok_durumu = COALESCE(stok_durumu, 0) + CASE "
                       "urun_adi%1 ELSE 0 END WHERE urun_adi IN (%2)")
            .arg(cases, QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        values);
}

// The row gets a fresh id, but it keeps the stored `tarih` and the raw price, amount and supplier
// of the old line.
void StockReceipts::insertLine(const Line &l) const
{
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO dolum (tarih, urun_adi, sayi, bos, alis_fiyati, kdv, "
                             "tutar, irsaliye_no, irsaliye_tarihi, fatura_no, fatura_tarihi, "
                             "abone_no, firma_adi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {l.tarih, l.urunAdi, double(l.sayi), l.bos, l.alisFiyati, l.kdv, l.tutar,
               l.irsaliyeNo, isoOrNull(l.irsaliyeTarihi), l.faturaNo, isoOrNull(l.faturaTarihi),
               l.aboneNo, l.firmaAdi});
}

// The checks stop at the first failure. When both dates are invalid, the message names the
// delivery-note date.
StockReceipts::SaveResult StockReceipts::checkHeader(const Header &h)
{
    SaveResult r;
    if (h.firmaAdi.trimmed().isEmpty()) {
        r.title = BosAlan;
        r.message = QStringLiteral("Lütfen Firmayı Giriniz.");
        return r;
    }
    if (h.irsaliyeTarihi.trimmed().isEmpty()) {
        r.title = BosAlan;
        r.message = QStringLiteral("Lütfen İrsaliye Tarihini Giriniz.");
        return r;
    }
    // Only the ok flags matter here. save converts the dates again once the header has passed.
    bool irsOk = false, fatOk = false;
    isoOf(h.irsaliyeTarihi, &irsOk);
    isoOf(h.faturaTarihi, &fatOk);
    if (!irsOk || !fatOk) {
        r.title = Uyari;
        r.message =
            QStringLiteral("%1 geçerli bir tarih değil. Tarihi gün.ay.yıl olarak "
                           "giriniz (örneğin 15.12.2026).")
                .arg(irsOk ? QStringLiteral("Fatura tarihi") : QStringLiteral("İrsaliye tarihi"));
    }
    return r;
}

StockReceipts::SaveResult StockReceipts::save(const Header &h,
                                              const std::optional<PendingLine> &draft) const
{
    SaveResult r = checkHeader(h);
    if (!r.message.isEmpty())
        return r;
    // Both calls share `ok`. checkHeader has already proved both dates valid, so the flag is not
    // read again.
    bool ok = false;
    const QVariant irsaliyeTarihi = isoOf(h.irsaliyeTarihi, &ok);
    const QVariant faturaTarihi = isoOf(h.faturaTarihi, &ok);
    // The draft is stored before the lines are read, so it is booked with them. A draft refused
    // for lacking a product or price is skipped without a message.
    if (draft) {
        QString why;
        if (!addPending(*draft, &why) && !why.isEmpty()) {
            r.title = Uyari;
            r.message = why;
            return r;
        }
    }

    // Lines without a product or a price are never booked.
    QList<PendingLine> lines;
    for (const PendingLine &l : pending())
        if (!l.urunAdi.trimmed().isEmpty() && l.alisFiyati)
            lines << l;
    if (lines.isEmpty()) {
        r.title = BosAlan;
        r.message = QStringLiteral("Ürün Giriniz.");
        return r;
    }

    // The stored pending lines may come from elsewhere: counts are checked before anything.
    QSqlQuery counts = Sql::exec(
        m_db, QStringLiteral("SELECT miktar, bos FROM urun_miktar WHERE TRIM(COALESCE(urun_adi, "
                             "'')) <> '' AND alis_fiyati IS NOT NULL"));
    while (counts.next())
        if (!wholeInRange(counts.value(0).toDouble()) ||
            !wholeInRange(counts.value(1).toDouble())) {
            r.title = Uyari;
            r.message = QStringLiteral("Miktar ve boş sayısı tam sayı olmalıdır. ") +
                        Limits::quantityMessage();
            return r;
        }

    // Stock is booked before the rows are inserted. Any failure before commit leaves stock,
    // `dolum` and the pending lines together.
    Transaction tx(m_db);
    QList<Movement> moves;
    for (const PendingLine &l : lines)
        moves << Movement{l.urunAdi, l.miktar, l.bos};
    book(moves, +1);
    // The lines in list order, a few dozen to a statement.
    constexpr qsizetype PerStatement = 50;
    // A line corrected from one stored without a supplier number keeps none.
    const QVariant supplier =
        h.aboneNo >= 0 ? QVariant(h.aboneNo) : QVariant(QMetaType(QMetaType::Int));
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // With 120 lines, the loop writes three statements of 50, 50 and 20 rows. Each row binds
    // twelve values in the order of the column list.
    for (qsizetype from = 0; from < lines.size(); from += PerStatement) {
        const qsizetype count = std::min(PerStatement, lines.size() - from);
        QVariantList values;
        for (qsizetype i = from; i < from + count; ++i) {
            const PendingLine &l = lines.at(i);
            // The price is taken with ->, which is safe here because lines without a price were
            // filtered out above.
            values << l.urunAdi << double(l.miktar) << l.bos << l.alisFiyati->toVariant() << l.kdv
                   << lineAmount(*l.alisFiyati, l.miktar, l.kdv).toVariant() << h.irsaliyeNo
                   << irsaliyeTarihi << h.faturaNo << faturaTarihi << supplier << h.firmaAdi;
        }
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO dolum (urun_adi, sayi, bos, alis_fiyati, kdv, tutar, "
                                 "irsaliye_no, irsaliye_tarihi, fatura_no, fatura_tarihi, "
                                 "abone_no, firma_adi) VALUES ") +
                      QStringList(count, row).join(QStringLiteral(", ")),
                  values);
    }
    // The pending lines are emptied inside the same transaction, so after a failure they are still
    // there to save again.
    clearPending();
    tx.commit();
    r.saved = true;
    r.lines = int(lines.size());
    return r;
}

// A missing id returns false before commit, and nothing has been written by then.
bool StockReceipts::remove(qint64 dolumId) const
{
    Transaction tx(m_db);
    QSqlQuery q = Sql::exec(m_db, LineColumns + QStringLiteral("WHERE id = ?"), {dolumId});
    if (!q.next())
        return false;
    const Line l = lineOf(q);
    // Released before book runs its own statements on the connection.
    q.finish();
    // A line naming no product (or one since deleted) changes no stock.
    book({{l.urunAdi, l.sayi, l.bos}}, -1);
    Sql::exec(m_db, QStringLiteral("DELETE FROM dolum WHERE id = ?"), {dolumId});
    tx.commit();
    return true;
}

std::optional<StockReceipts::Line> StockReceipts::takeBack(qint64 dolumId) const
{
    Transaction tx(m_db);
    QSqlQuery q = Sql::exec(m_db, LineColumns + QStringLiteral("WHERE id = ?"), {dolumId});
    if (!q.next())
        return std::nullopt;
    const Line l = lineOf(q);
    q.finish();
    // A line without a product is left stored and unbooked.
    if (l.urunAdi.trimmed().isEmpty())
        return std::nullopt;
    book({{l.urunAdi, l.sayi, l.bos}}, -1);
    Sql::exec(m_db, QStringLiteral("DELETE FROM dolum WHERE id = ?"), {dolumId});
    // The work list is emptied first, so the fixed id 1 of the reinserted line cannot collide with
    // an existing row.
    clearPending();
    Sql::exec(
        m_db,
        QStringLiteral("INSERT INTO urun_miktar (id, urun_adi, miktar, bos, alis_fiyati, kdv) "
                       "VALUES (1, ?, ?, ?, ?, ?)"),
        {l.urunAdi, double(l.sayi), l.bos, l.alisFiyati, l.kdv});
    tx.commit();
    return l;
}

// The stock is re-added before the row is inserted again, the mirror of takeBack. With no old
// line, only the work list is cleared.
void StockReceipts::cancel(const std::optional<Line> &old) const
{
    Transaction tx(m_db);
    if (old) {
        book({{old->urunAdi, old->sayi, old->bos}}, +1);
        insertLine(*old);
    }
    clearPending();
    tx.commit();
}

// The limit is bound as a parameter, not written into the text.
QList<StockReceipts::Line> StockReceipts::recent(int limit) const
{
    QSqlQuery q =
        Sql::exec(m_db, LineColumns + QStringLiteral("ORDER BY id DESC LIMIT ?"), {limit});
    QList<Line> out;
    while (q.next())
        out << lineOf(q);
    return out;
}

// These are the only column names search puts into ORDER BY. The trailing return covers an enum
// value outside the listed cases.
QString StockReceipts::columnName(Column column)
{
    switch (column) {
    case Column::IrsaliyeTarihi:
        return QStringLiteral("irsaliye_tarihi");
    case Column::IrsaliyeNo:
        return QStringLiteral("irsaliye_no");
    case Column::FaturaTarihi:
        return QStringLiteral("fatura_tarihi");
    case Column::FaturaNo:
        return QStringLiteral("fatura_no");
    case Column::FirmaAdi:
        return QStringLiteral("firma_adi");
    case Column::UrunAdi:
        return QStringLiteral("urun_adi");
    case Column::Sayi:
        return QStringLiteral("sayi");
    case Column::Bos:
        return QStringLiteral("bos");
    case Column::AlisFiyati:
        return QStringLiteral("alis_fiyati");
    case Column::Kdv:
        return QStringLiteral("kdv");
    case Column::Tutar:
        return QStringLiteral("tutar");
    case Column::Id:
        return QStringLiteral("id");
    }
    return QStringLiteral("id");
}

QList<StockReceipts::Line> StockReceipts::search(const Criteria &criteria) const
{
    return search(criteria, Sort());
}

// All present criteria are joined with AND. No criteria at all lists every line.
QList<StockReceipts::Line> StockReceipts::search(const Criteria &c, const Sort &sort) const
{
    QStringList where;
    QVariantList binds;
    if (!c.firmaAdi.isEmpty()) {
        where << Schema::searchFoldExpression(QStringLiteral("firma_adi")) +
                     QStringLiteral(" LIKE ? ESCAPE '!'");
        binds << Sql::likePrefix(TurkishText::searchFold(c.firmaAdi));
    }
    if (!c.urunAdi.isEmpty()) {
        where << Schema::searchFoldExpression(QStringLiteral("urun_adi")) +
                     QStringLiteral(" LIKE ? ESCAPE '!'");
        binds << Sql::likePrefix(TurkishText::searchFold(c.urunAdi));
    }
    if (!c.irsaliyeNo.isEmpty()) {
        where << QStringLiteral("irsaliye_no = ?");
        binds << c.irsaliyeNo;
    }
    if (!c.faturaNo.isEmpty()) {
        where << QStringLiteral("fatura_no = ?");
        binds << c.faturaNo;
    }
    // A day range of a date column: from the first day to before the day after the last, so
    // a value stored with a time of day still falls into its day.
    auto range = [&](bool on, const QString &column, const QDate &from, const QDate &to) {
        if (!on)
            return;
        where << QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
        binds << DateText::isoDate(from) << DateText::isoDate(to.addDays(1));
    };
    range(c.byIrsaliyeTarihi, QStringLiteral("irsaliye_tarihi"), c.irsaliyeFrom, c.irsaliyeTo);
    range(c.byFaturaTarihi, QStringLiteral("fatura_tarihi"), c.faturaFrom, c.faturaTo);

    QString sql = LineColumns;
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    const QString dir = sort.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The id tie-breaker runs in the same direction, so rows with equal sort values keep a fixed
    // order.
    sql += QStringLiteral("ORDER BY ") +
           TurkishCollation::orderByColumn(QStringLiteral("dolum"), columnName(sort.column), {},
                                           Sql::dialectOf(m_db)) +
           dir + QStringLiteral(", id") + dir;
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    QList<Line> out;
    while (q.next())
        out << lineOf(q);
    return out;
}

StockReceipts::Totals StockReceipts::totals(const QList<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        const Money net = Money::fromVariant(l.alisFiyati).times(double(l.sayi));
        t.net += net;
        t.kdv += net.mulDiv(l.kdv, 100);
    }
    t.total = t.net + t.kdv;
    return t;
}

// The ids are passed in list order. The answer names the report the viewer opens over that
// selection.
QString StockReceipts::reportSelection(const QList<Line> &lines) const
{
    QList<qint64> ids;
    ids.reserve(lines.size());
    for (const Line &l : lines)
        ids << l.id;
    ReportSelection::fill(m_db, ids);
    return QStringLiteral("faturalar_suz");
}

} // namespace zozir
