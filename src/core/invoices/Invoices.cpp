/*
 * Reads and writes invoice headers in `faturalar` and their lines in `faturalar_detay`, which are
 * tied to each other only by the invoice number text. `store` checks the number, works out the
 * totals from the lines, then inside one transaction takes the write turn, checks the number
 * again, and either inserts or updates the header before it replaces the lines. `copy` loads a
 * stored invoice and passes it back through `store` under a new number. `search` builds its WHERE
 * clause from the criteria it is given, filters the dates again in code, sums the rows that are
 * not cancelled and sorts the rest. `dropLines` keeps lines whose number another header still
 * uses. That rule is shared by `store` and `remove`.
 */
#include "Invoices.h"

#include "InvoiceMath.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace zozir {

namespace {

// The columns that `load` selects for `headerOf`, which reads them back by name, so each name read
// there must appear here.
const QString HeaderColumns = QStringLiteral(
    "sira_no, fatura_no, abone_no, firma_adi, adres, il, vd, vno, irno, fatura_tarih, saat, "
    "sevk_tarih, eden, alan, aciklama1, aciklama2, aciklama3, iptal");

// Keeps `sira_no` in the header, so that a later `store` of this header updates its row instead of
// inserting a new one.
InvoiceHeader headerOf(const QSqlRecord &r)
{
    InvoiceHeader h;
    auto text = [&r](const char *c) { return r.value(QLatin1String(c)).toString(); };
    h.siraNo = r.value(QStringLiteral("sira_no")).toLongLong();
    h.faturaNo = text("fatura_no");
    h.aboneNo = r.value(QStringLiteral("abone_no")).toInt();
    h.firmaAdi = text("firma_adi");
    h.adres = text("adres");
    h.il = text("il");
    h.vd = text("vd");
    h.vno = text("vno");
    h.irno = text("irno");
    // Older rows hold the short date text; both read as a date.
    h.faturaTarih = DateText::dateOf(r.value(QStringLiteral("fatura_tarih")));
    h.saat = text("saat");
    h.sevkTarih = text("sevk_tarih");
    h.eden = text("eden");
    h.alan = text("alan");
    // Columns aciklama1..aciklama3 go to array slots 0..2.
    for (int i = 0; i < 3; ++i)
        h.aciklama[i] = Flags::on(r.value(QStringLiteral("aciklama%1").arg(i + 1)));
    h.iptal = Flags::boolean(r.value(QStringLiteral("iptal")));
    return h;
}

// An invalid date is written as an empty text. A valid one is written as ISO text, which `search`
// compares as text.
QVariant isoOrEmpty(const QDate &d)
{
    return d.isValid() ? DateText::isoDate(d) : QString();
}

} // namespace

// Used by `store` both before and after it takes the write turn.
QString Invoices::takenMessage(const QString &number)
{
    return QStringLiteral("%1 numaralı fatura zaten kayıtlı. Lütfen başka bir fatura numarası "
                          "giriniz.")
        .arg(number);
}

QString Invoices::lastNumber() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT fatura_no FROM faturalar "
                                            "ORDER BY sira_no DESC LIMIT 1"))
        .toString();
}

// Reads the subscriber row once. The `il` box combines district and province, for example "Kadıköy
// / İstanbul". The time keeps its seconds here, and `store` cuts it to "HH:mm".
InvoiceHeader Invoices::forSubscriber(int aboneNo, const QDateTime &now) const
{
    const QSqlRecord a = DataRoutines::subscriberRow(m_db, aboneNo);
    auto text = [&a](const char *c) { return a.value(QLatin1String(c)).toString(); };
    InvoiceHeader h;
    h.aboneNo = aboneNo;
    h.firmaAdi = text("firma_adi");
    h.il = text("ilce") + QStringLiteral(" / ") + text("il");
    h.vd = text("vergidr");
    h.vno = text("vergino");
    h.adres = DataRoutines::SubscriberAddressLine(a);
    h.faturaTarih = now.date();
    h.saat = now.time().toString(QStringLiteral("HH:mm:ss"));
    return h;
}

