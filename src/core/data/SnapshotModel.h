#pragma once

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QSqlQuery;

namespace zozir {

// The rows of a finished query held in memory: a list that never keeps a statement open and
// can take new rows in place, so a view that shows it updates without a reload.
class SnapshotModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row with the rows of an executed query (read to its end and finished).
    void load(QSqlQuery &query);
    void clear();
    // Inserts each row of an executed query where `before` says it belongs: the first row r
    // for which before(new, r) holds, else at the end.
    void
    insertSorted(QSqlQuery &query,
                 const std::function<bool(const QVariantList &, const QVariantList &)> &before);
    // The same for rows made by hand, in the columns of the last load.
    void
    insertSorted(const QList<QVariantList> &rows,
                 const std::function<bool(const QVariantList &, const QVariantList &)> &before);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant &value,
                       int role = Qt::EditRole) override;

    int column(const QString &name) const { return int(m_columns.indexOf(name)); }
    QVariant value(int row, const QString &column) const;
    QSqlRecord record(int row) const;
    const QVariantList &row(int r) const { return m_rows[r]; }

private:
    QStringList m_columns;
    QStringList m_titles;
    QList<QVariantList> m_rows;
};

} // namespace zozir
