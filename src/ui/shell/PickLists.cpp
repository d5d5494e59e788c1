/*
 * Keeps one PickLists per Database, holding shared string-list models keyed by list and shape. A
 * PickListView wraps one shared model for a combo box, adding the box's own lead rows before it
 * and extra rows after it. It forwards the shared model's change signals with row numbers shifted
 * by the lead count. Rereads go through applyRows, which edits rows in place, so views see single
 * inserts and removes instead of a reset.
 */
#include "PickLists.h"

#include "data/Database.h"

#include <QComboBox>
#include <QStringListModel>

namespace zozir {

// ---- PickListView --------------------------------------------------------------------------

PickListView::PickListView(QStringListModel *list, const QStringList &lead, QObject *parent)
    : QAbstractListModel(parent), m_list(list), m_lead(lead)
{
    // The lead is fixed for the view's life, so the shift is taken once. For example, with one
    // lead row, list rows 3..4 being inserted become view rows 4..5.
    const int offset = int(m_lead.size());
    connect(list, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, offset](const QModelIndex &, int first, int last) {
                beginInsertRows({}, first + offset, last + offset);
            });
    connect(list, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, offset](const QModelIndex &, int first, int last) {
                beginRemoveRows({}, first + offset, last + offset);
            });
    connect(list, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(list, &QAbstractItemModel::dataChanged, this,
            [this, offset](const QModelIndex &from, const QModelIndex &to) {
                emit dataChanged(index(from.row() + offset), index(to.row() + offset));
            });
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(list, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

int PickListView::listRows() const
{
    // m_list is a QPointer, so once the shared model is deleted, the list part counts as empty.
    return m_list ? m_list->rowCount() : 0;
}

void PickListView::setExtra(const QStringList &extra)
{
    // Setting the same extra rows again emits nothing.
    if (extra == m_extra)
        return;
    // Extra rows start after the lead and list rows; with 1 lead row and 5 list rows they start at
    // 6. Old extras are removed before new ones are inserted, as two separate changes.
    const int at = int(m_lead.size()) + listRows();
    if (!m_extra.isEmpty()) {
        beginRemoveRows({}, at, at + int(m_extra.size()) - 1);
        m_extra.clear();
        endRemoveRows();
    }
    if (!extra.isEmpty()) {
        beginInsertRows({}, at, at + int(extra.size()) - 1);
        m_extra = extra;
        endInsertRows();
    }
}

int PickListView::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lead.size()) + listRows() + int(m_extra.size());
}

QVariant PickListView::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles are answered; any other role reads as empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Rows map in three bands. With 1 lead, 3 list rows and 1 extra: row 0 is the lead, rows 1 to
    // 3 are list rows 0 to 2, and row 4 is extra 0.
    int row = index.row();
    if (row < m_lead.size())
        return m_lead.at(row);
    row -= int(m_lead.size());
    if (row < listRows())
        return m_list->index(row).data(role);
    row -= listRows();
    return row < m_extra.size() ? QVariant(m_extra.at(row)) : QVariant();
}

// ---- PickLists -----------------------------------------------------------------------------

PickLists::PickLists(Database &dm) : QObject(&dm), m_dm(dm) {}

PickLists &PickLists::of(Database &dm)
{
    // Only a direct child of the database is looked up. A new PickLists is parented to the
    // database, so the next call finds it.
    if (auto *lists = dm.findChild<PickLists *>(QString(), Qt::FindDirectChildrenOnly))
        return *lists;
    return *new PickLists(dm);
}

QStringListModel *PickLists::model(List which, const Shape &shape)
{
    // Keys stay distinct only while shape.key() is below 16; list 2 with shape key 5 gives 37.
    const int key = int(which) * 16 + shape.key();
    if (QStringListModel *m = m_models.value(key))
        return m;
    auto *m = new QStringListModel(this);
    // The shape is stored on the model itself so that reload can rebuild it from the cached model
    // alone.
    m->setProperty("pickList", int(which));
    m->setProperty("pickOrder", int(shape.order));
    m->setProperty("pickFilled", shape.filledOnly);
    m->setProperty("pickDistinct", shape.distinct);
    m->setStringList(Lookups(m_dm.db()).list(which, shape));
    m_models.insert(key, m);
    return m;
}

QStringListModel *PickLists::fresh(List which, const Shape &shape)
{
    const int key = int(which) * 16 + shape.key();
    // A cached model is updated in place. An uncached one is read for the first time by model(),
    // which is equally fresh.
    if (QStringListModel *m = m_models.value(key)) {
        applyRows(m, Lookups(m_dm.db()).list(which, shape));
        return m;
    }
    return model(which, shape);
}

void PickLists::reload(List which)
{
    // Only shapes already cached are reread; reload creates no new models.
    for (QStringListModel *m : std::as_const(m_models)) {
        if (m->property("pickList").toInt() != int(which))
            continue;
        const Shape shape{Order(m->property("pickOrder").toInt()),
                          m->property("pickFilled").toBool(), m->property("pickDistinct").toBool()};
        applyRows(m, Lookups(m_dm.db()).list(which, shape));
    }
}

// Row by row, so that the boxes showing the list keep their current entry when it stays.
void PickLists::applyRows(QStringListModel *model, const QStringList &rows)
{
    // Trace with model [A,B,C] and rows [A,C,D]. A matches. B is not among the rest of the rows,
    // so it is removed. C matches. D is past the model's end, so it is inserted, giving [A,C,D].
    int i = 0;
    while (i < rows.size()) {
        const int have = model->rowCount();
        if (i < have) {
            const QString now = model->index(i).data().toString();
            if (now == rows.at(i)) {
                ++i;
                continue;
            }
            // An entry no longer offered from here on goes; anything else is new here.
            if (!rows.mid(i).contains(now)) {
                model->removeRows(i, 1);
                continue;
            }
        }
        // Reached when the current entry still appears further on, or the model has run out; the
        // wanted row goes in before it.
        model->insertRows(i, 1);
        model->setData(model->index(i), rows.at(i));
        ++i;
    }
    // Leftover rows past the new length are cut.
    if (model->rowCount() > rows.size())
        model->removeRows(int(rows.size()), model->rowCount() - int(rows.size()));
}

PickListView *PickLists::show(QComboBox *box, QStringListModel *list, const QStringList &lead)
{
    // A box's view is reused only for the same list and the same lead. Otherwise a new view,
    // parented to the box, becomes its model.
    if (auto *view = qobject_cast<PickListView *>(box->model());
        view && view->list() == list && view->lead() == lead)
        return view;
    auto *view = new PickListView(list, lead, box);
    box->setModel(view);
    return view;
}

} // namespace zozir
