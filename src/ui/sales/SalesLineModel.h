#pragma once

#include "data/LazyListModel.h"
#include "sales/DailySales.h"

#include <QStyledItemDelegate>

namespace zozir {

// The order lines of the call-and-sale window: fetched as the view scrolls, delivered lines
// money green, announced ones yellow, and edits that go through the posting engine's repricing.
// A delivered line cannot be edited.
class SalesLineModel : public LazyListModel
{
    Q_OBJECT
public:
    explicit SalesLineModel(QSqlDatabase db, QObject *parent = nullptr);

    void show(const DailySales::Selection &s);
    void reload() { show(m_selection); }
    const DailySales::Selection &selection() const { return m_selection; }
    qint64 satisNoAt(int row) const;
    QString stateAt(int row) const;
    int rowOf(qint64 satisNo); // fetching further as needed; -1 when not listed

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A line was changed in the grid (and repriced); the totals are due again.
    void lineEdited(qint64 satisNo);
    void editRefused(const QString &message);

private:
    DailySales::Selection m_selection;
};

// The grid's pick lists: products, empties, payment places and payment types.
class SalesLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QHash<QString, QStringList> lists; // column name → choices

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

} // namespace zozir
