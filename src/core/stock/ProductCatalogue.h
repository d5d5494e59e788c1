#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace zozir {

class SnapshotModel;

// The product catalogue (`urunler`) without its widgets: the lists and searches of the
// products page, and adding, editing and deleting a product. Every other table names a product
// by `urun_adi`, so a rename carries the new name into each of them in the same transaction.
// A refusal is shown through Messages (title "Uyarı") and answered as false or -1 with nothing
// written; failed statements rise as DbError.
class ProductCatalogue
{
public:
    // A product as the page edits it. The central stock is shown, never written here.
    struct Product
    {
        qint64 id = -1; // -1 for a new one
        QString barkod;
        QString urunAdi;
        Money fiyati;     // sale price including VAT
        Money alisFiyati; // purchase price without VAT
        double kdvOrani = 0;
        QString birim;
        qint64 sonAdet = 0; // the alarm level
        QString bosUrun;    // the product that is this one's empty container
        std::optional<qint64> koliAdet;
        double stokDurumu = 0;
    };

    // A column that stores product names: a rename is written into it.
    struct Use
    {
        const char *table;
        const char *column;
    };
    static const std::vector<Use> &uses();
    // The longest name a product takes: the narrowest column a name is written into, so a
    // name is never cut where it is carried.
    static int nameWidth();
    static int barcodeWidth();

    explicit ProductCatalogue(QSqlDatabase db) : m_db(std::move(db)) {}

    // The list of the page (id, barkod, urun_adi, fiyati, kdv_orani, son_adet, stok_durumu,
    // birim, alis_fiyati, alis_kdvsi, bos_urun, koli_adet) in Turkish order of the name.
    void all(SnapshotModel &into) const;
    // The products whose barcode is exactly the text.
    void byBarcode(const QString &barcode, SnapshotModel &into) const;
    // The products whose name starts with the text, letter case as Turkish folds it.
    void byNamePrefix(const QString &prefix, SnapshotModel &into) const;

    std::optional<Product> product(qint64 id) const;

    // Another product has this barcode already: "Ürün daha önce Kaydedilmiş." is shown and
    // true answered. The product being edited (`exceptId`) is not another one, and an empty
    // barcode is no barcode.
    bool warnDuplicateBarcode(const QString &barcode, qint64 exceptId = -1) const;
    // The empty product is the product itself: the refusal is shown and true answered.
    static bool refuseOwnEmpty(const QString &name, const QString &bosUrun);

    // A new product with one discount row for every group; its id, or -1 when refused.
    qint64 add(const Product &product);
    // An edited product; a changed name is written wherever the old one is used. The old name
    // is the one stored now, answered in `oldName`. False when refused or the product is gone.
    bool update(const Product &product, QString *oldName = nullptr);
    // The product and its discount rows; rows of other tables that name it stay.
    bool remove(qint64 id);

    // "Rapor Al": the stock report of every product in the report viewer, its title, the
    // selection (urun_adi, stok_durumu, fiyati, kdv_orani, alis_fiyati) and its file.
    static QString stockReportTitle();
    static QString stockReportQuery(const QSqlDatabase &db);
    static QString stockReportFile();

private:
    bool refuse(const Product &product, const QString &storedName) const;
    void load(SnapshotModel &into, const QString &where, const QVariantList &binds) const;

    QSqlDatabase m_db;
};

} // namespace zozir
