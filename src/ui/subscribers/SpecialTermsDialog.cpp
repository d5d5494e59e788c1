/*
 * Edits the current subscriber's per-product prices and discounts in a grid backed by
 * SpecialTerms. showEvent loads the product choice and calls refresh, which rebuilds the grid from
 * the database while m_loading mutes the cell handler. cellEdited checks prices and marks the
 * edited row in m_dirtyRow. Leaving that row, adding, deleting or saving stores it through
 * storePending; refresh and reject drop it. Each row carries its rowid and stored price as item
 * data, so termAt can rebuild a term from the grid alone.
 */
#include "SpecialTermsDialog.h"

#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/PickLists.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zozir {

namespace {
// The price cell's text is only the display form; termAt saves the value kept under PriceRole, not
// the text.
constexpr int RowidRole = Qt::UserRole;     // on the product cell: the row's rowid
constexpr int PriceRole = Qt::UserRole + 1; // on the price cell: the stored value
} // namespace

SpecialTermsDialog::SpecialTermsDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_terms(dm.db())
{
    setObjectName(QStringLiteral("SpecialTermsDialog"));
    setWindowTitle(QStringLiteral("Özelleştir"));

    m_heading = new QLabel(QStringLiteral("Özel İskonto Belirle"), this);
    QFont big = m_heading->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    m_heading->setFont(big);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Ürün Adı"), QStringLiteral("Fiyat"), QStringLiteral("İskonto")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed starts an edit as soon as a key is typed, which is why the buttons below must
    // not take Enter.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 10);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(ProductColumn, QHeaderView::Stretch);
    m_grid->setColumnWidth(PriceColumn, 100);
    m_grid->setColumnWidth(DiscountColumn, 100);
    m_grid->setAlternatingRowColors(true);

    m_product = new QComboBox(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_product->setMinimumWidth(220);
    m_add = new QPushButton(QStringLiteral("Ekle"), this);
    m_add->setObjectName(QStringLiteral("add"));
    m_delete = new QPushButton(QStringLiteral("Sil"), this);
    m_delete->setObjectName(QStringLiteral("delete"));
    m_save = new QPushButton(QStringLiteral("Kaydet"), this);
    m_save->setObjectName(QStringLiteral("save"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("close"));
    // Enter belongs to the grid's editor, never to a default button.
    for (QPushButton *b : {m_add, m_delete, m_save, m_close})
        b->setAutoDefault(false);

    connect(m_add, &QPushButton::clicked, this, &SpecialTermsDialog::addTerm);
    connect(m_delete, &QPushButton::clicked, this, &SpecialTermsDialog::removeCurrent);
    connect(m_save, &QPushButton::clicked, this, &SpecialTermsDialog::save);
    connect(m_close, &QPushButton::clicked, this, &SpecialTermsDialog::closeWithoutSaving);
    // cellChanged also fires when code calls setText, so cellEdited returns early while m_loading
    // is set.
    connect(m_grid, &QTableWidget::cellChanged, this, &SpecialTermsDialog::cellEdited);
    // Only the row numbers are passed on: moving between columns of one row stores nothing.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { rowLeft(row, previous); });

    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Ürün Adı :"), this));
    choice->addWidget(m_product, 1);
    choice->addWidget(m_add);
    choice->addWidget(m_delete);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(choice);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(520, 380);

    // A hidden dialog skips this and reloads in showEvent instead.
    connect(&m_dm.currentSubscriber(), &CurrentSubscriber::changed, this, [this] {
        if (isVisible())
            refresh();
    });
}

void SpecialTermsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadProducts();
    refresh();
}

void SpecialTermsDialog::loadProducts()
{
    // The choice is kept by its text across the reload; when that product is gone, findText gives
    // -1 and the combo is left with no current item.
    const QString chosen = m_product->currentText();
    try {
        PickLists::show(m_product, PickLists::of(m_dm).fresh(PickLists::List::Products,
                                                             {PickLists::Order::ByEntry, true}));
    } catch (const DbError &e) {
        showDbError(e.message());
    }
    m_product->setCurrentIndex(m_product->findText(chosen));
}

void SpecialTermsDialog::refresh()
{
    m_aboneNo = m_dm.currentSubscriber().aboneNo();
    // Taken before the grid is cleared, since clearing removes the current cell; -1 becomes 0.
    // Example: row 5 kept with three terms lands on row 2.
    const int keepRow = std::max(0, m_grid->currentRow());
    QList<SpecialTerms::Term> terms;
    try {
        if (m_aboneNo >= 0)
            terms = m_terms.of(m_aboneNo);
    } catch (const DbError &e) {
        showDbError(e.message());
    }
    m_loading = true;
    // Setting zero first deletes every old item before the rows are rebuilt.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(terms.size()));
    for (int r = 0; r < terms.size(); ++r) {
        const SpecialTerms::Term &t = terms[r];
        auto *product = new QTableWidgetItem(t.urunAdi);
        product->setData(RowidRole, t.rowid);
        auto *price = new QTableWidgetItem(SpecialTerms::priceDisplay(t.netFiyat));
        price->setData(PriceRole, t.netFiyat);
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *discount = new QTableWidgetItem(t.iskonto);
        discount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, ProductColumn, product);
        m_grid->setItem(r, PriceColumn, price);
        m_grid->setItem(r, DiscountColumn, discount);
    }
    if (!terms.isEmpty())
        m_grid->setCurrentCell(std::min(keepRow, int(terms.size()) - 1), ProductColumn);
    // Any edit not yet stored is dropped here. The setCurrentCell above ran while m_loading was
    // set, so rowLeft did not store anything.
    m_dirtyRow = -1;
    m_loading = false;
    const bool subscriber = m_aboneNo >= 0;
    m_add->setEnabled(subscriber);
    m_delete->setEnabled(subscriber && !terms.isEmpty());
}

