/*
 * Reads and writes the dealer's company details in the admin settings table. load reveals name,
 * contact and phone through Obscure::dealerShow. save hides those three through
 * Obscure::dealerHide before an UPDATE with no WHERE clause, so every admin row receives them.
 */
#include "DealerDetails.h"

#include "data/Obscure.h"
#include "data/Sql.h"

#include <QSqlRecord>

namespace zozir {

DealerDetails DealerDetails::load(const QSqlDatabase &db)
{
    const QSqlRecord r = Sql::row(
        db,
        QStringLiteral("SELECT bayi_adi, bayi_yetkili, bayi_tel, bayi_il, bayi_ilce FROM admin"));
    auto text = [&r](const char *column) { return r.value(QLatin1String(column)).toString(); };
    DealerDetails d;
    d.firma = Obscure::dealerShow(text("bayi_adi"));
    d.yetkili = Obscure::dealerShow(text("bayi_yetkili"));
    d.telefon = Obscure::dealerShow(text("bayi_tel"));
    // Province and district are stored and read in plain text.
    d.il = text("bayi_il");
    d.ilce = text("bayi_ilce");
    return d;
}

void DealerDetails::save(const QSqlDatabase &db, const std::optional<QString> &programTitle) const
{
    QString sql = QStringLiteral("UPDATE admin SET bayi_adi = ?, bayi_yetkili = ?, bayi_tel = ?, "
                                 "bayi_il = ?, bayi_ilce = ?");
    QVariantList binds = {Obscure::dealerHide(firma), Obscure::dealerHide(yetkili),
                          Obscure::dealerHide(telefon), il, ilce};
    // prg_adi is appended only when a title is given, so leaving it out keeps the stored title.
    if (programTitle) {
        sql += QStringLiteral(", prg_adi = ?");
        binds << *programTitle;
    }
    Sql::exec(db, sql, binds);
}

} // namespace zozir
