/*
 * Finds the lowest-numbered active subscriber who already holds a phone number, and words the
 * question the operator is then asked. The number is first reduced to a lookup key, which the
 * import code also uses when it compares phones. In one query, the key is matched as a suffix of
 * each of the ten landline columns and as an exact value of `cep_tel`.
 */
#include "PhoneDuplicates.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

QString PhoneDuplicates::lookupKey(const QString &phone)
{
    // Example: "02125551234" has 11 characters and does not start with "05", so its key is
    // "5551234". "05321234567" and "5551234" stay whole.
    return phone.size() == 11 && !phone.startsWith(QLatin1String("05")) ? phone.right(7) : phone;
}

std::optional<PhoneDuplicates::Owner> PhoneDuplicates::find(const QSqlDatabase &db,
                                                            const QString &phone)
{
    // An empty number would become the pattern "%" and match every filled column, so no lookup is
    // made.
    if (phone.isEmpty())
        return std::nullopt;
    const QString key = lookupKey(phone);
    // "Ends with" is a pattern: the key's own wildcard characters must not act as wildcards.
    QString escaped = key;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Example: the key "55_1" becomes "%55\_1", so only a literal underscore matches at that
    // place.
    const QString pattern = QLatin1Char('%') + escaped;
    QStringList ends;
    QVariantList binds;
    for (const char *c : {"telefon", "telefon2", "telefon3", "telefon4", "telefon5", "telefon6",
                          "telefon7", "telefon8", "telefon9", "telefon10"}) {
        ends << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QString::fromLatin1(c));
        binds << pattern;
    }
    // The mobile value is bound last, after the ten pattern binds, to match the placeholder order
    // of the query.
    binds << key;
    QSqlQuery q = Sql::exec(
        db,
        QStringLiteral("SELECT abone_no, adi, soyadi FROM abone WHERE aktif = '1' AND (%1 OR "
                       "cep_tel = ?) ORDER BY abone_no LIMIT 1")
            .arg(ends.join(QStringLiteral(" OR "))),
        binds);
    std::optional<Owner> out;
    // Because of ORDER BY abone_no LIMIT 1, the answer is the lowest matching number when several
    // subscribers share the phone.
    if (q.next())
        out = Owner{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    q.finish();
    return out;
}

QString PhoneDuplicates::question(const Owner &o)
{
    // Lines are separated by lone carriage returns, and the doubled one leaves a blank line before
    // the question.
    return QStringLiteral("Bu telefon numarası daha önce ") + QString::number(o.aboneNo) +
           QStringLiteral(" no`lu,\r") + o.adi + QLatin1Char(' ') + o.soyadi +
           QStringLiteral(" adına kaydedilmiş.\r\rTekrar kaydetmek istiyor musunuz?");
}

} // namespace zozir
