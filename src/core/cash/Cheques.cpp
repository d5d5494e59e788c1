/*
 * Keeps the cheque and bond register in `cek_senet`. search turns the filter bar into a WHERE
 * clause with bound values, in step with its placeholders, and orders it by one grid column with
 * `sira_no` breaking ties. rowOf reads each result by column position. add and update run check
 * first and write nothing when it refuses. values then turns the typed fields into column values
 * in EntryColumns order. Dates stay "dd.MM.yyyy" text and are compared as yyyymmdd numbers through
 * dateKey and dayKey.
 */
#include "Cheques.h"

#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/ReportSelection.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QSqlQuery>

namespace zozir {

const QString Cheques::Cek = QStringLiteral("Çek");
const QString Cheques::Senet = QStringLiteral("Senet");
const QString Cheques::Verilen = QStringLiteral("Verilen (Borç)");
const QString Cheques::Alinan = QStringLiteral("Alınan (Alacak)");
const QString Cheques::SpecialChoice = QStringLiteral("Özel Seçim");
const QString Cheques::ReportName = QStringLiteral("cek_senet");

namespace {

// The trailing space lets WHERE and ORDER BY be appended directly. rowOf reads these columns by
// index, so both must change together.
const QString RowColumns = QStringLiteral(
    "SELECT sira_no, islem_tarihi, vade_tarihi, cinsi, turu, durum, evrak_no, tutar, banka_adi, "
    "banka_sube, hesap_no, cirolu, ciro_edilen, ciro_eden, kesideci, aciklama FROM cek_senet ");

// The columns an entry writes, in the order of Cheques::values.
const QStringList EntryColumns = {
    QStringLiteral("islem_tarihi"), QStringLiteral("vade_tarihi"), QStringLiteral("cinsi"),
    QStringLiteral("turu"),         QStringLiteral("durum"),       QStringLiteral("evrak_no"),
    QStringLiteral("tutar"),        QStringLiteral("banka_adi"),   QStringLiteral("banka_sube"),
    QStringLiteral("hesap_no"),     QStringLiteral("cirolu"),      QStringLiteral("ciro_edilen"),
    QStringLiteral("ciro_eden"),    QStringLiteral("kesideci"),    QStringLiteral("aciklama")};

Cheques::Row rowOf(const QSqlQuery &q)
{
    Cheques::Row r;
    r.siraNo = q.value(0).toLongLong();
    r.islemTarihi = q.value(1).toString();
    r.vadeTarihi = q.value(2).toString();
    r.cinsi = q.value(3).toString();
    r.turu = q.value(4).toString();
    r.durum = q.value(5).toString();
    r.evrakNo = q.value(6).toString();
    r.tutar = q.value(7);
    r.bankaAdi = q.value(8).toString();
    r.bankaSube = q.value(9).toString();
    r.hesapNo = q.value(10).toString();
    r.cirolu = Flags::on(q.value(11));
    r.ciroEdilen = q.value(12).toString();
    r.ciroEden = q.value(13).toString();
    r.kesideci = q.value(14).toString();
    r.aciklama = q.value(15).toString();
    return r;
}

// A typed date: empty, or a day "dd.MM.yyyy" stored in that form.
bool readDate(const QString &typed, QString *stored)
{
    // Surrounding blanks are ignored. An empty field is valid and stores empty text.
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        stored->clear();
        return true;
    }
    const QDate d = DateText::parseShortDate(t);
    if (!d.isValid())
        return false;
    *stored = DateText::shortDate(d);
    return true;
}

QString orderColumn(Cheques::Column c, Sql::Dialect dialect)
{
    // Text columns go through Turkish collation for the connection's dialect. Dates sort by their
    // numeric key and the amount sorts numerically.
    auto text = [dialect](const char *column) {
        return TurkishCollation::orderByColumn(QStringLiteral("cek_senet"), QLatin1String(column),
                                               {}, dialect);
    };
    switch (c) {
    case Cheques::Column::IslemTarihi:
        return Cheques::dateKey(QStringLiteral("islem_tarihi"));
    case Cheques::Column::VadeTarihi:
        return Cheques::dateKey(QStringLiteral("vade_tarihi"));
    case Cheques::Column::Tutar:
        return QStringLiteral("tutar");
    case Cheques::Column::Cinsi:
        return text("cinsi");
    case Cheques::Column::Turu:
        return text("turu");
    case Cheques::Column::EvrakNo:
        return text("evrak_no");
    case Cheques::Column::Kesideci:
        return text("kesideci");
    case Cheques::Column::Banka:
        return text("banka_adi");
    case Cheques::Column::Sube:
        return text("banka_sube");
    case Cheques::Column::HesapNo:
        return text("hesap_no");
    case Cheques::Column::CiroEden:
        return text("ciro_eden");
    case Cheques::Column::CiroEdilen:
        return text("ciro_edilen");
    case Cheques::Column::Durum:
        return text("durum");
    }
    // Reached only for a value outside the enum's listed cases.
    return QStringLiteral("sira_no");
}

} // namespace

