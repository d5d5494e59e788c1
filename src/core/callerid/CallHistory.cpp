/*
 * Builds and runs SELECTs over arayanlar for the call-history list and loads the rows into a
 * SnapshotModel. Every load goes through run, which remembers the WHERE text and its binds. sortBy
 * uses them to rerun the same list with a new ORDER BY. Typed search text becomes bound values
 * only: prefix LIKE patterns with their wildcards escaped, and subscriber numbers normalized to
 * plain digits.
 */
#include "CallHistory.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/SortToggle.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSqlQuery>

namespace zozir {

namespace {

// A prefix for LIKE: the typed text's own % and _ are letters, not wildcards.
QString prefixPattern(const QString &text)
{
    // The backslash is escaped first; otherwise the backslashes added for % and _ would be doubled
    // again. For example, "a_b" becomes "a\_b%".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

// `arayanlar.abone_no` is text written as a plain number, so "007" must look for "7".
QString subscriberText(const QString &digits)
{
    bool ok = false;
    // For example, " 007 " gives 7 and then "7". Text that fails to convert, such as "12a" or a
    // number too large for qlonglong, is kept trimmed as typed.
    const qlonglong n = digits.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : digits.trimmed();
}

} // namespace

const QList<CallHistory::Column> &CallHistory::columns()
{
    // This order sets the SELECT column order, the header indexes and the indexes sortBy accepts.
    static const QList<Column> c = {{QStringLiteral("zaman"), QStringLiteral("Tarih")},
                                    {QStringLiteral("saat"), QStringLiteral("Saat")},
                                    {QStringLiteral("abone_no"), QStringLiteral("A. No")},
                                    {QStringLiteral("adi"), QStringLiteral("Adı Soyadı")},
                                    {QStringLiteral("tel"), QStringLiteral("Telefon")}};
    return c;
}

CallHistory::CallHistory(Database &dm) : m_dm(dm) {}

void CallHistory::loadSubscriber(int aboneNo)
{
    // The number is bound as text because the column holds text.
    run(QStringLiteral("WHERE abone_no = ?"), {QString::number(aboneNo)},
        QStringLiteral("zaman DESC, saat DESC, Kimlik DESC"));
}

void CallHistory::loadDay(const QDate &day)
{
    // The day is compared as its short date text, the form zaman holds.
    run(QStringLiteral("WHERE zaman = ?"), {DateText::shortDate(day)},
        QStringLiteral("saat DESC, Kimlik DESC"));
}

void CallHistory::search(const Search &s)
{
    // The conditions are collected first and joined once, so whichever box is the first
    // filled one opens the list.
    QStringList conditions;
    QVariantList binds;
    // Only aboneNo is trimmed before the emptiness test. An adi of one space counts as filled and
    // becomes the pattern " %".
    if (!s.aboneNo.trimmed().isEmpty()) {
        conditions << QStringLiteral("abone_no = ?");
        binds << subscriberText(s.aboneNo);
    }
    if (!s.adi.isEmpty()) {
        conditions << QStringLiteral("adi LIKE ? ESCAPE '\\'");
        binds << prefixPattern(s.adi);
    }
    if (!s.tel.isEmpty()) {
        conditions << QStringLiteral("tel LIKE ? ESCAPE '\\'");
        binds << prefixPattern(s.tel);
    }
    // With no condition, the WHERE is empty and every row is listed.
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    run(where, binds, QStringLiteral("zaman ASC, saat ASC, Kimlik ASC"));
}

std::optional<Qt::SortOrder> CallHistory::sortBy(int column)
{
    // Returning here runs no query and leaves the toggle unadvanced.
    if (!m_loaded || column < 0 || column >= columns().size())
        return std::nullopt;
    const bool descending = SortToggle::next();
    const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Texts in Turkish order; the day and the time keep their own.
    const QString name = columns().at(column).name;
    // Kimlik follows in the same direction, so rows equal in the chosen column keep a fixed order.
    // For example, sorting by adi descending gives the collated adi expression with DESC, then
    // "Kimlik DESC".
    const bool timed = name == QLatin1String("zaman") || name == QLatin1String("saat");
    run(m_where, m_binds,
        (timed ? name : TurkishCollation::orderByColumn(QStringLiteral("arayanlar"), name)) + dir +
            QStringLiteral(", Kimlik") + dir);
    return descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void CallHistory::run(const QString &where, const QVariantList &binds, const QString &order)
{
    QStringList names;
    for (const Column &c : columns())
        names << c.name;
    const QString sql = QStringLiteral("SELECT %1 FROM arayanlar %2 ORDER BY %3")
                            .arg(names.join(QStringLiteral(", ")), where, order);
    // These are stored before the query runs. After a failure, m_loaded is still true, and sortBy
    // reruns the same condition.
    m_where = where;
    m_binds = binds;
    m_loaded = true;
    try {
        QSqlQuery q = Sql::exec(m_dm.db(), sql, binds);
        m_model.load(q);
    } catch (const DbError &) {
        // The model is emptied so no stale rows stay shown, then the DbError goes on to the
        // caller.
        m_model.clear();
        throw;
    }
    // Titles are set again after each load.
    for (int i = 0; i < columns().size(); ++i)
        m_model.setHeaderData(i, Qt::Horizontal, columns().at(i).title);
}

} // namespace zozir
