#include "SubscriberRegister.h"

#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishText.h"

#include <QSqlField>
#include <QSqlQuery>

namespace zozir {

namespace {

const QString ListSelect = QStringLiteral("SELECT abone_no, adi, soyadi, firma_adi, telefon, "
                                          "mahalle, cadde, site_adi, blok, sokak, apartman, "
                                          "no1, abonelik, kat, grup, sonbakiye FROM abone ");

QString likePrefix(const QString &text)
{
    QString e = text;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e + QLatin1Char('%');
}

} // namespace

const QStringList &SubscriberRegister::listColumns()
{
    return Schema::gridColumns();
}

const QStringList &SubscriberRegister::listCaptions()
{
    static const QStringList c = {"No",    "Adı",      "Soyadı", "Firma Adı", "Telefon",  "Mahalle",
                                  "Cadde", "Site Adı", "Blok",   "Sokak",     "Apartman", "No",
                                  "D:",    "Kat",      "Grup",   "Bakiye"};
    return c;
}

bool SubscriberRegister::Filter::empty() const
{
    return firma.isEmpty() && adi.isEmpty() && soyadi.isEmpty() && telefon.isEmpty() &&
           grup.isEmpty();
}

SubscriberRegister::Query SubscriberRegister::activeList(const QString &orderBy)
{
    Query q;
    q.sql = ListSelect + QStringLiteral("WHERE aktif = '1'");
    if (!orderBy.isEmpty() && listColumns().contains(orderBy))
        q.sql += QStringLiteral(" ORDER BY ") + orderBy;
    q.countSql = QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '1'");
    return q;
}

SubscriberRegister::Query SubscriberRegister::deletedList()
{
    return {ListSelect + QStringLiteral("WHERE aktif = '0' AND abone_no <> 0 ORDER BY abone_no"),
            QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '0' AND abone_no <> 0"),
            {}};
}

SubscriberRegister::Query SubscriberRegister::byNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
        return activeList();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    Query q;
    q.sql = ListSelect + QStringLiteral("WHERE aktif = '1' AND abone_no = ?");
    q.binds = {ok ? QVariant(n) : QVariant(-1)}; // not a whole number: an empty list
    return q;
}

