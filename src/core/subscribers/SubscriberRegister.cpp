/*
 * Builds the subscriber list queries as SQL text with positional binds and runs the register's
 * reads and writes on the connection it holds. Each builder returns a Query whose count statement,
 * when there is one, uses the same binds in the same order as the list, so numbers() and count()
 * can both run with list.binds. save() and Batch::add() first pass the same refusal() checks in
 * the same order. An edit writes only changed columns plus a balance difference; a batch inserts
 * through one reused prepared statement. Moving, restoring and deleting change the sales and the
 * row inside one transaction each.
 */
#include "SubscriberRegister.h"

#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <optional>

namespace zozir {

namespace {

// Every list query starts with this text, whose trailing space lets a WHERE or a join follow
// directly. numbers() reads abone_no as column 0.
const QString ListSelect = QStringLiteral("SELECT abone_no, adi, soyadi, firma_adi, telefon, "
                                          "mahalle, cadde, site_adi, blok, sokak, apartman, "
                                          "no1, abonelik, kat, grup, sonbakiye FROM abone ");

} // namespace

const QStringList &SubscriberRegister::listColumns()
{
    return Schema::gridColumns();
}

const QStringList &SubscriberRegister::listCaptions()
{
    // Matched to listColumns by position: sixteen captions, the second "No" heading no1 and "D:"
    // heading abonelik.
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
    // Only a name found in listColumns is put into the ORDER BY; any other orderBy leaves the list
    // unordered.
    q.sql = ListSelect + QStringLiteral("WHERE aktif = '1'");
    if (!orderBy.isEmpty() && listColumns().contains(orderBy))
        q.sql += QStringLiteral(" ORDER BY ") +
                 TurkishCollation::orderByColumn(QStringLiteral("abone"), orderBy);
    q.countSql = QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '1'");
    return q;
}

SubscriberRegister::Query SubscriberRegister::deletedList()
{
    // Number 0 is left out of the deleted list. No binds: both statements are fixed text.
    return {ListSelect + QStringLiteral("WHERE aktif = '0' AND abone_no <> 0 ORDER BY abone_no"),
            QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '0' AND abone_no <> 0"),
            {}};
}

SubscriberRegister::Query SubscriberRegister::byNumber(const QString &text)
{
    const QString t = text.trimmed();
    // Blank or "-" gives the whole active list with its count. A number query gets no countSql, so
    // count() returns -1 for it.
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

// Phones are digits: a prefix is a range, which the phone indexes answer.
QString phonePrefixCondition(const QString &prefix, QVariantList &binds)
{
    // Eleven columns are checked: telefon, cep_tel, telefon2 and telefon3 to telefon10. Each adds
    // two binds, 22 in all, appended to the caller's list in placeholder order.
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

// The list and the count share one condition text, so one bind list serves both.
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

// The text boxes of a search as (column, typed text); an empty box is no condition.
using Boxes = QList<std::pair<QString, QString>>;

// The text boxes go through the folded search text (Schema::textSearch), which also leaves out
// rows that are not active; the other conditions stay on `abone`. Without them the count reads
// the search text alone; with only the balance range beside them, the count walks the balance
// index and checks each number against the matches, taken once, never reading the register's
// rows. `balance` names its column as %1: a unary + keeps an index from driving where another
// loop should. The list and its count bind the same values in the same order.
SubscriberRegister::Query searchQuery(const Boxes &boxes, bool activeOnly, QStringList where,
                                      const QVariantList &binds, const QString &balance = {},
                                      const QVariantList &balanceBinds = {},
                                      Sql::Dialect dialect = Sql::Dialect::SQLite)
{
    const Schema::TextSearch text = Schema::textSearch(boxes, activeOnly, dialect);
    SubscriberRegister::Query q;
    // No text box filled: everything is queried on `abone` directly, and the plain column name is
    // used for the balance.
    if (text.condition.isEmpty()) {
        // The desk lists by number; the register keeps the order its phone indexes give.
        if (activeOnly)
            where.prepend(QStringLiteral("aktif = '1'"));
        if (!balance.isEmpty())
            where << balance.arg(QStringLiteral("sonbakiye"));
        q = listWhere(where);
        if (activeOnly)
            q.sql += QStringLiteral(" ORDER BY abone_no");
        // Where-binds come first and balance binds last, matching the order of their placeholders
        // in the condition.
        q.binds = binds + balanceBinds;
        return q;
    }
    // Taken before the text condition is prepended; afterwards `where` could never be empty.
    const bool textOnly = where.isEmpty();
    where.prepend(text.condition);
    QString condition = QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!balance.isEmpty())
        condition += QStringLiteral(" AND ") + balance.arg(QStringLiteral("+sonbakiye"));
    q.sql = ListSelect + text.join + condition + QStringLiteral(" ORDER BY ") + text.order;
    // text.order serves both as the list's ORDER BY and as the column compared with +abone_no.
    // With textOnly there are no where-binds, so text.binds followed by balanceBinds still lines
    // up with this statement.
    if (textOnly && !balance.isEmpty())
        q.countSql = QStringLiteral("SELECT COUNT(*) FROM abone WHERE +abone_no IN (SELECT %1 "
                                    "FROM %2 WHERE %3) AND %4")
                         .arg(text.order, text.countFrom, text.condition,
                              balance.arg(QStringLiteral("sonbakiye")));
    else
        q.countSql = QStringLiteral("SELECT COUNT(*) FROM ") +
                     (textOnly ? text.countFrom : QStringLiteral("abone ") + text.join) + condition;
    // The text condition was prepended, so its binds lead, then the where-binds, then the balance
    // binds.
    q.binds = text.binds + binds + balanceBinds;
    return q;
}

} // namespace

SubscriberRegister::Query SubscriberRegister::combined(const Filter &f, Sql::Dialect dialect)
{
    // activeOnly is false here, so deleted rows are found as well. The phone is not a text box: it
    // goes through the range condition, not the folded search text.
    const Boxes boxes = {{QStringLiteral("firma_adi"), f.firma},
                         {QStringLiteral("adi"), f.adi},
                         {QStringLiteral("soyadi"), f.soyadi},
                         {QStringLiteral("grup"), f.grup}};
    QStringList where;
    QVariantList binds;
    if (!f.telefon.isEmpty())
        where << phonePrefixCondition(f.telefon, binds);
    return searchQuery(boxes, false, where, binds, {}, {}, dialect);
}

bool SubscriberRegister::Advanced::empty() const
{
    for (const QString &v : {adi, soyadi, grup, yol, ozelKod, telefon, firma, mahalle, cadde, sokak,
                             apartman, site, no1, daire, urun, blok, bakiyeFrom})
        if (!v.isEmpty())
            return false;
    return true;
}

SubscriberRegister::Query SubscriberRegister::advanced(const Advanced &f, Sql::Dialect dialect)
{
    // Nothing filled: the active list ordered by number, with its count.
    if (f.empty())
        return activeList();
    const Boxes boxes = {
        {QStringLiteral("adi"), f.adi},         {QStringLiteral("soyadi"), f.soyadi},
        {QStringLiteral("grup"), f.grup},       {QStringLiteral("firma_adi"), f.firma},
        {QStringLiteral("mahalle"), f.mahalle}, {QStringLiteral("cadde"), f.cadde},
        {QStringLiteral("sokak"), f.sokak},     {QStringLiteral("apartman"), f.apartman},
        {QStringLiteral("site_adi"), f.site},   {QStringLiteral("no1"), f.no1},
        {QStringLiteral("abonelik"), f.daire},  {QStringLiteral("urun_adi"), f.urun},
        {QStringLiteral("blok"), f.blok}};
    QStringList where;
    QVariantList binds;
    // Route and special code are numbers: a box that holds no number finds nobody.
    auto equalNumber = [&](const QString &column, const QString &value) {
        if (value.isEmpty())
            return;
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        where << QStringLiteral("%1 = ?").arg(column);
        binds << (ok ? QVariant(n) : QVariant(QStringLiteral("-")));
    };
    equalNumber(QStringLiteral("yol"), f.yol);
    equalNumber(QStringLiteral("ozel_kod"), f.ozelKod);
    if (!f.telefon.isEmpty())
        where << phonePrefixCondition(f.telefon, binds);
    // Balance range: both bounds included; the upper bound alone is no condition.
    bool okFrom = false, okTo = false;
    // Example: from "100" and to "" gives sonbakiye >= 100. From "" and to "500" gives no
    // condition. From "500" and to "100" is a BETWEEN that finds nobody. Signed values such as
    // "-5" parse.
    const qlonglong from = f.bakiyeFrom.toLongLong(&okFrom);
    const qlonglong to = f.bakiyeTo.toLongLong(&okTo);
    QString balance;
    QVariantList balanceBinds;
    if (okFrom && okTo) {
        balance = QStringLiteral("%1 BETWEEN ? AND ?");
        balanceBinds << from << to;
    } else if (okFrom) {
        balance = QStringLiteral("%1 >= ?");
        balanceBinds << from;
    }
    return searchQuery(boxes, true, where, binds, balance, balanceBinds, dialect);
}

SubscriberRegister::Query SubscriberRegister::reordered(const Query &q, const QString &column,
                                                        bool descending)
{
    // An unknown column returns the query untouched, so no other text reaches the SQL.
    if (!listColumns().contains(column))
        return q;
    Query out = q;
    // Every builder puts ORDER BY at the very end, so cutting at the last one removes only the
    // order. countSql and binds carry over unchanged.
    const int at = int(out.sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    if (at >= 0)
        out.sql.truncate(at);
    out.sql += QStringLiteral(" ORDER BY ") +
               TurkishCollation::orderByColumn(QStringLiteral("abone"), column) +
               (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out;
}

QSqlRecord SubscriberRegister::row(int aboneNo) const
{
    return DataRoutines::subscriberRow(m_db, aboneNo);
}

QList<qint64> SubscriberRegister::numbers(const Query &list) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The stored SQL is adapted to the connection's dialect before it is prepared. A forward-only
    // cursor is enough for one pass over the rows.
    q.prepare(Sql::forDialect(list.sql, Sql::dialectOf(m_db)));
    for (const QVariant &v : list.binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(QStringLiteral("Liste okunamadı."));
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

int SubscriberRegister::count(const Query &list) const
{
    // Only byNumber leaves countSql empty.
    if (list.countSql.isEmpty())
        return -1;
    return Sql::scalar(m_db, list.countSql, list.binds).toInt();
}

QVariant SubscriberRegister::nextNumber() const
{
    // The first admin row's abone_no acts as the switch: "0" means automatic numbering, and
    // anything else returns a null QVariant.
    if (Sql::scalar(m_db, QStringLiteral("SELECT abone_no FROM admin ORDER BY id LIMIT 1"))
            .toString() != QLatin1String("0"))
        return {};
    const bool anyActive =
        Sql::scalar(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM abone WHERE aktif = '1')"))
            .toInt();
    // With no active rows, numbering restarts at 1 even if deleted rows hold higher numbers.
    if (!anyActive)
        return 1;
    // Deleted rows count toward the maximum: active 1 to 5 with a deleted 9 gives 10.
    return Sql::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(abone_no), 0) + 1 FROM abone"))
        .toInt();
}

QSqlRecord SubscriberRegister::newRow(const QDateTime &now) const
{
    QSqlRecord r = m_db.record(QStringLiteral("abone"));
    // Every field starts null, so only the values set below are filled.
    for (int i = 0; i < r.count(); ++i)
        r.setNull(i);
    QSqlQuery a =
        Sql::exec(m_db, QStringLiteral("SELECT bayi_il, bayi_ilce FROM admin ORDER BY id LIMIT 1"));
    // Without an admin row, il and ilce stay null.
    if (a.next()) {
        r.setValue(QStringLiteral("il"), a.value(0));
        r.setValue(QStringLiteral("ilce"), a.value(1));
    }
    a.finish();
    r.setValue(QStringLiteral("aktif"), QStringLiteral("1"));
    r.setValue(QStringLiteral("tarih"), DateText::isoDateTime(now));
    // Null under manual numbering, leaving the number to be typed.
    r.setValue(QStringLiteral("abone_no"), nextNumber());
    return r;
}

namespace {

// Columns that only postings write: deliveries, collections and deposits change them by
// relative updates, never by storing a value read earlier.
bool postingOwned(const QString &column)
{
    // An edit never writes these columns as values. The balance reaches the row only as a relative
    // difference in save().
    return column == QLatin1String("emanet") || column == QLatin1String("sonbakiye");
}

std::optional<Money> balanceOf(const QVariant &v)
{
    // Null or blank counts as a default Money, so an empty balance box passes.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return Money();
    // Typed text goes through parseAmount. Other variants are converted and range-checked, and an
    // out-of-range throw becomes a refusal.
    if (v.typeId() == QMetaType::QString)
        return Limits::parseAmount(v.toString());
    try {
        const Money m = Money::fromVariant(v);
        return Limits::amountInRange(m) ? std::optional<Money>(m) : std::nullopt;
    } catch (const AmountOutOfRange &) {
        return std::nullopt;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null and empty text are treated as equal, while null and "x" differ.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ||
               (a.isNull() ? b.toString().isEmpty() : a.toString().isEmpty());
    // Values of different types match by their text, so 5 and "5" are the same value and the
    // column is not rewritten.
    return a == b || a.toString() == b.toString();
}

// The save rules in their order; on a pass, the balance as it will be stored.
std::optional<SubscriberRegister::SaveResult> refusal(const QSqlRecord &draft, Money &balance)
{
    using R = SubscriberRegister::SaveResult;
    // Rules in order: mobile length, group, number, balance. Example: a 10-character mobile
    // "5321234567" stops at MobileLength before the group is looked at.
    const QString mobile = draft.value(QStringLiteral("cep_tel")).toString();
    if (!mobile.isEmpty() && mobile.size() != 11)
        return R::MobileLength;
    if (draft.value(QStringLiteral("grup")).toString().isEmpty())
        return R::GroupMissing;
    bool numberOk = false;
    // Null, blank or non-numeric text fails toInt and is refused before any SQL runs.
    draft.value(QStringLiteral("abone_no")).toString().toInt(&numberOk);
    if (!numberOk)
        return R::DuplicateNumber; // no usable number: the same message, the row stays
    const std::optional<Money> b = balanceOf(draft.value(QStringLiteral("sonbakiye")));
    if (!b)
        return R::BadBalance;
    // The out parameter is set only when every rule passes.
    balance = *b;
    return std::nullopt;
}

QString insertSql(const QStringList &names)
{
    // Example: {abone_no, adi} gives INSERT INTO abone (`abone_no`, `adi`) VALUES (?, ?).
    QStringList marks(names.size(), QStringLiteral("?"));
    QStringList quoted;
    for (const QString &n : names)
        quoted << QLatin1Char('`') + n + QLatin1Char('`');
    return QStringLiteral("INSERT INTO abone (%1) VALUES (%2)")
        .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

SubscriberRegister::SaveResult SubscriberRegister::save(const QSqlRecord &draft, int original,
                                                        const QSqlRecord &before) const
{
    Money checkedBalance;
    if (const auto refused = refusal(draft, checkedBalance))
        return *refused;
    // Always holds a value: refusal() set it on its pass.
    const std::optional<Money> balance = checkedBalance;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < draft.count(); ++i) {
        const QString name = draft.fieldName(i);
        // A new row writes every draft field, with the balance replaced by the checked amount.
        if (original < 0) {
            names << name;
            values << (name == QLatin1String("sonbakiye") ? balance->toVariant() : draft.value(i));
        } else if (!postingOwned(name) && name != QLatin1String("abone_no") &&
                   (before.isEmpty() || before.indexOf(name) < 0 ||
                    !sameValue(before.value(name), draft.value(i)))) {
            names << name;
            values << draft.value(i);
        }
    }
    // The balance typed by a user with the right: its difference to what he saw.
    Money balanceChange;
    if (original >= 0 && !before.isEmpty()) {
        const std::optional<Money> seen = balanceOf(before.value(QStringLiteral("sonbakiye")));
        // Example: the user saw 100 and typed 150, so +50 is added. If a posting meanwhile made
        // the balance 120, the row ends at 170. When the seen balance is unreadable, value_or
        // makes the change zero.
        balanceChange = *balance - seen.value_or(*balance);
    }
    try {
        Transaction tx(m_db);
        if (original < 0) {
            Sql::exec(m_db, insertSql(names), values);
        } else {
            QStringList sets;
            for (const QString &n : names)
                sets << QLatin1Char('`') + n + QStringLiteral("` = ?");
            if (!balanceChange.isZero()) {
                sets << QStringLiteral("sonbakiye = ROUND(COALESCE(sonbakiye, 0) + ?, 4)");
                values << balanceChange.toVariant();
            }
            // Bound last, for the WHERE placeholder after every SET value.
            values << original;
            // Also when nothing changed, the row must still be there.
            const bool stored =
                sets.isEmpty()
                    ? Sql::scalar(m_db,
                                  QStringLiteral("SELECT COUNT(*) FROM abone WHERE abone_no = ?"),
                                  {original})
                              .toInt() == 1
                    : Sql::execCount(m_db,
                                     QStringLiteral("UPDATE abone SET %1 WHERE abone_no = ?")
                                         .arg(sets.join(QStringLiteral(", "))),
                                     values) == 1;
            // No row matched `original`, so the method returns before commit.
            if (!stored)
                return SaveResult::DuplicateNumber;
        }
        tx.commit();
    } catch (const DbError &) {
        // Any database error in the transaction is reported with the same result as a taken
        // number.
        return SaveResult::DuplicateNumber;
    }
    return SaveResult::Saved;
}

SubscriberRegister::Batch::Batch(const QSqlDatabase &db) : m_db(db) {}

SubscriberRegister::Batch::~Batch() = default;

SubscriberRegister::SaveResult SubscriberRegister::Batch::add(const QSqlRecord &draft)
{
    Money balance;
    if (const auto refused = refusal(draft, balance))
        return *refused;
    QStringList names;
    for (int i = 0; i < draft.count(); ++i)
        names << draft.fieldName(i);
    // The prepared insert is reused while drafts have the same columns in the same order; a
    // different column list prepares a new one.
    if (!m_insert || names != m_columns) {
        m_columns = names;
        m_insert = std::make_unique<QSqlQuery>(m_db);
        if (!m_insert->prepare(insertSql(names))) {
            // Resetting makes the next add() prepare again instead of using a failed statement.
            m_insert.reset();
            return SaveResult::DuplicateNumber;
        }
    }
    for (int i = 0; i < draft.count(); ++i)
        m_insert->bindValue(i, m_columns.at(i) == QLatin1String("sonbakiye") ? balance.toVariant()
                                                                             : draft.value(i));
    if (m_insert->exec())
        return SaveResult::Saved;
    // A row the table refuses (a number taken meanwhile) is undone by the database alone and
    // the batch's earlier rows stay in the caller's transaction. Anything else (a full disk, a
    // lost server, a deadlock) may have ended that transaction: the whole batch stops.
    const QSqlError e = m_insert->lastError();
    const int code = e.nativeErrorCode().toInt();
    // SQLite extended codes keep the primary code in their low byte, so 19 plus any multiple of
    // 256 counts. For other dialects, only the listed server codes count as a refused row.
    const bool rowRefused = Sql::dialectOf(m_db) == Sql::Dialect::SQLite
                                ? (code & 0xff) == 19 // SQLITE_CONSTRAINT and its kinds
                                : (code == 1048 || code == 1062 || code == 1264 || code == 1364 ||
                                   code == 1366 || code == 1406 || code == 1452);
    // The prepared statement stays, so a caller that recovers can keep adding.
    if (!rowRefused)
        throw DbError(e.text());
    return SaveResult::DuplicateNumber;
}

void SubscriberRegister::moveToDeleted(int aboneNo, const QDate &) const
{
    Transaction tx(m_db);
    // The date parameter is unused. The sales and the row change together in one transaction.
    Sql::exec(m_db, QStringLiteral("UPDATE satislar SET durum = '0' WHERE abone_no = ?"),
              {aboneNo});
    Sql::exec(m_db, QStringLiteral("UPDATE abone SET aktif = '0' WHERE abone_no = ?"), {aboneNo});
    tx.commit();
}

void SubscriberRegister::restore(int aboneNo) const
{
    Transaction tx(m_db);
    // Mirrors moveToDeleted: sales back to durum '1', the row back to active.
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
    // Sales are reassigned before the row is deleted. The former number is stored as text, the
    // date in short form.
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
    // Only the first abone_grid row is read.
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT * FROM abone_grid LIMIT 1"));
    QSqlRecord r;
    if (q.next())
        r = q.record();
    q.finish();
    if (r.isEmpty()) {
        // The recursion reads again and ends once insertDefaults has given the table a row.
        Sql::insertDefaults(m_db, QStringLiteral("abone_grid"));
        return gridLayout();
    }
    // A row missing these widths gets the default widths written, then is read again.
    if (r.value(QStringLiteral("abone_no_boy")).isNull() ||
        r.value(QStringLiteral("site_adi_boy")).isNull()) {
        saveGridWidths(Schema::gridDefaultWidths());
        return gridLayout();
    }
    std::vector<GridColumn> out;
    const std::vector<int> &defaults = Schema::gridDefaultWidths();
    for (int i = 0; i < cols.size(); ++i) {
        // A column is shown when its flag reads "True".
        const int width = r.value(cols[i] + QStringLiteral("_boy")).toInt();
        // Chosen example: default 60 and stored 80 is chosen. Stored 60 or 0 is not.
        out.push_back({cols[i], r.value(cols[i]).toString() == QLatin1String("True"), width,
                       width > 0 && i < int(defaults.size()) && width != defaults[size_t(i)]});
    }
    return out;
}

void SubscriberRegister::saveGridWidths(const std::vector<int> &widths) const
{
    const QStringList &cols = listColumns();
    QStringList sets;
    QVariantList values;
    // Pairs run to the shorter of the two lists, so extra widths are ignored.
    for (int i = 0; i < cols.size() && i < int(widths.size()); ++i) {
        sets << QStringLiteral("`%1_boy` = ?").arg(cols[i]);
        values << widths[size_t(i)];
    }
    // No WHERE: every abone_grid row gets the widths.
    Sql::exec(m_db, QStringLiteral("UPDATE abone_grid SET ") + sets.join(QStringLiteral(", ")),
              values);
}

} // namespace zozir
