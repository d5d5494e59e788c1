#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zozir {

// Does another active subscriber already have this phone? Asked when the cursor leaves a
// phone box of the record or the customer-phones window; the answer never blocks saving.
class PhoneDuplicates
{
public:
    struct Owner
    {
        int aboneNo;
        QString adi;
        QString soyadi;
    };
    // An 11-digit landline (not "05...") is looked for by its last seven digits at the end of
    // the landline columns; anything else whole. `cep_tel` must equal it.
    static std::optional<Owner> find(const QSqlDatabase &db, const QString &phone);
    static QString lookupKey(const QString &phone);
    // "Bu telefon numarası daha önce 12 no`lu,\rAYŞE YILMAZ adına kaydedilmiş.\r\rTekrar ..."
    static QString question(const Owner &owner);
};

} // namespace zozir
