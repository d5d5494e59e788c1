#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zozir {

// "Stok Raporları" without its widgets: the stock list and the stock receipts (`dolum`) by
// supplier, delivery-note number, invoice number or product, printed by the report program.
class StockReports
{
public:
    // In the window's order; the first is chosen when it opens.
    enum class Option { Stock, Firm, DeliveryNote, Invoice, Product };

    static const QStringList &optionCaptions(); // "Stok Raporu" … "Ürün Adına Göre"
    // "stok", "stok_firma", "stok_irsaliyeno", "stok_fatura", "stok_urunalimi".
    static QString reportName(Option option);

    // The boxes of the window, hidden ones included: a firm chosen earlier is written with the
    // product report too. One number serves the delivery-note and the invoice report.
    struct Criteria
    {
        QString firmaAdi;
        QString number;
        QString urunAdi;
    };

    explicit StockReports(QSqlDatabase db) : m_db(std::move(db)) {}

    // The product names to choose from, in Turkish order.
    QStringList productNames() const;
    // "Göster": writes `rapor` (`firma_adi`, `irsaliye_no` and `fatura_no` both the number,
    // `urun_adi`, `detay` true) and answers the report name to start.
    QString show(Option option, const Criteria &criteria) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
