#pragma once

#include "stock/ProductCatalogue.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class PickListView;
class Session;
class SnapshotModel;

// "Ürünler", the catalogue page of "Stok & Ürün": the product list with its searches, and the
// product's boxes edited through "Yeni Ekle" / "Düzenle", then "Kaydet" or "İptal". The rules
// (names carried on a rename, refusals, discount rows) are ProductCatalogue's.
class ProductsPage : public QWidget
{
    Q_OBJECT
public:
    ProductsPage(Database &dm, Session &session, QWidget *parent = nullptr);

    // Every activation of the window: the barcode setting applied, all products read again.
    void activated();

    bool editing() const { return m_mode != Mode::Browse; }
    qint64 currentId() const; // the current product of the list, -1 without one
    QTableView *list() const { return m_list; }
    SnapshotModel *products() const { return m_products; }

    void startAdd();  // "Yeni Ekle"
    void startEdit(); // "Düzenle"
    bool save();      // "Kaydet": false when refused, still editing
    void cancel();    // "İptal"
    void remove();    // "Sil"
    void report();    // "Rapor Al"

signals:
    void stockChanged();
    void productsChanged();
    void productRenamed(const QString &oldName, const QString &newName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { Browse, Adding, Editing };
    void setMode(Mode mode);
    void applyBarcodeSetting();
    // Reads the list again (a search as given), the product `selectId` current when listed.
    void reload(qint64 selectId = -1);
    void searchBarcode();
    void searchName(const QString &text);
    // Every product, the search boxes emptied ("Temizle", after a save, at activation).
    void showAll(qint64 selectId = -1);
    void showProduct(); // the current product in the boxes, while browsing
    void fillBoxes(const ProductCatalogue::Product &p);
    void emptyChosen();
    void checkBarcodeThenMoveOn();
    void selectRow(qint64 id);
    void refillLists();
    std::optional<ProductCatalogue::Product> gather();

    Database &m_dm;
    Session &m_session;
    ProductCatalogue m_catalogue;
    SnapshotModel *m_products;
    QTableView *m_list;
    QLabel *m_barcodeSearchCaption;
    QLineEdit *m_barcodeSearch;
    QLineEdit *m_nameSearch;
    QPushButton *m_clear;
    QPushButton *m_refresh;
    QWidget *m_fields;
    QLabel *m_barcodeCaption;
    QLineEdit *m_barcode;
    QLineEdit *m_name;
    QLineEdit *m_price;
    QLineEdit *m_purchasePrice;
    QLineEdit *m_vat;
    QComboBox *m_unit;
    PickListView *m_unitView = nullptr;
    QLineEdit *m_alarm;
    QComboBox *m_empty;
    PickListView *m_emptyView = nullptr;
    QLineEdit *m_case;
    QHash<QString, QPushButton *> m_buttons;
    Mode m_mode = Mode::Browse;
    qint64 m_editId = -1;
    QString m_oldName; // the name of the product being edited, as it was
    bool m_barcodeOn = false;
    bool m_filling = false;
    // The list as searched: 0 all, 1 by barcode, 2 by the start of the name.
    int m_search = 0;
};

} // namespace zozir