// An empty record means no row with this `sira_no`. The lines are fetched by number, so lines of
// another header with the same number come along too.
std::optional<Invoices::Stored> Invoices::load(qint64 siraNo) const
{
    const QSqlRecord r = Sql::row(
        m_db, QStringLiteral("SELECT %1 FROM faturalar WHERE sira_no = ?").arg(HeaderColumns),
        {siraNo});
    if (r.isEmpty())
        return std::nullopt;
    Stored s;
    s.header = headerOf(r);
    s.lines = lines(s.header.faturaNo);
    return s;
}

// Amounts are read through Money. The VAT rate and manual discount stay as their stored text.
QList<InvoiceLine> Invoices::lines(const QString &faturaNo) const
{
    // No key of their own: the order they were written in is the table's.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT urun, miktar, birim, birim_fiyat, tutar, kdv, "
                                           "el_iskontosu, isk_tutar FROM faturalar_detay "
                                           "WHERE fatura_no = ?"),
                            {faturaNo});
    QList<InvoiceLine> out;
    while (q.next()) {
        InvoiceLine l;
        l.urun = q.value(0).toString();
        l.miktar = q.value(1).toDouble();
        l.birim = q.value(2).toString();
        l.birimFiyat = Money::fromVariant(q.value(3));
        l.tutar = Money::fromVariant(q.value(4));
        l.kdv = q.value(5).toString();
        l.elIskontosu = q.value(6).toString();
        l.iskTutar = Money::fromVariant(q.value(7));
        out << l;
    }
    return out;
}

// `store` passes the header's own `sira_no`, so saving an invoice again under its unchanged number
// does not clash with its own row.
bool Invoices::numberTaken(const QString &number, qint64 exceptSiraNo) const
{
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT COUNT(*) FROM faturalar "
                                      "WHERE fatura_no = ? AND sira_no <> ?"),
                       {number, exceptSiraNo})
               .toInt() > 0;
}

// Writes one INSERT per line, in list order, which is the order `lines` later reads back. `store`
// calls it inside its transaction, after the old lines have been dropped.
void Invoices::writeLines(const QString &faturaNo, const QList<InvoiceLine> &lines) const
{
    for (const InvoiceLine &l : lines)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO faturalar_detay (fatura_no, urun, miktar, birim, "
                                 "birim_fiyat, tutar, kdv, el_iskontosu, isk_tutar) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {faturaNo, l.urun, l.miktar, l.birim, l.birimFiyat.toVariant(),
                   l.tutar.toVariant(), l.kdv, l.elIskontosu, l.iskTutar.toVariant()});
}

// `remove` and `store` pass their own `sira_no`, so only other headers keep the lines alive.
void Invoices::dropLines(const QString &faturaNo, qint64 exceptSiraNo) const
{
    // Lines of a number that another header still has (older data) stay with that header.
    if (numberTaken(faturaNo, exceptSiraNo))
        return;
    Sql::exec(m_db, QStringLiteral("DELETE FROM faturalar_detay WHERE fatura_no = ?"), {faturaNo});
}

