/*
 * Builds the `satislar` selections listed by the daily sales window and carries out the commands
 * that change one or more lines. The static selection builders return a `where`, its `binds` and
 * an `order`. The caller lists rows with `Selection::sql()` and passes the same `Selection` to
 * `totals()`, so the list and its totals cover the same rows. `columns()` is the one column list:
 * it drives the SELECT column list, the editable flags `edit()` checks and the names `reordered()`
 * accepts. Commands that change several rows, or a row and its price, run inside one
 * `Transaction`; the message builders only format records already read.
 */
#include "DailySales.h"
#include "data/OrderState.h"

#include "SalePosting.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Lookups.h"
#include "data/ReportSelection.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>

namespace zozir {

namespace {

// A typed text as letters of a LIKE pattern (`ESCAPE '!'`: a backslash would be an escape of
// its own inside MariaDB's literal).
QString likeEscaped(const QString &text)
{
    // `!` is doubled first so the escapes added afterwards are not doubled again: "5%_!" becomes
    // "5!%!_!!".
    QString e = text;
    e.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return e;
}

QString number(double v)
{
    // Turkish decimal comma and no trailing zeros: 2.5 gives "2,5" and 3.0 gives "3".
    return QLocale(QLocale::Turkish).toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

const QStringList &DailySales::stateChoices()
{
    // Built once. "Tümü" is at index 0, then each state's plural name in `OrderStates::Entries`
    // order, so a choice at index i > 0 stands for `Entries[i - 1]`.
    static const QStringList c = [] {
        QStringList l = {All};
        for (const OrderStates::Entry &e : OrderStates::Entries)
            l << OrderStates::pluralName(e.state);
        return l;
    }();
    return c;
}

const QList<DailySales::Column> &DailySales::columns()
{
    // This order is also the SELECT column order of `Selection::sql()`; the third field is the
    // editable flag that `edit()` requires.
    static const QList<Column> c = {
        {QStringLiteral("satis_no"), QStringLiteral("Fiş No"), false},
        {QStringLiteral("saati"), QStringLiteral("Saat"), false},
        {QStringLiteral("abone_no"), QStringLiteral("Abone No"), false},
        {QStringLiteral("adi"), QStringLiteral("Müşteri"), false},
        {QStringLiteral("urun"), QStringLiteral("Ürün"), true},
        {QStringLiteral("miktar"), QStringLiteral("Miktar"), true},
        {QStringLiteral("birim"), QStringLiteral("Birim"), false},
        {QStringLiteral("birim_fiyati"), QStringLiteral("B.Fiyatı"), false},
        {QStringLiteral("el_iskontosu"), QStringLiteral("İskonto"), true},
        {QStringLiteral("kdv_tutar"), QStringLiteral("Tutar"), false},
        {QStringLiteral("alinan"), QStringLiteral("Alınan"), true},
        {QStringLiteral("kalan"), QStringLiteral("Kalan"), false},
        {QStringLiteral("emanet"), QStringLiteral("Boş Ürün"), true},
        {QStringLiteral("emanet_miktar"), QStringLiteral("Boş Adet"), true},
        {QStringLiteral("teslim_eden"), QStringLiteral("Ödeme Yeri"), true},
        {QStringLiteral("odeme_sekli"), QStringLiteral("Ö. Şekli"), true},
        {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), true},
        {QStringLiteral("irsaliye_no"), QStringLiteral("İrsaliye No"), false},
        {QStringLiteral("tarih"), QStringLiteral("Tarih"), false},
        {QStringLiteral("verildi"), QStringLiteral("Durum"), false},
    };
    return c;
}

int DailySales::columnIndex(const QString &name)
{
    const auto &c = columns();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].name == name)
            return i;
    // -1 for any name not in `columns()`, which `edit()` and `reordered()` treat as refused.
    return -1;
}

QString DailySales::Selection::sql() const
{
    QStringList names;
    for (const Column &c : columns())
        names << c.name;
    // With an empty `where` the text simply has blanks there; `binds` must match the placeholders
    // of `where` one for one.
    return QStringLiteral("SELECT %1 FROM satislar %2 %3")
        .arg(names.join(QStringLiteral(", ")), where, order);
}

