/*
 * Reads and writes a subscriber's rows of `sikayet_abone` and lists the definition texts that its
 * flag columns `sikayet1` to `sikayet30` point to. The flag columns are built by number from
 * MaxKinds. load keeps the queried rows in the member model and remembers the number. add, update
 * and remove write straight to the database and leave the model as it was, so a caller reloads to
 * see their effect. Column names, placeholders and bound flag values are all produced in the order
 * 1 to MaxKinds, which keeps each `?` paired with its own column.
 */
#include "Complaints.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

namespace {

// The column of flag n, counted from 1: n = 3 gives `sikayet3`.
QString flagColumn(int n)
{
    return QStringLiteral("sikayet%1").arg(n);
}

// All flag column names with `sikayet1` first; the SQL texts below join this list and depend on it
// having the same order as flagValues.
QStringList flagColumns()
{
    QStringList c;
    for (int n = 1; n <= Complaints::MaxKinds; ++n)
        c << flagColumn(n);
    return c;
}

// Flags as 1 or 0 with index 0 first, so entry i binds to column `sikayet(i+1)`.
QVariantList flagValues(const Complaints::Flags &flags)
{
    QVariantList v;
    for (const bool f : flags)
        v << (f ? 1 : 0);
    return v;
}

} // namespace

Complaints::Complaints(Database &dm) : m_dm(dm) {}

QStringList Complaints::definitions() const
{
    // Flag n is the n-th row the table gives; in SQLite that is insertion (rowid) order.
    const QString order = Sql::dialectOf(m_dm.db()) == Sql::Dialect::SQLite
                              ? QStringLiteral(" ORDER BY rowid")
                              : QString();
    // LIMIT is bound to MaxKinds, so no more texts come back than there are flag columns.
    QSqlQuery q = Sql::exec(m_dm.db(),
                            QStringLiteral("SELECT sikayet FROM sikayet_tanimlama") + order +
                                QStringLiteral(" LIMIT ?"),
                            {MaxKinds});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    q.finish();
    return out;
}

void Complaints::load(int aboneNo)
{
    m_aboneNo = aboneNo;
    try {
        QSqlQuery q = Sql::exec(m_dm.db(),
                                QStringLiteral("SELECT sira_no, abone_no, tarih, %1, web FROM "
                                               "sikayet_abone WHERE abone_no = ? "
                                               "ORDER BY tarih, sira_no")
                                    .arg(flagColumns().join(QStringLiteral(", "))),
                                {aboneNo});
        // exec or the model's load may raise DbError; the catch then clears the model, so no rows
        // of the previously loaded subscriber stay shown, and passes the error on.
        m_model.load(q);
    } catch (const DbError &) {
        m_model.clear();
        throw;
    }
}

Complaints::Flags Complaints::flagsOf(const SnapshotModel &model, int row)
{
    // Value-initialised, so every flag starts false and becomes true only where its column
    // converts to a non-zero integer.
    Flags f{};
    for (int n = 1; n <= MaxKinds; ++n)
        f[size_t(n - 1)] = model.value(row, flagColumn(n)).toInt() != 0;
    return f;
}

qint64 Complaints::add(int aboneNo, const QDateTime &tarih, const Flags &flags)
{
    // Binds follow the column list: abone_no, then tarih as ISO text, then the MaxKinds flags.
    // `web` is not named, so the insert does not set it.
    QVariantList binds = {aboneNo, DateText::isoDateTime(tarih)};
    binds << flagValues(flags);
    // `, ?` repeated MaxKinds times adds one placeholder per flag after the two fixed ones.
    QSqlQuery q =
        Sql::exec(m_dm.db(),
                  QStringLiteral("INSERT INTO sikayet_abone (abone_no, tarih, %1) VALUES (?, ?%2)")
                      .arg(flagColumns().join(QStringLiteral(", ")),
                           QStringLiteral(", ?").repeated(MaxKinds)),
                  binds);
    // The new `sira_no` is the driver's last insert id.
    return q.lastInsertId().toLongLong();
}

void Complaints::update(qint64 siraNo, int aboneNo, const QDateTime &tarih, const Flags &flags)
{
    QVariantList binds = {aboneNo, DateText::isoDateTime(tarih)};
    binds << flagValues(flags);
    // siraNo is bound last because the WHERE placeholder comes after every SET placeholder.
    binds << siraNo;
    // The join gives "sikayet1 = ?, sikayet2 = ?, …", and the added " = ?" completes the last
    // column.
    Sql::exec(m_dm.db(),
              QStringLiteral("UPDATE sikayet_abone SET abone_no = ?, tarih = ?, %1, web = '2' "
                             "WHERE sira_no = ?")
                  .arg(flagColumns().join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?")),
              binds);
}

void Complaints::remove(qint64 siraNo)
{
    Sql::exec(m_dm.db(), QStringLiteral("DELETE FROM sikayet_abone WHERE sira_no = ?"), {siraNo});
}

} // namespace zozir
