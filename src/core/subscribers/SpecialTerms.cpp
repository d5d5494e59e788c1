/*
 * Reads and edits a subscriber's rows of `urun_iskonto` and converts prices between typed text,
 * stored value and display text. add inserts only the subscriber number and product name and
 * leaves both price fields to update. update rewrites the name, net price and discount of one row
 * at once, found by its rowid. The price helpers treat NULL and blank stored text alike as a price
 * that is not set.
 */
#include "SpecialTerms.h"
#include "data/Lookups.h"

#include "data/Limits.h"
#include "data/Money.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

QList<SpecialTerms::Term> SpecialTerms::of(int aboneNo) const
{
    // Ordering by rowid gives the rows in insertion order. The rowid travels in each Term, so
    // update and remove can find the row again.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT rowid, urun_adi, net_fiyat, fiyat FROM "
                                           "urun_iskonto WHERE abone_no = ? ORDER BY rowid"),
                            {aboneNo});
    QList<Term> out;
    // net_fiyat stays a QVariant, so NULL can be told apart from a price of zero.
    while (q.next())
        out << Term{q.value(0).toLongLong(), q.value(1).toString(), q.value(2),
                    q.value(3).toString()};
    q.finish();
    return out;
}

QStringList SpecialTerms::productNames() const
{
    return Lookups(m_db).list(Lookups::List::Products, {Lookups::Order::ByEntry, true});
}

qint64 SpecialTerms::add(int aboneNo, const QString &urunAdi) const
{
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi) VALUES (?, ?)"),
        {aboneNo, urunAdi});
    return q.lastInsertId().toLongLong();
}

void SpecialTerms::update(const Term &term) const
{
    // Every field is written from the Term, so callers must pass the whole edited row and not only
    // the part that changed.
    Sql::exec(m_db,
              QStringLiteral("UPDATE urun_iskonto SET urun_adi = ?, net_fiyat = ?, fiyat = ? "
                             "WHERE rowid = ?"),
              {term.urunAdi, term.netFiyat, term.iskonto, term.rowid});
}

void SpecialTerms::remove(qint64 rowid) const
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM urun_iskonto WHERE rowid = ?"), {rowid});
}

std::optional<QVariant> SpecialTerms::parsePrice(const QString &text)
{
    // A blank entry becomes a null QVariant of type Double, which binds as SQL NULL rather than as
    // an empty text.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    bool ok = false;
    const Money m = Money::parse(text, &ok);
    // Negative amounts, and amounts outside Limits' range, are refused just like unreadable text.
    if (!ok || m < Money() || !Limits::amountInRange(m))
        return std::nullopt;
    return m.toVariant();
}

// Older rows may hold an empty text where no price was set.
static bool unset(const QVariant &stored)
{
    // NULL, empty text and text of blanks only all count as unset.
    return stored.isNull() || stored.toString().trimmed().isEmpty();
}

QString SpecialTerms::priceText(const QVariant &stored)
{
    return unset(stored) ? QString() : Money::fromVariant(stored).toPlain();
}

QString SpecialTerms::priceDisplay(const QVariant &stored)
{
    return unset(stored) ? QString() : Money::fromVariant(stored).toDisplay();
}

} // namespace zozir