DailySales::Selection DailySales::day(const Filter &f)
{
    // `isoDay` gives a `from`/`to` pair used as `tarih >= from AND tarih < to`, so any time within
    // the day falls in it.
    const auto range = DateText::isoDay(f.day);
    Selection s;
    QStringList where = {QStringLiteral("tarih >= ? AND tarih < ?")};
    s.binds = {range.from, range.to};
    // The choices after "Tümü" are the states in their order.
    const int state = int(stateChoices().indexOf(f.state));
    if (state > 0) {
        where << QStringLiteral("verildi = ?");
        s.binds << OrderStates::toStored(OrderStates::Entries[state - 1].state);
    }
    // Empty or "Tümü" adds nothing; each condition and its bound value are appended together,
    // keeping placeholders and binds aligned.
    auto choice = [&](const QString &column, const QString &value) {
        if (value.isEmpty() || value == All)
            return;
        where << column + QStringLiteral(" = ?");
        s.binds << value;
    };
    choice(QStringLiteral("teslim_eden"), f.paymentPlace);
    choice(QStringLiteral("odeme_sekli"), f.paymentType);
    choice(QStringLiteral("urun"), f.product);
    // The date condition is always present, so `where` is never empty here.
    s.where = QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    s.order = QStringLiteral("ORDER BY satis_no DESC");
    return s;
}

DailySales::Selection DailySales::customer(const QDate &d, const QString &text)
{
    const auto range = DateText::isoDay(d);
    // The text may occur anywhere in `adi`; lines written by `Collections` hold "number - names"
    // there, so a subscriber number also matches. "a_b" becomes the pattern "%a!_b%".
    return {QStringLiteral("WHERE tarih >= ? AND tarih < ? AND adi LIKE ? ESCAPE '!'"),
            {range.from, range.to, QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%')},
            QStringLiteral("ORDER BY saati DESC"),
            true};
}

DailySales::Selection DailySales::dispenser(const QString &text)
{
    // A prefix match over every day: "ab" becomes "ab%".
    return {QStringLiteral("WHERE alan1 LIKE ? ESCAPE '!'"),
            {likeEscaped(text) + QLatin1Char('%')},
            QStringLiteral("ORDER BY saati DESC"),
            true};
}

DailySales::Selection DailySales::receipt(const QString &text)
{
    // An exact comparison with no LIKE pattern; the false flag hides the totals for this search.
    return {
        QStringLiteral("WHERE fis_no = ?"), {text}, QStringLiteral("ORDER BY saati DESC"), false};
}

DailySales::Selection DailySales::everything()
{
    // No condition at all, so the totals run over the whole table.
    return {QString(), {}, QStringLiteral("ORDER BY tarih DESC, satis_no DESC"), true};
}

DailySales::Selection DailySales::reordered(const Filter &f, const QString &column, bool descending)
{
    Selection s = day(f);
    // Column names cannot be bound, so only names found in `columns()` reach the ORDER BY text;
    // any other keeps the `satis_no DESC` order of `day()`.
    if (columnIndex(column) >= 0 && column != QLatin1String("no"))
        s.order = QStringLiteral("ORDER BY ") +
                  TurkishCollation::orderByColumn(QStringLiteral("satislar"), column) +
                  (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return s;
}

DailySales::Totals DailySales::totals(const Selection &s) const
{
    Totals t;
    // The same `where` and `binds` as the listing. COALESCE turns the sums of an empty selection
    // into 0, and COUNT is already 0 then.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(miktar), 0), "
                                           "COALESCE(SUM(emanet_miktar), 0), "
                                           "COALESCE(SUM(kdv_tutar), 0), "
                                           "COALESCE(SUM(alinan), 0), COALESCE(SUM(kalan), 0) "
                                           "FROM satislar ") +
                                s.where,
                            s.binds);
    // When no row comes back, every total keeps its zero default.
    if (q.next()) {
        t.lines = q.value(0).toInt();
        t.quantity = q.value(1).toDouble();
        t.empties = q.value(2).toLongLong();
        t.total = Money::fromVariant(q.value(3));
        t.received = Money::fromVariant(q.value(4));
        t.remaining = Money::fromVariant(q.value(5));
    }
    return t;
}

