/*
 * Reads and writes the staff rows of `teslim_eden` through the Sql helpers on the connection given
 * to the constructor. `list` and `member` share one column list and one row-to-Member conversion,
 * so the column order and `memberOf`'s indexes must stay in step. `entryOf` turns a stored Member
 * into the texts the edit panel shows. `save` goes the other way: it parses the salary and both
 * dates, stops on the first bad one with a field marker, trims and cuts the texts to their column
 * widths, then updates that row or inserts a new one.
 */
#include "Personnel.h"

#include "data/DateText.h"
#include "data/Limits.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSqlQuery>

namespace zozir {

namespace {

// The order of these columns is the index order `memberOf` reads, from 0 for personel_no to 8 for
// dogum_tarihi, so a column added here must be read there at its position. Callers append their
// own WHERE or ORDER BY.
const QString Columns =
    QStringLiteral("SELECT personel_no, adi_soyadi, adres, telefon, cep_tel, maas, ise_baslama, "
                   "sigorta_no, dogum_tarihi FROM teslim_eden");

// Reads the current row of `q` by position, not by name, so it works only on queries built from
// `Columns`.
Personnel::Member memberOf(const QSqlQuery &q)
{
    Personnel::Member m;
    m.personelNo = q.value(0).toLongLong();
    m.adiSoyadi = q.value(1).toString();
    m.adres = q.value(2).toString();
    m.telefon = q.value(3).toString();
    m.cepTel = q.value(4).toString();
    m.maas = Money::fromVariant(q.value(5));
    m.iseBaslama = DateText::dateOf(q.value(6));
    m.sigortaNo = q.value(7).toString();
    m.dogumTarihi = DateText::dateOf(q.value(8));
    return m;
}

// A typed day: empty is no date (NULL), else a day "dd.MM.yyyy" stored as the ISO day.
bool readDay(const QString &typed, QVariant *stored)
{
    // Trimmed first, so a box holding only spaces counts as empty and is stored as NULL rather
    // than refused.
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        *stored = QVariant(QMetaType::fromType<QString>());
        return true;
    }
    // An invalid day refuses the whole save, and `*stored` is left untouched for the caller.
    const QDate d = DateText::parseShortDate(t);
    if (!d.isValid())
        return false;
    *stored = DateText::isoDate(d);
    return true;
}

} // namespace

QList<Personnel::Member> Personnel::list() const
{
    // personel_no is the second sort key, so two people with the same name keep a fixed order
    // between calls. The collation expression is built for the dialect of `m_db`.
    QSqlQuery q =
        Sql::exec(m_db, Columns + QStringLiteral(" ORDER BY %1, personel_no")
                                      .arg(TurkishCollation::orderByColumn(
                                          QStringLiteral("teslim_eden"),
                                          QStringLiteral("adi_soyadi"), {}, Sql::dialectOf(m_db))));
    QList<Member> out;
    while (q.next())
        out << memberOf(q);
    return out;
}

std::optional<Personnel::Member> Personnel::member(qint64 personelNo) const
{
    // Only the first row is read; no row gives nullopt.
    QSqlQuery q = Sql::exec(m_db, Columns + QStringLiteral(" WHERE personel_no = ?"), {personelNo});
    if (!q.next())
        return std::nullopt;
    return memberOf(q);
}

Personnel::Entry Personnel::entryOf(const Member &m)
{
    Entry e;
    e.adiSoyadi = m.adiSoyadi;
    e.adres = m.adres;
    e.telefon = m.telefon;
    e.cepTel = m.cepTel;
    // A zero salary shows as an empty box, and saving an empty box writes a default-constructed
    // Money, so zero and "not given" round-trip to the same stored value.
    e.maas = m.maas.isZero() ? QString() : m.maas.toDisplay();
    // An invalid date becomes empty text, which `readDay` turns back into NULL. Loading a member
    // and saving the entry unchanged therefore keeps a missing date missing.
    e.iseBaslama = m.iseBaslama.isValid() ? DateText::shortDate(m.iseBaslama) : QString();
    e.sigortaNo = m.sigortaNo;
    e.dogumTarihi = m.dogumTarihi.isValid() ? DateText::shortDate(m.dogumTarihi) : QString();
    return e;
}

Personnel::SaveResult Personnel::save(qint64 personelNo, const Entry &entry) const
{
    SaveResult r;
    Money maas;
    // An empty or all-space salary skips parsing and keeps the default Money.
    if (!entry.maas.trimmed().isEmpty()) {
        QString why;
        const std::optional<Money> typed = Limits::parseAmount(entry.maas, &why);
        if (!typed) {
            // The parser's reason gets the field name in front, and `field` tells the panel which
            // box to focus.
            r.message = QStringLiteral("Maaş: ") + why;
            r.field = Field::Maas;
            return r;
        }
        maas = *typed;
    }
    QVariant start, birth;
    if (!readDay(entry.iseBaslama, &start)) {
        r.message = QStringLiteral("İşe başlama tarihi geçerli bir tarih değil (gg.aa.yyyy).");
        r.field = Field::IseBaslama;
        return r;
    }
    if (!readDay(entry.dogumTarihi, &birth)) {
        r.message = QStringLiteral("Doğum tarihi geçerli bir tarih değil (gg.aa.yyyy).");
        r.field = Field::DogumTarihi;
        return r;
    }
    // Texts are cut to their columns, as the boxes do; a stricter server would refuse them.
    const QVariantList values = {entry.adiSoyadi.trimmed().left(NameWidth),
                                 entry.adres.trimmed().left(AddressWidth),
                                 entry.telefon.trimmed().left(PhoneWidth),
                                 entry.cepTel.trimmed().left(PhoneWidth),
                                 maas.toVariant(),
                                 start,
                                 entry.sigortaNo.trimmed().left(InsuranceWidth),
                                 birth};
    if (personelNo > 0) {
        // `values` is in the SET order, and personelNo is appended last for the WHERE placeholder.
        Sql::exec(m_db,
                  QStringLiteral("UPDATE teslim_eden SET adi_soyadi = ?, adres = ?, telefon = ?, "
                                 "cep_tel = ?, maas = ?, ise_baslama = ?, sigorta_no = ?, "
                                 "dogum_tarihi = ? WHERE personel_no = ?"),
                  values + QVariantList{personelNo});
        r.personelNo = personelNo;
    } else {
        // The same `values` fit the INSERT column list, which leaves out personel_no, so the
        // database hands out the number.
        const QSqlQuery q = Sql::exec(
            m_db,
            QStringLiteral("INSERT INTO teslim_eden (adi_soyadi, adres, telefon, cep_tel, "
                           "maas, ise_baslama, sigorta_no, dogum_tarihi) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, ?)"),
            values);
        // The new number is read from the insert query, so the caller can go on editing the row it
        // just created.
        r.personelNo = q.lastInsertId().toLongLong();
    }
    r.saved = true;
    return r;
}

bool Personnel::remove(qint64 personelNo) const
{
    // True only when a row was deleted, so an unknown number answers false.
    return Sql::execCount(m_db, QStringLiteral("DELETE FROM teslim_eden WHERE personel_no = ?"),
                          {personelNo}) > 0;
}

} // namespace zozir