SpecialTerms::Term SpecialTermsDialog::termAt(int row) const
{
    SpecialTerms::Term t;
    // All three items must exist in the row; refresh creates them for every row it adds.
    t.rowid = m_grid->item(row, ProductColumn)->data(RowidRole).toLongLong();
    t.urunAdi = m_grid->item(row, ProductColumn)->text().trimmed();
    t.netFiyat = m_grid->item(row, PriceColumn)->data(PriceRole);
    t.iskonto = m_grid->item(row, DiscountColumn)->text().trimmed();
    return t;
}

void SpecialTermsDialog::cellEdited(int row, int column)
{
    if (m_loading)
        return;
    if (column == PriceColumn) {
        QTableWidgetItem *cell = m_grid->item(row, column);
        // parsePrice gives nothing for text that is not an amount. m_loading is raised around the
        // rewrite so the setText calls do not re-enter this handler.
        const std::optional<QVariant> price = SpecialTerms::parsePrice(cell->text());
        m_loading = true;
        if (price) {
            cell->setData(PriceRole, *price);
            cell->setText(SpecialTerms::priceDisplay(*price));
        } else {
            // A price column holding a word would break every sale of this product.
            cell->setText(SpecialTerms::priceDisplay(cell->data(PriceRole)));
        }
        m_loading = false;
        if (!price) {
            Messages::instance().warning(
                QStringLiteral("Uyarı"),
                QStringLiteral("Fiyat olarak bir tutar yazınız (örneğin 12,50)."));
            return;
        }
    }
    // Only one pending row is kept; it is stored when the current row moves away from it.
    m_dirtyRow = row;
}

void SpecialTermsDialog::rowLeft(int row, int previous)
{
    // Stores only when the row being left is the edited one. A plain move, or the first current
    // cell set from -1, stores nothing.
    if (m_loading || previous == row || previous < 0 || previous != m_dirtyRow)
        return;
    storePending();
}

bool SpecialTermsDialog::storePending()
{
    // Returns true when nothing is pending or the row no longer exists, so save goes on.
    if (m_dirtyRow < 0 || m_dirtyRow >= m_grid->rowCount())
        return true;
    const int row = m_dirtyRow;
    // Cleared before writing, so a failed update is not retried on the next row change; the typed
    // values then stay only in the grid until the next refresh.
    m_dirtyRow = -1;
    try {
        m_terms.update(termAt(row));
        return true;
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
}

void SpecialTermsDialog::commitOpenEditor()
{
    // An editor still open holds the last typed value; it counts as typed. The grid's editors
    // are the only widgets on its viewport, and committing anything else does nothing.
    const auto editors = m_grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors)
        if (editor->isVisible())
            emit m_grid->itemDelegate()->commitData(editor); // the grid stores what it holds
}

void SpecialTermsDialog::addTerm()
{
    if (m_aboneNo < 0)
        return;
    // The open editor is committed and its row stored first, because refresh below rebuilds the
    // grid from the database and would lose it.
    commitOpenEditor();
    storePending();
    try {
        m_terms.add(m_aboneNo, m_product->currentText());
    } catch (const DbError &e) {
        showDbError(e.message());
    }
    refresh();
    // Puts the cursor on the last row's price cell, ready for typing; with an empty grid no cell
    // becomes current.
    m_grid->setCurrentCell(m_grid->rowCount() - 1, PriceColumn);
}

void SpecialTermsDialog::removeCurrent()
{
    commitOpenEditor();
    storePending();
    // Read after storing. With no current row the question is still asked, but nothing is removed.
    const int row = m_grid->currentRow();
    if (Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Ürünü silmek  istediğinize  emin misiniz ?")) &&
        row >= 0) {
        try {
            m_terms.remove(termAt(row).rowid);
        } catch (const DbError &e) {
            showDbError(e.message());
        }
    }
    refresh();
}

void SpecialTermsDialog::save()
{
    commitOpenEditor();
    // A failed store keeps the dialog open with the typed values still in the grid.
    if (!storePending())
        return;
    refresh();
    accept();
}

void SpecialTermsDialog::closeWithoutSaving()
{
    // Goes through reject, so "Kapat", Esc and the title bar share one path.
    reject();
}

void SpecialTermsDialog::reject()
{
    // Esc and the title bar close like "Kapat": the row being typed is dropped.
    m_dirtyRow = -1;
    QDialog::reject();
}

void SpecialTermsDialog::showDbError(const QString &message)
{
    Messages::instance().warning(QStringLiteral("Dikkat"),
                                 QStringLiteral("Veritabanı işlemi yapılamadı: ") + message);
}

} // namespace zozir
