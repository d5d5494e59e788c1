/*
 * Keeps a subscriber's `emanet` movements (containers given or taken back) in step with product
 * stock in `urunler` and the summary column `abone.emanet`. `add` records a movement through
 * `DataRoutines` and shifts main stock against its direction. `remove` locks one movement and
 * undoes its stock effect where the linked delivery made it, or in main stock otherwise. It then
 * deletes the movement and rebuilds the summary. `removeAll` deletes movements and rebuilds the
 * summary without any stock change.
 */
#include "Deposits.h"

#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Lookups.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

namespace {

void changeMainStock(const QSqlDatabase &db, const QString &material, qint64 delta)
{
    // A material that is no product matches no row: the movement is kept without stock.
    Sql::exec(db,
              QStringLiteral("UPDATE urunler SET stok_durumu = COALESCE(stok_durumu, 0) + ? "
                             "WHERE urun_adi = ?"),
              {delta, material});
}

} // namespace

QList<Deposits::Movement> Deposits::movements(int aboneNo) const
{
    // Newest day first, and within a day the higher `id` first.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT id, Tarih, malzeme, adet, durum, satis_id "
                                           "FROM emanet WHERE abone_no = ? "
                                           "ORDER BY Tarih DESC, id DESC"),
                            {aboneNo});
    QList<Movement> out;
    while (q.next()) {
        Movement m;
        m.id = q.value(0).toLongLong();
        m.tarih = DateText::dateOf(q.value(1));
        m.malzeme = q.value(2).toString();
        m.adet = q.value(3).toLongLong();
        m.durum = q.value(4).toString();
        // Kept as a QVariant so a movement without a sales line stays NULL and `remove` can tell
        // the two cases apart.
        m.satisId = q.value(5);
        out << m;
    }
    return out;
}

QString Deposits::listText(int aboneNo) const
{
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("SELECT Tarih, adet, malzeme FROM emanet WHERE abone_no = ? "
                                 "ORDER BY Tarih DESC, id DESC"),
                  {aboneNo});
    QString out;
    // Each entry reads "date  count  Adet material"; entries are appended one after another with
    // nothing between them.
    while (q.next())
        out += DateText::shortDate(DateText::dateOf(q.value(0))) + QStringLiteral("  ") +
               q.value(1).toString() + QStringLiteral("  Adet ") + q.value(2).toString();
    return out;
}

QStringList Deposits::materials() const
{
    return Lookups(m_db).list(Lookups::List::Products, {Lookups::Order::ByName, true});
}

QString Deposits::refreshSummary(int aboneNo) const
{
    // Rebuild and read in one transaction, so the answered summary is the one just written.
    Transaction tx(m_db);
    DataRoutines(m_db).RefreshDepositSummary(aboneNo);
    const QString summary =
        Sql::scalar(m_db, QStringLiteral("SELECT emanet FROM abone WHERE abone_no = ?"), {aboneNo})
            .toString();
    tx.commit();
    return summary;
}

qint64 Deposits::add(int aboneNo, const QString &material, qint64 count, const QString &status,
                     const QDate &day) const
{
    // The count is checked against the quantity limit as a double; a refusal throws before the
    // transaction opens.
    if (!Limits::quantityInRange(double(count)))
        throw DbError(Limits::quantityMessage());
    Transaction tx(m_db);
    const qint64 id =
        DataRoutines(m_db).RecordDeposit(aboneNo, material, count, status, QVariant(), day);
    // A given container lowers main stock and any other status raises it: 3 given gives -3.
    changeMainStock(m_db, material, status == Given ? -count : count);
    tx.commit();
    return id;
}

bool Deposits::remove(qint64 id) const
{
    Transaction tx(m_db);
    // Locked: a second seat removing the same movement waits, then finds it gone.
    const QSqlRecord q = Sql::lockedRow(
        m_db,
        QStringLiteral("SELECT abone_no, malzeme, adet, durum, satis_id FROM emanet WHERE id = ?"),
        {id});
    // A movement already removed by another seat answers false, and nothing is written.
    if (q.isEmpty())
        return false;
    const int aboneNo = q.value(0).toInt();
    const QString material = q.value(1).toString();
    const qint64 count = q.value(2).toLongLong();
    const bool given = q.value(3).toString() == Given;
    const QVariant saleId = q.value(4);
    // Undoing a given container puts it back; undoing a return takes it out again.
    const qint64 back = given ? count : -count;

    bool linked = false;
    if (!saleId.isNull()) {
        QSqlQuery line = Sql::exec(
            m_db, QStringLiteral("SELECT emanet, teslim_eden FROM satislar WHERE satis_no = ?"),
            {saleId});
        if (line.next()) {
            linked = true;
            const QString empty = line.value(0).toString();
            const QString place = line.value(1).toString();
            // The result is released before further statements run on the same connection.
            line.finish();
            // The delivery moved the empties at its payment place, and only for a product that
            // has an empty container: the stock is put right where the delivery changed it.
            if (!empty.isEmpty() && !place.isEmpty())
                DataRoutines(m_db).DecreaseStock(material, -back, place);
            else if (!empty.isEmpty())
                changeMainStock(m_db, material, back);
            // The linked line's empties count is reset to its `miktar`.
            Sql::exec(
                m_db,
                QStringLiteral("UPDATE satislar SET emanet_miktar = miktar WHERE satis_no = ?"),
                {saleId});
        }
    }
    // A movement with no sale, or whose sales line is gone, puts the stock right in `urunler`
    // only.
    if (!linked)
        changeMainStock(m_db, material, back);
    Sql::exec(m_db, QStringLiteral("DELETE FROM emanet WHERE id = ?"), {id});
    // Rebuilt after the delete so the summary leaves out the removed movement.
    DataRoutines(m_db).RefreshDepositSummary(aboneNo);
    tx.commit();
    return true;
}

void Deposits::removeAll(int aboneNo) const
{
    Transaction tx(m_db);
    // Unlike `remove`, the deleted movements change no stock.
    Sql::exec(m_db, QStringLiteral("DELETE FROM emanet WHERE abone_no = ?"), {aboneNo});
    DataRoutines(m_db).RefreshDepositSummary(aboneNo);
    tx.commit();
}

} // namespace zozir
