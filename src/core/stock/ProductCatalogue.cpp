/*
 * Keeps the `urunler` catalogue. It lists products into a SnapshotModel, reads one product into a
 * Product, and adds, updates and deletes rows after the checks in refuse. Other tables refer to a
 * product by its name; uses() lists them. update renames every such reference in the same
 * transaction as the product row. nameWidth limits new names to the narrowest of those columns, so
 * a renamed product fits in each of them. Adding a product also makes one empty discount row per
 * group, and removing it deletes its discount rows. Refusals warn through Messages with the title
 * Uyari.
 */
#include "ProductCatalogue.h"

#include "data/Messages.h"
#include "data/Schema.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"
#include "shell/LookupLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zozir {

namespace {

const QString Uyari = QStringLiteral("Uyarı");

void refuseWith(const QString &text)
{
    Messages::instance().warning(Uyari, text);
}

// The column list shared by every list and by product(), which reads the record by column name
// rather than by position.
const QString Columns = QStringLiteral(
    "SELECT id, barkod, urun_adi, fiyati, kdv_orani, son_adet, stok_durumu, birim, alis_fiyati, "
    "alis_kdvsi, bos_urun, koli_adet FROM urunler");

} // namespace

const std::vector<ProductCatalogue::Use> &ProductCatalogue::uses()
{
    // Each entry is a table and the column in it that holds a product name. update rewrites each
    // of them on a rename, and nameWidth takes the narrowest of them.
    static const std::vector<Use> u = {
        {"satislar", "urun"},
        {"urun_iskonto", "urun_adi"},
        {"iskonto", "urun_adi"},
        {"abone", "urun_adi"},
        {"depo_aktarim", "urun_adi"},
        {"depo_urunler", "urun_adi"},
        {"dolum", "urun_adi"},
        {"emanet", "malzeme"},
        // A full product keeps its empty container by name: without this a renamed empty
        // cylinder would lose every full one that points at it.
        {"urunler", "bos_urun"},
        // The lines of a receipt being entered, so saving it still finds the product.
        {"urun_miktar", "urun_adi"},
        // The default product of the quick sale.
        {"admin", "urun_adi"},
    };
    return u;
}

int ProductCatalogue::nameWidth()
{
    // Starts from the width of urunler.urun_adi and narrows it to the smallest width among the
    // referencing columns. For example, widths 50, 40 and 30 give 30, so a name accepted here fits
    // every column a rename writes to.
    int w = LookupLists::columnWidth("urunler", "urun_adi");
    for (const Use &u : uses())
        w = std::min(w, LookupLists::columnWidth(u.table, u.column));
    return w;
}

int ProductCatalogue::barcodeWidth()
{
    return LookupLists::columnWidth("urunler", "barkod");
}

