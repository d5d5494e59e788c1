/*
 * Edits one lookup list in a group box: LookupLists fills a SnapshotModel, which is shown in a
 * read-only, single-row grid. Below the grid sit an entry box and five buttons. setMode switches
 * the enabled widgets between browsing, adding and editing. startAdd and startEdit enter editing;
 * save and cancel return to browsing. A save or delete writes through LookupLists, or through the
 * optional store callback. It then refreshes the pick lists of that kind, reloads the grid with a
 * chosen key current and emits listChanged. A DbError is shown as a warning and leaves the current
 * mode unchanged.
 */
#include "ListEditor.h"

#include "PickLists.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

ListEditor::ListEditor(Database &dm, Kind kind, const QString &title, const QString &entryCaption,
                       QWidget *parent)
    : QGroupBox(title, parent), m_dm(dm), m_kind(kind), m_lists(dm.db()),
      m_rows(new SnapshotModel(this))
{
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("liste"));
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    // Rows are the font height plus 8 pixels tall.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The caption is kept on the grid so that reload can read it back and put it on the name
    // column's header each time the model is refilled.
    m_grid->setProperty("baslik", entryCaption);
    // The entry box follows the selection only while browsing, because showCurrent returns early
    // during an edit.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        showCurrent();
        emit currentChanged(currentKey());
    });

    m_entry = new QLineEdit;
    m_entry->setObjectName(QStringLiteral("ad"));
    m_entry->setMaxLength(LookupLists::width(kind));
    connect(m_entry, &QLineEdit::returnPressed, this, [this] {
        // With extra fields, Enter walks the tab chain that setExtraFields builds, which ends at
        // "Kaydet", instead of saving straight away.
        if (m_extra)
            focusNextChild();
        else
            save();
    });

    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        // Keeps the buttons from turning into the default button on focus, so Enter in the entry
        // box is handled only by the returnPressed handler above.
        b->setAutoDefault(false);
        return b;
    };
    m_add = button(QStringLiteral("Yeni Ekle"), "yeniEkle");
    m_edit = button(QStringLiteral("Düzenle"), "duzenle");
    m_delete = button(QStringLiteral("Sil"), "sil");
    m_save = button(QStringLiteral("Kaydet"), "kaydet");
    m_cancel = button(QStringLiteral("İptal"), "iptal");
    connect(m_add, &QPushButton::clicked, this, &ListEditor::startAdd);
    connect(m_edit, &QPushButton::clicked, this, &ListEditor::startEdit);
    connect(m_delete, &QPushButton::clicked, this, &ListEditor::removeCurrent);
    connect(m_save, &QPushButton::clicked, this, &ListEditor::save);
    connect(m_cancel, &QPushButton::clicked, this, &ListEditor::cancel);

    auto *entryRow = new QHBoxLayout;
    auto *caption = new QLabel(entryCaption + QStringLiteral(" :"));
    caption->setBuddy(m_entry);
    entryRow->addWidget(caption);
    entryRow->addWidget(m_entry, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (QPushButton *b : {m_add, m_edit, m_delete, m_save, m_cancel})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(entryRow);
    layout->addLayout(buttons);
    // At this point no row is current, so only "Yeni Ekle" starts enabled.
    setMode(Mode::Browse);
}

void ListEditor::setExtraFields(QWidget *fields)
{
    m_extra = fields;
    // Between the entry box and the buttons.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, fields);
    // Tab and Enter go from the name through the fields to "Kaydet".
    QWidget *previous = m_entry;
    // Tab order follows the order findChildren returns, which covers nested descendants as well;
    // widgets without tab focus are skipped.
    for (QWidget *w : fields->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus) {
            setTabOrder(previous, w);
            previous = w;
        }
    setTabOrder(previous, m_save);
    // Reapplies the current mode so the new fields start disabled while browsing.
    setMode(m_mode);
}

void ListEditor::setMainKey(qint64 key)
{
    if (key == m_mainKey)
        return;
    // A pending entry belonged to the previous main category, so it is dropped rather than saved.
    if (editing())
        cancel();
    m_mainKey = key;
    reload();
}

void ListEditor::reload(qint64 selectKey)
{
    try {
        // With no main category chosen, the subcategory list is emptied without querying the
        // database.
        if (m_kind == Kind::SubCategories && m_mainKey < 0)
            m_rows->clear();
        else
            m_lists.list(m_kind, *m_rows, m_mainKey);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        m_rows->clear();
    }
    // If the list's name column is missing, name is -1 and every column ends up hidden.
    const int name = m_rows->column(QLatin1String(LookupLists::info(m_kind).column));
    for (int c = 0; c < m_rows->columnCount(); ++c)
        m_grid->setColumnHidden(c, c != name);
    if (name >= 0)
        m_rows->setHeaderData(name, Qt::Horizontal, m_grid->property("baslik"));
    // For keys 5, 9 and 12, a selectKey of 9 picks row 1, while 40 or -1 falls back to row 0; an
    // empty list gets no current row.
    int row = m_rows->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (m_rows->value(r, QStringLiteral("anahtar")).toLongLong() == selectKey)
            row = r;
    if (row >= 0)
        m_grid->setCurrentIndex(m_rows->index(row, name));
    else
        m_grid->setCurrentIndex({});
    // setCurrentIndex signals only when the row actually changes, so the entry, the button states
    // and currentChanged are refreshed here explicitly.
    showCurrent();
    setMode(m_mode);
    emit currentChanged(currentKey());
}