QStringList DailySales::panelTexts(const Totals &t)
{
    return {QStringLiteral("Sipariş Sayısı : ") + QString::number(t.lines),
            QStringLiteral("Ürün Adedi : ") + number(t.quantity),
            QStringLiteral("Boş Adedi : ") + QString::number(t.empties),
            QStringLiteral("G.Toplam : ") + t.total.toDisplay() + QStringLiteral(" TL "),
            QStringLiteral("Alınan : ") + t.received.toDisplay() + QStringLiteral(" TL "),
            QStringLiteral("Kalan : ") + t.remaining.toDisplay() + QStringLiteral(" TL ")};
}

QString DailySales::productPieces(const QDate &d) const
{
    const auto range = DateText::isoDay(d);
    // One row per product of the day, sorted with the TURKCE collation; two products give e.g.
    // "A:2 , B:1,5".
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT urun, COALESCE(SUM(miktar), 0) FROM satislar "
                                           "WHERE tarih >= ? AND tarih < ? GROUP BY urun "
                                           "ORDER BY urun COLLATE TURKCE"),
                            {range.from, range.to});
    QStringList pieces;
    while (q.next())
        pieces << q.value(0).toString() + QLatin1Char(':') + number(q.value(1).toDouble());
    return pieces.join(QStringLiteral(" , "));
}

int DailySales::announce(const QList<qint64> &satisNos) const
{
    // One UPDATE per number, all in one transaction. Lines already delivered or announced are
    // skipped, so the answer counts only real changes. A number listed twice is counted once,
    // because the second pass finds it announced.
    int changed = 0;
    Transaction t(m_db);
    for (qint64 no : satisNos)
        changed += Sql::execCount(m_db,
                                  QStringLiteral("UPDATE satislar SET verildi = ? WHERE satis_no "
                                                 "= ? AND verildi NOT IN (?, ?)"),
                                  {OrderStates::toStored(OrderState::Announced), no,
                                   OrderStates::toStored(OrderState::Delivered),
                                   OrderStates::toStored(OrderState::Announced)});
    t.commit();
    return changed;
}

QString DailySales::waybill(qint64 satisNo) const
{
    // A missing line or a NULL `irsaliye_no` converts to an empty string.
    return Sql::scalar(m_db, QStringLiteral("SELECT irsaliye_no FROM satislar WHERE satis_no = ?"),
                       {satisNo})
        .toString();
}

void DailySales::setWaybill(qint64 satisNo, const QString &number) const
{
    // The number is cut to its first 15 characters; an unknown `satisNo` updates no row and
    // reports nothing.
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET irsaliye_no = ? WHERE satis_no = ?"),
              {number.left(15), satisNo});
}

DailySales::Edit DailySales::edit(qint64 satisNo, const QString &column,
                                  const QVariant &value) const
{
    // Refused before any database access. Only names from `columns()` get past this check, and
    // only those are pasted into the UPDATE text below.
    const int at = columnIndex(column);
    if (at < 0 || !columns()[at].editable)
        return Edit::BadValue;
    QVariant stored = value;
    // For these two amounts a blank text stores zero instead of being refused.
    static const QStringList amounts = {QStringLiteral("el_iskontosu"), QStringLiteral("alinan")};
    if (amounts.contains(column)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            stored = Money().toVariant();
        } else {
            QString why;
            const std::optional<Money> m = Limits::parseAmount(text, &why);
            if (!m)
                return why == Limits::amountMessage() ? Edit::OutOfRange : Edit::BadValue;
            stored = m->toVariant();
        }
    } else if (column == QLatin1String("miktar")) {
        QString why;
        const std::optional<double> v = Limits::parseQuantity(value.toString(), &why);
        if (!v)
            return why == Limits::quantityMessage() ? Edit::OutOfRange : Edit::BadValue;
        // `miktar` is stored as a double and `emanet_miktar` as an integer count; both use the
        // quantity message for their range check.
        stored = *v;
    } else if (column == QLatin1String("emanet_miktar")) {
        QString why;
        const std::optional<qint64> v = Limits::parseCount(value.toString(), &why);
        if (!v)
            return why == Limits::quantityMessage() ? Edit::OutOfRange : Edit::BadValue;
        stored = *v;
    } else {
        // Every other editable column is stored as its text.
        stored = value.toString();
    }

    // Values are checked before the transaction opens, so a bad value touches nothing.
    Transaction t(m_db);
    const QVariant state = Sql::scalar(
        m_db, QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"), {satisNo});
    // A line deleted meanwhile answers Gone, and a delivered one answers Delivered; neither is
    // updated.
    if (!state.isValid())
        return Edit::Gone;
    if (OrderStates::fromStored(state) == OrderState::Delivered)
        return Edit::Delivered;
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET %1 = ? WHERE satis_no = ?").arg(column),
              {stored, satisNo});
    static const QStringList reprice = {QStringLiteral("urun"), QStringLiteral("miktar"),
                                        QStringLiteral("el_iskontosu"), QStringLiteral("alinan"),
                                        QStringLiteral("odeme_sekli")};
    // The update and the repricing commit together. The flag is true for `urun`, `miktar` and
    // `el_iskontosu`, and false for `alinan` and `odeme_sekli`.
    if (reprice.contains(column))
        SalePosting(m_db).recalculateWithin(satisNo, column != QLatin1String("alinan") &&
                                                         column != QLatin1String("odeme_sekli"));
    t.commit();
    return Edit::Stored;
}

