/*
 * Maps the five choices of the stock-report window to captions and to the names of the reports the
 * report program prints. It supplies the product list for the window's choice box. It hands the
 * window's boxes over through the one-row `rapor` table. `show` writes every criterion column
 * whatever the option is, so the report started with the returned name finds them all in the
 * table. The parameters must therefore be written before that report is started.
 */
#include "StockReports.h"

#include "SubscriberReports.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

namespace zozir {

// Built once, on the first call. The list keeps the order of the Option enum, so a caption's index
// in it is the matching Option.
const QStringList &StockReports::optionCaptions()
{
    // The invoice option's caption ends in a blank, as the dealers know it.
    static const QStringList captions = {
        QStringLiteral("Stok Raporu"), QStringLiteral("Firmaya Göre"),
        QStringLiteral("İrsaliye No'ya Göre"), QStringLiteral("Fatura No'ya Göre "),
        QStringLiteral("Ürün Adına Göre")};
    return captions;
}

QString StockReports::reportName(Option option)
{
    switch (option) {
    case Option::Stock:
        return QStringLiteral("stok");
    case Option::Firm:
        return QStringLiteral("stok_firma");
    case Option::DeliveryNote:
        return QStringLiteral("stok_irsaliyeno");
    case Option::Invoice:
        return QStringLiteral("stok_fatura");
    case Option::Product:
        return QStringLiteral("stok_urunalimi");
    }
    // Reached only for a value outside the enum, which answers an empty name.
    return {};
}

QStringList StockReports::productNames() const
{
    // Null names and names of blanks only are left out. The ORDER BY text comes from the collation
    // helper for this database's dialect.
    return Sql::texts(m_db, QStringLiteral("SELECT urun_adi FROM urunler "
                                           "WHERE TRIM(COALESCE(urun_adi, '')) <> '' ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db));
}

QString StockReports::show(Option option, const Criteria &criteria) const
{
    // Both number columns get the same text, so whichever report reads its own column finds the
    // typed number. No transaction is opened here.
    ReportParameters::write(m_db, {{QStringLiteral("firma_adi"), criteria.firmaAdi},
                                   {QStringLiteral("irsaliye_no"), criteria.number},
                                   {QStringLiteral("fatura_no"), criteria.number},
                                   {QStringLiteral("urun_adi"), criteria.urunAdi},
                                   {QStringLiteral("detay"), QStringLiteral("True")}});
    return reportName(option);
}

} // namespace zozir
