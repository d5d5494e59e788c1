#pragma once

#include "data/Lookups.h"

#include <QAbstractListModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QStringListModel>

class QComboBox;

namespace zozir {

class Database;

// A choice box's view of a shared pick list: rows of its own before the list (an empty entry,
// "Tümü") and after it (a stored value the list no longer offers), so many boxes share one
// list while each keeps the entries it has always had.
class PickListView : public QAbstractListModel
{
    Q_OBJECT
public:
    PickListView(QStringListModel *list, const QStringList &lead, QObject *parent);

    QStringListModel *list() const { return m_list; }
    const QStringList &lead() const { return m_lead; }
    void setExtra(const QStringList &extra);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int listRows() const;

    QPointer<QStringListModel> m_list;
    QStringList m_lead;
    QStringList m_extra;
};

// The pick lists of one database, shared by every window's choice boxes: one list model per
// list and shape, read from the core (`Lookups`) on first use and again when a window or a
// settings page asks. A reread changes the rows in place, so a box keeps its choice while the
// list still offers it.
class PickLists : public QObject
{
    Q_OBJECT
public:
    using List = Lookups::List;
    using Shape = Lookups::Shape;
    using Order = Lookups::Order;

    // Made on first use; lives as long as the database object.
    static PickLists &of(Database &dm);

    // The shared list, read when first asked for.
    QStringListModel *model(List which, const Shape &shape = {});
    // The shared list read again now (a DbError leaves it as it was).
    QStringListModel *fresh(List which, const Shape &shape = {});
    // Every list of that table read again, in whatever shapes are in use.
    void reload(List which);

    // Shows a shared list in a box, behind the box's own leading rows; a box already showing
    // it keeps its view. Answers the view.
    static PickListView *show(QComboBox *box, QStringListModel *list, const QStringList &lead = {});

private:
    explicit PickLists(Database &dm);
    static void applyRows(QStringListModel *model, const QStringList &rows);

    Database &m_dm;
    QHash<int, QStringListModel *> m_models; // list * 16 + shape key
};

} // namespace zozir