namespace {

// Prefix LIKE on columns indexed with NOCASE: each condition is an index range. NOCASE folds
// only plain Latin letters, so the text is also tried in Turkish upper and lower case ("öz"
// finds "Öz Lokanta").
QString prefixCondition(const QStringList &columns, const QString &value, QVariantList &binds)
{
    // Variants that differ only in plain Latin letters are the same range for NOCASE.
    auto asciiFolded = [](QString t) {
        for (QChar &ch : t)
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + 32);
        return t;
    };
    QStringList variants, seen;
    for (const QString &v : {value, TurkishText::upper(value), TurkishText::lower(value)})
        if (!seen.contains(asciiFolded(v))) {
            seen << asciiFolded(v);
            variants << v;
        }
    QStringList any;
    for (const QString &c : columns)
        for (const QString &v : variants) {
            any << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(c);
            binds << likePrefix(v);
        }
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Phones are digits: a prefix is a range, which the phone indexes answer.
QString phonePrefixCondition(const QString &prefix, QVariantList &binds)
{
    QStringList any;
    QStringList phones = {"telefon", "cep_tel", "telefon2"};
    for (int i = 3; i <= 10; ++i)
        phones << QStringLiteral("telefon%1").arg(i);
    for (const QString &c : phones) {
        any << QStringLiteral("(%1 >= ? AND %1 < ? AND %1 <> '')").arg(c);
        binds << prefix << prefix + QChar(0xFFFF);
    }
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

SubscriberRegister::Query listWhere(const QStringList &where)
{
    SubscriberRegister::Query q;
    const QString condition = where.isEmpty()
                                  ? QString()
                                  : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    q.sql = ListSelect + condition;
    q.countSql = QStringLiteral("SELECT COUNT(*) FROM abone ") + condition;
    return q;
}

} // namespace

SubscriberRegister::Query SubscriberRegister::combined(const Filter &f)
{
    QStringList where;
    QVariantList binds;
    auto add = [&](const QStringList &columns, const QString &value) {
        if (!value.isEmpty())
            where << prefixCondition(columns, value, binds);
    };
    add({QStringLiteral("firma_adi")}, f.firma);
    add({QStringLiteral("adi"), QStringLiteral("adi2")}, f.adi);
    add({QStringLiteral("soyadi"), QStringLiteral("soyadi2")}, f.soyadi);
    if (!f.telefon.isEmpty())
        where << phonePrefixCondition(f.telefon, binds);
    add({QStringLiteral("grup")}, f.grup);
    Query q = listWhere(where);
    q.binds = binds;
    return q;
}

bool SubscriberRegister::Advanced::empty() const
{
    for (const QString &v : {adi, soyadi, grup, yol, ozelKod, telefon, firma, mahalle, cadde, sokak,
                             apartman, site, no1, daire, urun, blok, bakiyeFrom})
        if (!v.isEmpty())
            return false;
    return true;
}

SubscriberRegister::Query SubscriberRegister::advanced(const Advanced &f)
{
    if (f.empty())
        return activeList();
    QStringList where = {QStringLiteral("aktif = '1'")};
    QVariantList binds;
    auto add = [&](const QStringList &columns, const QString &value) {
        if (!value.isEmpty())
            where << prefixCondition(columns, value, binds);
    };
    // Route and special code are numbers: a box that holds no number finds nobody.
    auto equalNumber = [&](const QString &column, const QString &value) {
        if (value.isEmpty())
            return;
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        where << QStringLiteral("%1 = ?").arg(column);
        binds << (ok ? QVariant(n) : QVariant(QStringLiteral("-")));
    };
    add({QStringLiteral("adi"), QStringLiteral("adi2")}, f.adi);
    add({QStringLiteral("soyadi"), QStringLiteral("soyadi2")}, f.soyadi);
    add({QStringLiteral("grup")}, f.grup);
    equalNumber(QStringLiteral("yol"), f.yol);
    equalNumber(QStringLiteral("ozel_kod"), f.ozelKod);
    if (!f.telefon.isEmpty())
        where << phonePrefixCondition(f.telefon, binds);
    add({QStringLiteral("firma_adi")}, f.firma);
    add({QStringLiteral("mahalle")}, f.mahalle);
    add({QStringLiteral("cadde")}, f.cadde);
    add({QStringLiteral("sokak")}, f.sokak);
    add({QStringLiteral("apartman")}, f.apartman);
    add({QStringLiteral("site_adi")}, f.site);
    add({QStringLiteral("no1")}, f.no1);
    add({QStringLiteral("abonelik")}, f.daire);
    add({QStringLiteral("urun_adi")}, f.urun);
    add({QStringLiteral("blok")}, f.blok);
    // Balance range: both bounds included; the upper bound alone is no condition.
    bool okFrom = false, okTo = false;
    const qlonglong from = f.bakiyeFrom.toLongLong(&okFrom);
    const qlonglong to = f.bakiyeTo.toLongLong(&okTo);
    if (okFrom && okTo) {
        where << QStringLiteral("sonbakiye BETWEEN ? AND ?");
        binds << from << to;
    } else if (okFrom) {
        where << QStringLiteral("sonbakiye >= ?");
        binds << from;
    }
    Query q = listWhere(where);
    q.sql += QStringLiteral(" ORDER BY abone_no");
    q.binds = binds;
    return q;
}

SubscriberRegister::Query SubscriberRegister::reordered(const Query &q, const QString &column,
                                                        bool descending)
{
    if (!listColumns().contains(column))
        return q;
    Query out = q;
    const int at = int(out.sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    if (at >= 0)
        out.sql.truncate(at);
    out.sql += QStringLiteral(" ORDER BY ") + column +
               (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out;
}

QVariant SubscriberRegister::nextNumber() const
{
    if (Sql::scalar(m_db, QStringLiteral("SELECT abone_no FROM admin ORDER BY id LIMIT 1"))
            .toString() != QLatin1String("0"))
        return {};
    const bool anyActive =
        Sql::scalar(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM abone WHERE aktif = '1')"))
            .toInt();
    if (!anyActive)
        return 1;
    return Sql::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(abone_no), 0) + 1 FROM abone"))
        .toInt();
}

QSqlRecord SubscriberRegister::newRow(const QDateTime &now) const
{
    QSqlRecord r = m_db.record(QStringLiteral("abone"));
    for (int i = 0; i < r.count(); ++i)
        r.setNull(i);
    QSqlQuery a =
        Sql::exec(m_db, QStringLiteral("SELECT bayi_il, bayi_ilce FROM admin ORDER BY id LIMIT 1"));
    if (a.next()) {
        r.setValue(QStringLiteral("il"), a.value(0));
        r.setValue(QStringLiteral("ilce"), a.value(1));
    }
    a.finish();
    r.setValue(QStringLiteral("aktif"), QStringLiteral("1"));
    r.setValue(QStringLiteral("tarih"), DateText::isoDateTime(now));
    r.setValue(QStringLiteral("abone_no"), nextNumber());
    return r;
}

SubscriberRegister::SaveResult SubscriberRegister::save(const QSqlRecord &draft, int original) const
{
    const QString mobile = draft.value(QStringLiteral("cep_tel")).toString();
    if (!mobile.isEmpty() && mobile.size() != 11)
        return SaveResult::MobileLength;
    if (draft.value(QStringLiteral("grup")).toString().isEmpty())
        return SaveResult::GroupMissing;
    bool numberOk = false;
    draft.value(QStringLiteral("abone_no")).toString().toInt(&numberOk);
    if (!numberOk)
        return SaveResult::DuplicateNumber; // no usable number: the same message, the row stays
    QStringList names;
    QVariantList values;
    for (int i = 0; i < draft.count(); ++i) {
        names << draft.fieldName(i);
        values << draft.value(i);
    }
    try {
        Transaction tx(m_db);
        if (original < 0) {
            QStringList marks(names.size(), QStringLiteral("?"));
            QStringList quoted;
            for (const QString &n : names)
                quoted << QLatin1Char('`') + n + QLatin1Char('`');
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO abone (%1) VALUES (%2)")
                          .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      values);
        } else {
            QStringList sets;
            for (const QString &n : names)
                sets << QLatin1Char('`') + n + QStringLiteral("` = ?");
            values << original;
            if (Sql::execCount(m_db,
                               QStringLiteral("UPDATE abone SET %1 WHERE abone_no = ?")
                                   .arg(sets.join(QStringLiteral(", "))),
                               values) != 1)
                return SaveResult::DuplicateNumber;
        }
        tx.commit();
    } catch (const DbError &) {
        return SaveResult::DuplicateNumber;
    }
    return SaveResult::Saved;
}

void SubscriberRegister::moveToDeleted(int aboneNo, const QDate &) const
{
    Transaction tx(m_db);
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET durum = '0' WHERE abone_no = ?"),
              {aboneNo});
    Sql::exec(m_db, QStringLiteral("UPDATE abone SET aktif = '0' WHERE abone_no = ?"), {aboneNo});
    tx.commit();
}

