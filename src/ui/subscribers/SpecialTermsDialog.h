#pragma once

#include "subscribers/SpecialTerms.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zozir {

class Database;

// "Özelleştir": the current subscriber's own price or discount per product. Prices are typed
// into the grid; leaving a row stores it, "Kaydet" stores the last one and closes, "Kapat"
// drops what was not stored.
class SpecialTermsDialog : public QDialog
{
    Q_OBJECT
public:
    SpecialTermsDialog(Database &dm, QWidget *parent = nullptr);

    // Reloads the grid (an edit not yet stored is dropped) and the product choice.
    void refresh();
    // "Ekle", "Sil", "Kaydet", "Kapat".
    void addTerm();
    void removeCurrent();
    void save();
    void closeWithoutSaving();

    enum Column { ProductColumn, PriceColumn, DiscountColumn };

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void loadProducts();
    void cellEdited(int row, int column);
    void rowLeft(int row, int previous);
    bool storePending();
    void commitOpenEditor();
    SpecialTerms::Term termAt(int row) const;
    void showDbError(const QString &message);

    Database &m_dm;
    SpecialTerms m_terms;
    int m_aboneNo = -1;
    int m_dirtyRow = -1;
    bool m_loading = false;
    QLabel *m_heading;
    QTableWidget *m_grid;
    QComboBox *m_product;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace zozir