QString Cheques::dateKey(const QString &column)
{
    // Arithmetic reads the digits of each piece in SQLite and MariaDB alike; no date function
    // of either dialect is needed.
    return QStringLiteral("(substr(%1, 7, 4) * 10000 + substr(%1, 4, 2) * 100 + substr(%1, 1, 2))")
        .arg(column);
}

qint64 Cheques::dayKey(const QDate &day)
{
    // The same yyyymmdd form as dateKey, so 1 August 2025 binds as 20250801 and BETWEEN compares
    // like with like.
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

QStringList Cheques::statuses() const
{
    // Blank states are skipped and DISTINCT keeps each state once.
    QStringList out = Sql::texts(
        m_db, QStringLiteral("SELECT DISTINCT durum FROM durumlar WHERE durum <> '' ORDER BY ") +
                  TurkishCollation::orderBy(QStringLiteral("durum"), m_db));
    return out;
}

QList<Cheques::Row> Cheques::search(const Criteria &criteria) const
{
    return search(criteria, Sort());
}

QList<Cheques::Row> Cheques::search(const Criteria &c, const Sort &sort) const
{
    // Each condition pushes its binds in the same order as its placeholders; joining with AND
    // keeps them aligned.
    QStringList where;
    QVariantList binds;
    if (c.specialChoice) {
        // Nothing chosen in the panel selects nothing.
        if (c.statuses.isEmpty())
            return {};
        where << QStringLiteral("durum IN (%1)")
                     .arg(QStringList(c.statuses.size(), QStringLiteral("?")).join(u", "));
        for (const QString &s : c.statuses)
            binds << s;
    } else if (!c.durum.isEmpty()) {
        where << Schema::searchFoldExpression(QStringLiteral("durum")) +
                     QStringLiteral(" LIKE ? ESCAPE '!'");
        binds << Sql::likePrefix(TurkishText::searchFold(c.durum));
    }
    // BETWEEN includes both ends. An unticked range adds neither condition nor binds.
    auto range = [&](bool on, const QString &column, const QDate &from, const QDate &to) {
        if (!on)
            return;
        where << dateKey(column) + QStringLiteral(" BETWEEN ? AND ?");
        binds << dayKey(from) << dayKey(to);
    };
    range(c.byIslemTarihi, QStringLiteral("islem_tarihi"), c.islemFrom, c.islemTo);
    range(c.byVadeTarihi, QStringLiteral("vade_tarihi"), c.vadeFrom, c.vadeTo);
    if (c.kind != Kind::All) {
        where << QStringLiteral("cinsi = ?");
        binds << (c.kind == Kind::Cheque ? Cek : Senet);
    }
    if (c.direction != Direction::All) {
        // By the first word, as the register has always matched it.
        where << QStringLiteral("turu LIKE ?");
        binds << (c.direction == Direction::Given ? QStringLiteral("Verilen%")
                                                  : QStringLiteral("Alınan%"));
    }

    QString sql = RowColumns;
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    const QString dir = sort.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The tie-break on `sira_no` takes the same direction, so rows with equal keys keep a fixed
    // order.
    sql += QStringLiteral("ORDER BY ") + orderColumn(sort.column, Sql::dialectOf(m_db)) + dir +
           QStringLiteral(", sira_no") + dir;
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    QList<Row> out;
    while (q.next())
        out << rowOf(q);
    return out;
}

std::optional<Cheques::Row> Cheques::row(qint64 siraNo) const
{
    // An unknown number yields nullopt rather than an empty row.
    QSqlQuery q = Sql::exec(m_db, RowColumns + QStringLiteral("WHERE sira_no = ?"), {siraNo});
    if (!q.next())
        return std::nullopt;
    return rowOf(q);
}

Cheques::Entry Cheques::entryOf(const Row &r)
{
    Entry e;
    e.islemTarihi = r.islemTarihi;
    e.vadeTarihi = r.vadeTarihi;
    e.cinsi = r.cinsi;
    e.turu = r.turu;
    e.durum = r.durum;
    e.evrakNo = r.evrakNo;
    // A NULL amount becomes an empty field, which values turns back into NULL when saved again.
    e.tutar = r.tutar.isNull() ? QString() : Money::fromVariant(r.tutar).toPlain();
    e.bankaAdi = r.bankaAdi;
    e.bankaSube = r.bankaSube;
    e.hesapNo = r.hesapNo;
    e.cirolu = r.cirolu;
    e.ciroEdilen = r.ciroEdilen;
    e.ciroEden = r.ciroEden;
    e.kesideci = r.kesideci;
    e.aciklama = r.aciklama;
    return e;
}

// Checks run in dialog order: transaction date, due date, amount. The first failure returns with
// the field to focus, and `stored` is thrown away here. An empty amount skips the amount check.
Cheques::SaveResult Cheques::check(const Entry &e)
{
    SaveResult r;
    QString stored;
    if (!readDate(e.islemTarihi, &stored)) {
        r.message = QStringLiteral("İşlem tarihi geçerli bir tarih değil (gg.aa.yyyy).");
        r.field = Field::IslemTarihi;
        return r;
    }
    if (!readDate(e.vadeTarihi, &stored)) {
        r.message = QStringLiteral("Vade tarihi geçerli bir tarih değil (gg.aa.yyyy).");
        r.field = Field::VadeTarihi;
        return r;
    }
    if (!e.tutar.trimmed().isEmpty()) {
        QString why;
        if (!Limits::parseAmount(e.tutar, &why)) {
            r.message = why;
            r.field = Field::Tutar;
            return r;
        }
    }
    r.saved = true;
    return r;
}

QVariantList Cheques::values(const Entry &e) const
{
    QString islem, vade;
    readDate(e.islemTarihi, &islem);
    readDate(e.vadeTarihi, &vade);
    const QString typed = e.tutar.trimmed();
    // A blank amount binds as a NULL of type double, keeping the column's type for the driver.
    const QVariant tutar =
        typed.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : Money::parse(typed).toVariant();
    // The order must match EntryColumns. Free-text fields other than the chosen kind, direction,
    // state and note are trimmed.
    return {islem,
            vade,
            e.cinsi,
            e.turu,
            e.durum,
            e.evrakNo.trimmed(),
            tutar,
            e.bankaAdi.trimmed(),
            e.bankaSube.trimmed(),
            e.hesapNo.trimmed(),
            Flags::onText(e.cirolu),
            e.ciroEdilen.trimmed(),
            e.ciroEden.trimmed(),
            e.kesideci.trimmed(),
            e.aciklama};
}

Cheques::SaveResult Cheques::add(const Entry &e) const
{
    SaveResult r = check(e);
    if (!r.saved)
        return r;
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO cek_senet (%1) VALUES (%2)")
                      .arg(EntryColumns.join(u", "),
                           QStringList(EntryColumns.size(), QStringLiteral("?")).join(u", ")),
                  values(e));
    // The new row's `sira_no` comes from the driver's last insert id.
    r.siraNo = q.lastInsertId().toLongLong();
    return r;
}