void ProductCatalogue::load(SnapshotModel &into, const QString &where,
                            const QVariantList &binds) const
{
    // Sorts by name in Turkish collation, then by id, so names that sort equal keep a fixed order.
    QSqlQuery q = Sql::exec(m_db,
                            Columns + where + QStringLiteral(" ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db) +
                                QStringLiteral(", id"),
                            binds);
    into.load(q);
}

void ProductCatalogue::all(SnapshotModel &into) const
{
    load(into, {}, {});
}

void ProductCatalogue::byBarcode(const QString &barcode, SnapshotModel &into) const
{
    load(into, QStringLiteral(" WHERE barkod = ?"), {barcode});
}

void ProductCatalogue::byNamePrefix(const QString &prefix, SnapshotModel &into) const
{
    // An empty prefix lists the whole catalogue instead of building a match of length zero.
    if (prefix.isEmpty()) {
        all(into);
        return;
    }
    // Both sides folded alike, letter for letter, so the prefix is compared as a whole: no
    // wildcard of LIKE can hide in the typed text.
    const QString folded = TurkishText::searchFold(prefix);
    // Each name's folded form, cut to the folded prefix's length, must equal the folded prefix.
    // For example, a prefix that folds to two characters is compared with the first two folded
    // characters of every name.
    load(into,
         QStringLiteral(" WHERE substr(%1, 1, ?) = ?")
             .arg(Schema::searchFoldExpression(QStringLiteral("urun_adi"))),
         {folded.size(), folded});
}

std::optional<ProductCatalogue::Product> ProductCatalogue::product(qint64 id) const
{
    const QSqlRecord r = Sql::row(m_db, Columns + QStringLiteral(" WHERE id = ?"), {id});
    // An empty record means no row has this id.
    if (r.isEmpty())
        return std::nullopt;
    Product p;
    p.id = r.value(QStringLiteral("id")).toLongLong();
    p.barkod = r.value(QStringLiteral("barkod")).toString();
    p.urunAdi = r.value(QStringLiteral("urun_adi")).toString();
    p.fiyati = Money::fromVariant(r.value(QStringLiteral("fiyati")));
    p.alisFiyati = Money::fromVariant(r.value(QStringLiteral("alis_fiyati")));
    p.kdvOrani = r.value(QStringLiteral("kdv_orani")).toDouble();
    p.birim = r.value(QStringLiteral("birim")).toString();
    p.sonAdet = r.value(QStringLiteral("son_adet")).toLongLong();
    p.bosUrun = r.value(QStringLiteral("bos_urun")).toString();
    // koli_adet stays unset when the column is NULL, so a missing pack size is kept apart from
    // zero.
    const QVariant koli = r.value(QStringLiteral("koli_adet"));
    if (!koli.isNull())
        p.koliAdet = koli.toLongLong();
    p.stokDurumu = r.value(QStringLiteral("stok_durumu")).toDouble();
    return p;
}

bool ProductCatalogue::warnDuplicateBarcode(const QString &barcode, qint64 exceptId) const
{
    // A blank barcode never counts as a duplicate. Otherwise the trimmed barcode is looked up
    // among the other ids, so an edited product may keep its own barcode.
    if (barcode.trimmed().isEmpty())
        return false;
    const QVariant other = Sql::scalar(
        m_db, QStringLiteral("SELECT id FROM urunler WHERE barkod = ? AND id <> ? LIMIT 1"),
        {barcode.trimmed(), exceptId});
    if (!other.isValid())
        return false;
    refuseWith(QStringLiteral("Ürün daha önce Kaydedilmiş."));
    return true;
}

bool ProductCatalogue::refuseOwnEmpty(const QString &name, const QString &bosUrun)
{
    // Compares only when an empty container is filled in, folding both names the same way product
    // names are compared in refuse.
    if (bosUrun.trimmed().isEmpty() || LookupLists::folded(name) != LookupLists::folded(bosUrun))
        return false;
    refuseWith(
        QStringLiteral("Ürün Adı ile Boş Ürün aynı olamaz. Lütfen farklı bir boş ürün seçiniz."));
    return true;
}

// Checks in order: the name is present, it is within nameWidth, the barcode is within
// barcodeWidth, no other product has the same folded name, and the product is not its own empty
// container. The first failure is shown and answers true.
bool ProductCatalogue::refuse(const Product &p, const QString &storedName) const
{
    const QString name = p.urunAdi.trimmed();
    if (name.isEmpty()) {
        refuseWith(QStringLiteral("Ürün Adı boş olamaz."));
        return true;
    }
    // A name kept as it is stays, whatever its length; a new one must fit where it goes.
    const int w = nameWidth();
    if (name != storedName && name.size() > w) {
        refuseWith(QStringLiteral("Ürün Adı en fazla %1 karakter olabilir.").arg(w));
        return true;
    }
    // The barcode width is always checked, on the trimmed text that values() stores.
    if (p.barkod.trimmed().size() > barcodeWidth()) {
        refuseWith(QStringLiteral("Barkod No en fazla %1 karakter olabilir.").arg(barcodeWidth()));
        return true;
    }
    // Every stored name is read and folded here, so LookupLists::folded alone decides whether two
    // names are equal. The product's own id is skipped, so an update keeping its name passes.
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT id, urun_adi FROM urunler"));
    const QString mine = LookupLists::folded(name);
    while (q.next()) {
        if (q.value(0).toLongLong() == p.id)
            continue;
        if (LookupLists::folded(q.value(1).toString()) == mine) {
            refuseWith(
                QStringLiteral("\"%1\" adında bir ürün zaten kayıtlı.").arg(q.value(1).toString()));
            return true;
        }
    }
    return refuseOwnEmpty(name, p.bosUrun);
}

namespace {

// Bind values in the column order of the INSERT and UPDATE below. The barcode and name are
// trimmed, and a missing pack size binds a NULL typed as qint64.
QVariantList values(const ProductCatalogue::Product &p)
{
    return {p.barkod.trimmed(),
            p.urunAdi.trimmed(),
            p.fiyati.toVariant(),
            p.alisFiyati.toVariant(),
            p.kdvOrani,
            p.birim,
            p.sonAdet,
            p.bosUrun,
            p.koliAdet ? QVariant(*p.koliAdet) : QVariant(QMetaType::fromType<qint64>())};
}

} // namespace

qint64 ProductCatalogue::add(const Product &p)
{
    // The checks run before the transaction opens. An empty storedName means any name must fit
    // nameWidth.
    if (refuse(p, {}))
        return -1;
    Transaction tx(m_db);
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("INSERT INTO urunler (barkod, urun_adi, fiyati, "
                                           "alis_fiyati, kdv_orani, birim, son_adet, bos_urun, "
                                           "koli_adet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            values(p));
    const qint64 id = q.lastInsertId().toLongLong();
    // One empty discount per group, each group once, as the group's discount page makes them.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi, fiyat) SELECT ?, grup_adi, "
                             "'' FROM gruplar WHERE COALESCE(grup_adi, '') <> '' GROUP BY "
                             "grup_adi"),
              {p.urunAdi.trimmed()});
    tx.commit();
    return id;
}