qint64 Invoices::store(const InvoiceHeader &h, const QList<InvoiceLine> &lines, QString *why)
{
    // The trimmed number is the one checked, stored in the header and used for the lines.
    const QString number = h.faturaNo.trimmed();
    if (number.isEmpty()) {
        if (why)
            *why = EmptyNumberMessage;
        return -1;
    }
    // A clash is reported here without opening a transaction.
    if (numberTaken(number, h.siraNo)) {
        if (why)
            *why = takenMessage(number);
        return -1;
    }
    // Totals are computed from the given lines, not taken from the header. Gross, discount, VAT
    // and grand total are stored as currency text.
    const InvoiceMath::Totals t = InvoiceMath::totals(lines);
    const QVariantList values = {
        number, h.aboneNo, h.firmaAdi, h.adres, h.il, h.vd, h.vno, h.irno,
        isoOrEmpty(h.faturaTarih),
        // `saat` holds "HH:mm" like every time column.
        h.saat.left(5), h.sevkTarih, h.eden, h.alan, InvoiceMath::currencyText(t.gross),
        InvoiceMath::currencyText(t.discount()), InvoiceMath::currencyText(t.vat),
        InvoiceMath::currencyText(t.grand()), Flags::onText(h.aciklama[0]),
        Flags::onText(h.aciklama[1]), Flags::onText(h.aciklama[2])};
    // Must list the same columns, in the same order, as `values`. The update below splits it on ",
    // " to build its SET clause.
    const QString columns = QStringLiteral(
        "fatura_no, abone_no, firma_adi, adres, il, vd, vno, irno, fatura_tarih, saat, "
        "sevk_tarih, eden, alan, tutar, iskonto, kdv, toplam, aciklama1, aciklama2, aciklama3");

    Transaction tx(m_db);
    // Checked again one seat at a time: two seats storing the same number at once would both
    // have passed the check above.
    Sql::takeWriteTurn(m_db);
    if (numberTaken(number, h.siraNo)) {
        if (why)
            *why = takenMessage(number);
        return -1;
    }
    // A negative `sira_no` skips the lookup and always leads to an insert.
    qint64 siraNo = h.siraNo;
    const QVariant old =
        siraNo < 0
            ? QVariant()
            : Sql::scalar(m_db, QStringLiteral("SELECT fatura_no FROM faturalar WHERE sira_no = ?"),
                          {siraNo});
    // A header deleted meanwhile (from the search) is written anew rather than lost.
    if (!old.isValid()) {
        // Lines left under this number without a header (a discarded invoice of older data)
        // would otherwise show under the new one.
        dropLines(number, -1);
        // One "?" per value (20 here). The new row's id becomes the answer.
        siraNo =
            Sql::exec(
                m_db,
                QStringLiteral("INSERT INTO faturalar (%1) VALUES (%2)")
                    .arg(columns,
                         QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                values)
                .lastInsertId()
                .toLongLong();
    } else {
        // Drops the lines under the stored number. If the invoice was renumbered, it also drops
        // any leftover lines under the new number, so `writeLines` does not add to them. For
        // example, renaming "A100" to "A101" removes the lines of A100 and any orphans of A101,
        // then writes the new lines under A101.
        dropLines(old.toString(), siraNo);
        if (old.toString() != number)
            dropLines(number, siraNo);
        QStringList sets;
        for (const QString &c : columns.split(QStringLiteral(", ")))
            sets << c + QStringLiteral(" = ?");
        // The 20 column values, followed by the `sira_no` for the WHERE clause.
        QVariantList binds = values;
        binds << siraNo;
        Sql::exec(m_db,
                  QStringLiteral("UPDATE faturalar SET %1 WHERE sira_no = ?")
                      .arg(sets.join(QStringLiteral(", "))),
                  binds);
    }
    writeLines(number, lines);
    tx.commit();
    return siraNo;
}

// The given conditions are joined with AND. The firm name matches as a folded prefix with '!' as
// the LIKE escape character.
Invoices::Found Invoices::search(const Criteria &c) const
{
    QStringList where;
    QVariantList binds;
    if (!c.firma.isEmpty()) {
        where << Schema::searchFoldExpression(QStringLiteral("firma_adi")) +
                     QStringLiteral(" LIKE ? ESCAPE '!'");
        binds << Sql::likePrefix(TurkishText::searchFold(c.firma));
    }
    if (!c.faturaNo.isEmpty()) {
        where << QStringLiteral("fatura_no = ?");
        binds << c.faturaNo;
    }
    if (c.aboneNo) {
        where << QStringLiteral("abone_no = ?");
        binds << *c.aboneNo;
    }
    if (c.range) {
        // ISO dates compare as text; an older row's short date text is read and compared below.
        where << QStringLiteral("((fatura_tarih >= ? AND fatura_tarih <= ?) "
                                "OR fatura_tarih LIKE '__.__.____')");
        binds << DateText::isoDate(c.from) << DateText::isoDate(c.to);
    }
    QString sql = QStringLiteral("SELECT sira_no, fatura_tarih, fatura_no, firma_adi, tutar, "
                                 "iskonto, kdv, toplam, iptal FROM faturalar");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    Found f;
    while (q.next()) {
        Row r;
        r.siraNo = q.value(0).toLongLong();
        r.tarih = DateText::dateOf(q.value(1));
        if (c.range && (!r.tarih.isValid() || r.tarih < c.from || r.tarih > c.to))
            continue;
        r.faturaNo = q.value(2).toString();
        r.firmaAdi = q.value(3).toString();
        r.tutar = q.value(4).toString();
        r.iskonto = q.value(5).toString();
        r.kdv = q.value(6).toString();
        r.toplam = q.value(7).toString();
        r.iptal = Flags::boolean(q.value(8));
        // Cancelled rows are still listed but add nothing to the totals. The totals are parsed
        // back from the stored currency text.
        if (!r.iptal) {
            f.tutar += Money::parse(r.tutar);
            f.iskonto += Money::parse(r.iskonto);
            f.kdv += Money::parse(r.kdv);
            f.toplam += Money::parse(r.toplam);
        }
        f.rows << r;
    }
    // Newest first; within a day the one stored last first.
    std::stable_sort(f.rows.begin(), f.rows.end(), [](const Row &a, const Row &b) {
        if (a.tarih != b.tarih)
            return a.tarih > b.tarih;
        return a.siraNo > b.siraNo;
    });
    return f;
}

// A `sira_no` that no longer exists is refused with a Turkish reason before anything is written.
qint64 Invoices::copy(qint64 siraNo, const QString &newNumber, const QDate &today, QString *why)
{
    const std::optional<Stored> from = load(siraNo);
    if (!from) {
        if (why)
            *why = QStringLiteral("Fatura bulunamadı.");
        return -1;
    }
    InvoiceHeader h = from->header;
    // A `sira_no` of -1 makes `store` insert a new row. An empty or already used new number is
    // refused there, with its reason.
    h.siraNo = -1;
    h.faturaNo = newNumber.trimmed();
    h.faturaTarih = today;
    h.sevkTarih = DateText::shortDate(today);
    h.iptal = false;
    // The description boxes are cleared, so the copy starts without them.
    h.aciklama[0] = h.aciklama[1] = h.aciklama[2] = false;
    // The same lines give the same totals, so the copy is written whole at once.
    return store(h, from->lines, why);
}

// Writes 1 or 0. A `sira_no` with no row changes nothing.
void Invoices::setCancelled(qint64 siraNo, bool iptal)
{
    Sql::exec(m_db, QStringLiteral("UPDATE faturalar SET iptal = ? WHERE sira_no = ?"),
              {iptal ? 1 : 0, siraNo});
}

// A row already gone does nothing. Otherwise its lines are dropped while the header still exists,
// then the header is deleted, both in one transaction.
void Invoices::remove(qint64 siraNo)
{
    const QVariant number = Sql::scalar(
        m_db, QStringLiteral("SELECT fatura_no FROM faturalar WHERE sira_no = ?"), {siraNo});
    if (!number.isValid())
        return;
    Transaction tx(m_db);
    dropLines(number.toString(), siraNo);
    Sql::exec(m_db, QStringLiteral("DELETE FROM faturalar WHERE sira_no = ?"), {siraNo});
    tx.commit();
}

// All the dispatch notes are updated in one transaction. A note with no receipt rows is collected
// in input order and skipped, while the rest still get the number and an ISO date.
QStringList Invoices::invoiceReceipts(const QStringList &irsaliyeNos, const QString &faturaNo,
                                      const QDate &faturaTarihi)
{
    QStringList missing;
    Transaction tx(m_db);
    for (const QString &no : irsaliyeNos) {
        // Counted, not taken from the update: a server may count only the rows it changed.
        if (Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM dolum WHERE irsaliye_no = ?"),
                        {no})
                .toInt() == 0) {
            missing << no;
            continue;
        }
        Sql::exec(m_db,
                  QStringLiteral("UPDATE dolum SET fatura_no = ?, fatura_tarihi = ? "
                                 "WHERE irsaliye_no = ?"),
                  {faturaNo, DateText::isoDate(faturaTarihi), no});
    }
    tx.commit();
    return missing;
}

// Price and VAT rate are kept as variants, so an empty database value stays distinguishable from
// zero.
QList<Invoices::Product> Invoices::products() const
{
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT urun_adi, fiyati, kdv_orani, birim "
                                                 "FROM urunler ORDER BY ") +
                                      TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db));
    QList<Product> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1), q.value(2), q.value(3).toString()});
    return out;
}

} // namespace zozir