DailySales::Edit DailySales::repriceQuantity(qint64 satisNo) const
{
    // Reads the stored quantity and stores it again through `edit()`. The line thus gets the same
    // checks, the same refusal when delivered, and the repricing with the flag set.
    const QVariant q = Sql::scalar(
        m_db, QStringLiteral("SELECT miktar FROM satislar WHERE satis_no = ?"), {satisNo});
    if (!q.isValid())
        return Edit::Gone;
    return edit(satisNo, QStringLiteral("miktar"), q);
}

QList<QSqlRecord> DailySales::noteInvoice(const QList<qint64> &satisNos,
                                          const QString &number) const
{
    Transaction t(m_db);
    QList<QSqlRecord> records;
    for (qint64 no : satisNos) {
        // Lines no longer present are skipped. The record is read before the update, so the
        // answered `aciklama` does not yet carry the note.
        const QSqlRecord r = line(no);
        if (r.isEmpty())
            continue;
        // COALESCE lets a NULL description take the note; number "123" appends " F.No : 123", and
        // the whole is cut to 100 characters.
        Sql::exec(m_db,
                  QStringLiteral("UPDATE satislar SET aciklama = substr(COALESCE(aciklama, '') "
                                 "|| ?, 1, 100) WHERE satis_no = ?"),
                  {QStringLiteral(" F.No : ") + number, no});
        records << r;
    }
    t.commit();
    return records;
}

void DailySales::handOverForPrint(const QList<qint64> &satisNos) const
{
    ReportSelection::fill(m_db, satisNos);
}

QList<QSqlRecord> DailySales::invoiceSelection(qint64 satisNo, const QDate &d) const
{
    // The given line supplies only the subscriber and `masa`. It is among the answered rows only
    // if it is itself waiting on that day; a missing line answers an empty list.
    const QSqlRecord l = line(satisNo);
    QList<QSqlRecord> out;
    if (l.isEmpty())
        return out;
    const auto range = DateText::isoDay(d);
    QString sql = QStringLiteral(
        "SELECT s.abone_no, s.verildi, s.el_iskontosu, s.birim_fiyati, s.irsaliye_no, s.urun, "
        "s.miktar, s.tutar, s.alinan, s.iskonto, s.kdv_orani, s.kdv_tutar, s.tarih, s.birim, "
        "s.aciklama, s.saati, s.masa, s.satis_no, s.teslim_eden, a.* FROM satislar s "
        "JOIN abone a ON a.abone_no = s.abone_no "
        "WHERE s.abone_no = ? AND s.tarih >= ? AND s.tarih < ? AND s.verildi = ?");
    QVariantList binds = {l.value(QStringLiteral("abone_no")), range.from, range.to,
                          OrderStates::toStored(OrderState::Waiting)};
    // An empty or NULL `masa` adds no table condition.
    const QString masa = l.value(QStringLiteral("masa")).toString();
    if (!masa.isEmpty()) {
        sql += QStringLiteral(" AND s.masa = ?");
        binds << masa;
    }
    sql += QStringLiteral(" ORDER BY s.satis_no");
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    while (q.next())
        out << q.record();
    return out;
}

