#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zozir {

// "Firma Bilgileri": the dealer's own company details in the settings record `admin`. Name,
// contact and telephone are kept obscured (Obscure::dealerHide); every reader of them shows
// them through Obscure::dealerShow.
struct DealerDetails
{
    QString firma;   // `bayi_adi`
    QString yetkili; // `bayi_yetkili`
    QString telefon; // `bayi_tel`
    QString il;      // `bayi_il`
    QString ilce;    // `bayi_ilce`

    static DealerDetails load(const QSqlDatabase &db);
    // Writes the five columns, and `prg_adi` when a program title is given (its stored form:
    // a literal ampersand as "&&").
    void save(const QSqlDatabase &db, const std::optional<QString> &programTitle = {}) const;
};

} // namespace zozir
