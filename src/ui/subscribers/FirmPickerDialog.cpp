/*
 * Searches firms by name in a modal dialog and returns the chosen firm's aboneNo and name. pick()
 * runs the dialog and returns the firm only when it was accepted. Each change of the search box
 * runs FirmSearch::find and refills the one-column grid, keeping each firm's aboneNo in its item
 * and making the first row current. Clicking a row copies its name into the box without searching
 * again, and "Tamam" takes the grid's current row, closing without a firm when the grid is empty.
 */
#include "FirmPickerDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zozir {

namespace {
// Item data role that carries each firm's aboneNo alongside its displayed name.
constexpr int AboneNoRole = Qt::UserRole;
}

FirmPickerDialog::FirmPickerDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_search(dm.db())
{
    setObjectName(QStringLiteral("FirmPickerDialog"));
    setWindowTitle(QStringLiteral("Firma Ara"));
    setModal(true);

    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("firm"));
    m_box->setMaxLength(250);
    m_box->installEventFilter(this);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_clear->setText(QStringLiteral("X"));
    m_clear->setToolTip(QStringLiteral("Temizle"));

    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Firma Adı")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setAlternatingRowColors(true);

    m_ok = new QPushButton(QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    // Enter in the box must not close the picker on a row the dealer has not seen yet.
    m_ok->setAutoDefault(false);

    connect(m_box, &QLineEdit::textChanged, this, &FirmPickerDialog::search);
    connect(m_clear, &QToolButton::clicked, m_box, &QLineEdit::clear);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    connect(m_ok, &QPushButton::clicked, this, &FirmPickerDialog::choose);

    auto *boxRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Aranacak Firma Adı"), this);
    label->setBuddy(m_box);
    boxRow->addWidget(label);
    boxRow->addWidget(m_box, 1);
    boxRow->addWidget(m_clear);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(460, 420);
}

std::optional<FirmSearch::Firm> FirmPickerDialog::pick(Database &dm, QWidget *parent)
{
    FirmPickerDialog dialog(dm, parent);
    // m_chosen is filled only by choose, just before it accepts, so an accepted dialog returns the
    // firm taken from the grid.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void FirmPickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The previous pick is dropped on every show. An already empty box emits no textChanged when
    // cleared, so search runs directly; otherwise clearing the box runs it through textChanged.
    m_chosen.reset();
    // Opening lists every firm: an empty box, the focus in it.
    if (m_box->text().isEmpty())
        search();
    else
        m_box->clear();
    m_box->setFocus();
}

bool FirmPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the box starts a new search, as its small button does.
    if (watched == m_box && event->type() == QEvent::MouseButtonPress)
        m_box->clear();
    return QDialog::eventFilter(watched, event);
}

void FirmPickerDialog::search()
{
    QList<FirmSearch::Firm> firms;
    try {
        // On a database error the message is shown and the grid keeps its previous rows.
        firms = m_search.find(m_box->text());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    // Setting the count to zero first drops the old items before the grid is sized for the new
    // results.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(firms.size()));
    for (int r = 0; r < firms.size(); ++r) {
        auto *item = new QTableWidgetItem(firms.at(r).firmaAdi);
        item->setData(AboneNoRole, firms.at(r).aboneNo);
        m_grid->setItem(r, 0, item);
    }
    if (!firms.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

void FirmPickerDialog::rowClicked(int row)
{
    const QTableWidgetItem *item = m_grid->item(row, 0);
    if (!item)
        return;
    // The list stays as it is, so the clicked row stays the one "Tamam" takes.
    const QSignalBlocker block(m_box);
    m_box->setText(item->text());
}

void FirmPickerDialog::choose()
{
    const QTableWidgetItem *item = m_grid->currentItem();
    if (!item) {
        // Nothing listed: the picker closes with no firm rather than a made-up one.
        reject();
        return;
    }
    // The aboneNo is read back as an int from the item's data role, and the name from the item's
    // text.
    m_chosen = FirmSearch::Firm{item->data(AboneNoRole).toInt(), item->text()};
    accept();
}

void FirmPickerDialog::showDbError(const QString &message)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), message);
}

} // namespace zozir