qint64 ListEditor::currentKey() const
{
    const QModelIndex i = m_grid->currentIndex();
    // The value is -1 when no row is current.
    return i.isValid() ? m_rows->value(i.row(), QStringLiteral("anahtar")).toLongLong() : -1;
}

QString ListEditor::currentName() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid()
               ? m_rows->value(i.row(), QLatin1String(LookupLists::info(m_kind).column)).toString()
               : QString();
}

void ListEditor::showCurrent()
{
    if (editing())
        return;
    m_entry->setText(currentName());
    if (loadExtra)
        loadExtra(currentKey());
}

void ListEditor::setMode(Mode mode)
{
    m_mode = mode;
    const bool edit = mode != Mode::Browse;
    // "Düzenle" and "Sil" need a current row.
    const bool has = m_grid->currentIndex().isValid();
    m_grid->setEnabled(!edit);
    m_entry->setEnabled(edit);
    // A field marked "herZaman" (a help button) stays usable while browsing.
    if (m_extra)
        for (QWidget *w : m_extra->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->property("herZaman").toBool())
                w->setEnabled(edit);
    m_add->setEnabled(!edit);
    m_edit->setEnabled(!edit && has);
    m_delete->setEnabled(!edit && has);
    m_save->setEnabled(edit);
    m_cancel->setEnabled(edit);
}

void ListEditor::startAdd()
{
    if (editing())
        return;
    // A subcategory cannot be added without a main category to attach it to.
    if (m_kind == Kind::SubCategories && m_mainKey < 0) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Önce bir ana kategori seçin."));
        return;
    }
    // A key of -1 tells store, or the mode check in save, that this is a new entry.
    m_editKey = -1;
    m_entry->clear();
    if (loadExtra)
        loadExtra(-1);
    setMode(Mode::Adding);
    m_entry->setFocus();
}

void ListEditor::startEdit()
{
    if (editing() || currentKey() < 0)
        return;
    // The key, not the name, says which row is renamed: the name is read again when saving.
    m_editKey = currentKey();
    setMode(Mode::Editing);
    m_entry->setFocus();
    m_entry->selectAll();
}

bool ListEditor::save()
{
    if (!editing())
        return true;
    const QString name = m_entry->text().trimmed();
    // The old name is read before storing so that a rename can be detected afterwards; when adding
    // it stays empty.
    const QString oldName = m_mode == Mode::Editing ? m_lists.name(m_kind, m_editKey) : QString();
    qint64 key = -1;
    try {
        // The store callback replaces LookupLists' add and rename entirely and receives m_editKey.
        if (store)
            key = store(m_editKey, name);
        else if (m_mode == Mode::Adding)
            key = m_lists.add(m_kind, name, m_mainKey);
        else
            key = m_lists.rename(m_kind, m_editKey, name) ? m_editKey : -1;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return false;
    }
    // On a refused save the editor stays in adding or editing mode with the entry focused.
    if (key < 0) {
        m_entry->setFocus();
        return false;
    }
    // Names are compared after trimming, so "Çay " saved over "Çay" does not count as renamed.
    const bool renamed = m_mode == Mode::Editing && oldName != name;
    m_editKey = -1;
    // The mode is reset before reload so that reload's showCurrent and setMode see browsing.
    m_mode = Mode::Browse;
    followPickLists();
    reload(key);
    emit listChanged(renamed);
    return true;
}

void ListEditor::cancel()
{
    // The mode must be browsing before showCurrent runs, otherwise the typed text would not be
    // replaced by the current row's name.
    m_editKey = -1;
    m_mode = Mode::Browse;
    showCurrent();
    setMode(Mode::Browse);
}

void ListEditor::removeCurrent()
{
    const qint64 key = currentKey();
    if (editing() || key < 0)
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QString::fromUtf8(LookupLists::info(m_kind).question)))
        return;
    const int row = m_grid->currentIndex().row();
    try {
        // A refused removal changes nothing and does not reload.
        if (!m_lists.remove(m_kind, key))
            return;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    // The next row takes the deleted one's place.
    const int next = row + 1 < m_rows->rowCount() ? row + 1 : row - 1;
    const qint64 nextKey =
        next >= 0 ? m_rows->value(next, QStringLiteral("anahtar")).toLongLong() : -1;
    followPickLists();
    reload(nextKey);
    emit listChanged(false);
}

void ListEditor::followPickLists()
{
    // Every pick list that shows this kind is reloaded, so the choice boxes built from it show the
    // change.
    for (Lookups::List l : LookupLists::info(m_kind).pickLists)
        PickLists::of(m_dm).reload(l);
}

} // namespace zozir