bool ProductCatalogue::update(const Product &p, QString *oldNameOut)
{
    // The stored name is needed both to accept an over-long name kept unchanged and to find the
    // references to rename.
    const QVariant stored =
        Sql::scalar(m_db, QStringLiteral("SELECT urun_adi FROM urunler WHERE id = ?"), {p.id});
    // A row deleted elsewhere in the meantime is refused with a warning instead of being updated
    // silently.
    if (!stored.isValid()) {
        refuseWith(QStringLiteral("Ürün bulunamadı; başka bir yerden silinmiş olabilir."));
        return false;
    }
    const QString oldName = stored.toString();
    if (refuse(p, oldName))
        return false;
    const QString newName = p.urunAdi.trimmed();
    Transaction tx(m_db);
    QVariantList binds = values(p);
    binds << p.id;
    Sql::exec(m_db,
              QStringLiteral("UPDATE urunler SET barkod = ?, urun_adi = ?, fiyati = ?, "
                             "alis_fiyati = ?, kdv_orani = ?, birim = ?, son_adet = ?, "
                             "bos_urun = ?, koli_adet = ? WHERE id = ?"),
              binds);
    // References are renamed only when the name changed and the old name is not empty. An empty
    // old name would match every reference holding an empty name.
    if (newName != oldName && !oldName.isEmpty())
        for (const Use &u : uses())
            Sql::exec(m_db,
                      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                          .arg(QLatin1String(u.table), QLatin1String(u.column)),
                      {newName, oldName});
    tx.commit();
    // oldNameOut gets the name from before the update, and only when the update succeeds.
    if (oldNameOut)
        *oldNameOut = oldName;
    return true;
}

bool ProductCatalogue::remove(qint64 id)
{
    const QVariant name =
        Sql::scalar(m_db, QStringLiteral("SELECT urun_adi FROM urunler WHERE id = ?"), {id});
    if (!name.isValid())
        return false;
    Transaction tx(m_db);
    // An empty name skips the discount delete, which would otherwise remove every discount row
    // whose name is empty.
    if (!name.toString().isEmpty())
        Sql::exec(m_db, QStringLiteral("DELETE FROM iskonto WHERE urun_adi = ?"), {name});
    Sql::exec(m_db, QStringLiteral("DELETE FROM urunler WHERE id = ?"), {id});
    tx.commit();
    return true;
}

QString ProductCatalogue::stockReportTitle()
{
    return QStringLiteral("Stok Raporu");
}

QString ProductCatalogue::stockReportQuery(const QSqlDatabase &db)
{
    // The stock report's rows, sorted by name in the Turkish collation of the given connection.
    return QStringLiteral("SELECT urun_adi, stok_durumu, fiyati, kdv_orani, alis_fiyati FROM "
                          "urunler ORDER BY ") +
           TurkishCollation::orderBy(QStringLiteral("urun_adi"), db);
}

QString ProductCatalogue::stockReportFile()
{
    return QStringLiteral("merkezstok.rpt");
}

} // namespace zozir