Cheques::SaveResult Cheques::update(qint64 siraNo, const Entry &e) const
{
    SaveResult r = check(e);
    if (!r.saved)
        return r;
    QStringList sets;
    for (const QString &c : EntryColumns)
        sets << c + QStringLiteral(" = ?");
    QVariantList binds = values(e);
    // `siraNo` goes last to fill the WHERE placeholder after the SET values.
    binds << siraNo;
    if (Sql::execCount(
            m_db, QStringLiteral("UPDATE cek_senet SET %1 WHERE sira_no = ?").arg(sets.join(u", ")),
            binds) == 0) {
        r.saved = false;
        r.message = QStringLiteral("Kayıt bulunamadı; başka bir yerden silinmiş olabilir.");
        return r;
    }
    r.siraNo = siraNo;
    return r;
}

bool Cheques::remove(qint64 siraNo) const
{
    // True only when a row was actually deleted.
    return Sql::execCount(m_db, QStringLiteral("DELETE FROM cek_senet WHERE sira_no = ?"),
                          {siraNo}) > 0;
}

void Cheques::setNote(qint64 siraNo, const QString &aciklama) const
{
    // Writes the note alone, with no check, and does not look at the affected count; an unknown
    // number changes nothing.
    Sql::exec(m_db, QStringLiteral("UPDATE cek_senet SET aciklama = ? WHERE sira_no = ?"),
              {aciklama, siraNo});
}

QString Cheques::reportSelection(const QList<Row> &rows) const
{
    // The numbers keep the list's order, and the answer is always the fixed ReportName.
    QList<qint64> keys;
    keys.reserve(rows.size());
    for (const Row &r : rows)
        keys << r.siraNo;
    ReportSelection::fill(m_db, keys);
    return ReportName;
}

} // namespace zozir