void SubscriberRegister::restore(int aboneNo) const
{
    Transaction tx(m_db);
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET durum = '1' WHERE abone_no = ?"),
              {aboneNo});
    Sql::exec(m_db, QStringLiteral("UPDATE abone SET aktif = '1' WHERE abone_no = ?"), {aboneNo});
    tx.commit();
}

void SubscriberRegister::deleteCompletely(int aboneNo, const QDate &today) const
{
    if (aboneNo == 0)
        return; // the pseudo-subscriber of unknown callers stays
    Transaction tx(m_db);
    Sql::exec(m_db,
              QStringLiteral("UPDATE satislar SET abone_no = 0, silinen_tarih = ?, eski_aboneno = "
                             "? WHERE abone_no = ?"),
              {DateText::shortDate(today), QString::number(aboneNo), aboneNo});
    Sql::exec(m_db, QStringLiteral("DELETE FROM abone WHERE abone_no = ?"), {aboneNo});
    tx.commit();
}

std::vector<SubscriberRegister::GridColumn> SubscriberRegister::gridLayout() const
{
    const QStringList &cols = listColumns();
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT * FROM abone_grid LIMIT 1"));
    QSqlRecord r;
    if (q.next())
        r = q.record();
    q.finish();
    if (r.isEmpty()) {
        Sql::exec(m_db, QStringLiteral("INSERT INTO abone_grid DEFAULT VALUES"));
        return gridLayout();
    }
    if (r.value(QStringLiteral("abone_no_boy")).isNull() ||
        r.value(QStringLiteral("site_adi_boy")).isNull()) {
        saveGridWidths(Schema::gridDefaultWidths());
        return gridLayout();
    }
    std::vector<GridColumn> out;
    for (const QString &c : cols)
        out.push_back({c, r.value(c).toString() == QLatin1String("True"),
                       r.value(c + QStringLiteral("_boy")).toInt()});
    return out;
}

void SubscriberRegister::saveGridWidths(const std::vector<int> &widths) const
{
    const QStringList &cols = listColumns();
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < cols.size() && i < int(widths.size()); ++i) {
        sets << QStringLiteral("`%1_boy` = ?").arg(cols[i]);
        values << widths[size_t(i)];
    }
    Sql::exec(m_db, QStringLiteral("UPDATE abone_grid SET ") + sets.join(QStringLiteral(", ")),
              values);
}

} // namespace zozir