QSqlRecord DailySales::line(qint64 satisNo) const
{
    return Sql::row(m_db, QStringLiteral("SELECT * FROM satislar WHERE satis_no = ?"), {satisNo});
}

int DailySales::activeSubscriberOf(qint64 satisNo) const
{
    // -1 when the line is missing, has no matching subscriber, or its subscriber is not active
    // ('1').
    const QVariant no = Sql::scalar(m_db,
                                    QStringLiteral("SELECT a.abone_no FROM satislar s JOIN abone a "
                                                   "ON a.abone_no = s.abone_no "
                                                   "WHERE s.satis_no = ? AND a.aktif = '1'"),
                                    {satisNo});
    return no.isValid() && !no.isNull() ? no.toInt() : -1;
}

Money DailySales::invoiceUnitPrice(Money birimFiyati, double kdvOrani, bool kdvExclusive)
{
    if (!kdvExclusive)
        return birimFiyati;
    // price / (1 + rate/100) = price * 100 / (100 + rate), rate in hundredths of a percent.
    const qint64 rate = qRound64(kdvOrani * 100);
    return birimFiyati.mulDiv(10000, 10000 + rate);
}

QString DailySales::vehicleMessage(const QSqlRecord &l, const QSqlRecord &a)
{
    // `sonbakiye` is shown with `toPlain`, after the address, phones, product, quantity and unit.
    const Money balance = Money::fromVariant(a.value(QStringLiteral("sonbakiye")));
    return a.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
           a.value(QStringLiteral("soyadi")).toString() + QLatin1Char(' ') +
           DataRoutines::addressLine(a, DataRoutines::AddressStyle::Message) +
           QStringLiteral(" Tl: ") + a.value(QStringLiteral("telefon")).toString() +
           QStringLiteral(" CTel: ") + a.value(QStringLiteral("cep_tel")).toString() +
           QLatin1Char(' ') + l.value(QStringLiteral("urun")).toString() + QLatin1Char(' ') +
           number(l.value(QStringLiteral("miktar")).toDouble()) + QLatin1Char(' ') +
           l.value(QStringLiteral("birim")).toString() + QStringLiteral(", SONBAKİYE: ") +
           balance.toPlain() + QStringLiteral(" TL ");
}

QString DailySales::subscriberMessage(const QSqlRecord &l, const QSqlRecord &a)
{
    // Unlike the vehicle text, it carries no phones or balance and ends with the payment place.
    return QStringLiteral("Abone:") + a.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
           a.value(QStringLiteral("soyadi")).toString() + QLatin1Char(' ') +
           DataRoutines::addressLine(a, DataRoutines::AddressStyle::Message) + QLatin1Char(' ') +
           l.value(QStringLiteral("urun")).toString() + QLatin1Char(' ') +
           number(l.value(QStringLiteral("miktar")).toDouble()) + QLatin1Char(' ') +
           l.value(QStringLiteral("birim")).toString() + QLatin1Char(' ') +
           l.value(QStringLiteral("teslim_eden")).toString();
}

QString DailySales::creditMessage(const QString &adi, const QString &soyadi, Money kalan,
                                  bool processing)
{
    // The only difference is a blank before "TL": for `kalan` shown as 50, true gives "50 TL
    // veresiyeniz…" and false gives "50TL veresiyeniz…".
    return QStringLiteral("Sayın ") + adi + QLatin1Char(' ') + soyadi + QStringLiteral(": ") +
           kalan.toPlain() +
           (processing ? QStringLiteral(" TL veresiyeniz hesabınıza aktarılmıştır")
                       : QStringLiteral("TL veresiyeniz hesabınıza aktarılmıştır"));
}

QString DailySales::placeMobile(const QString &place) const
{
    // Trimmed, so a number of blanks alone comes back empty.
    return Lookups(m_db).placeMobile(place).trimmed();
}

} // namespace zozir
