/*
 * Holds a finished query's rows as plain value lists. load() reads the whole result through
 * Sql::value and finishes the statement before it resets the model. insertSorted() adds rows one
 * at a time with an insert signal for each, so views keep their place and selection. Column names
 * come from the last load; titles start equal to them and can be renamed through setHeaderData.
 */
#include "SnapshotModel.h"

#include "Sql.h"

#include <QSqlField>
#include <QSqlQuery>

namespace zozir {

static QList<QVariantList> readAll(QSqlQuery &q, int columns)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r << Sql::value(q, c);
        rows << std::move(r);
    }
    // Finishing releases the statement at once, so no cursor stays open while the rows are on
    // show.
    q.finish();
    return rows;
}

void SnapshotModel::load(QSqlQuery &q)
{
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int c = 0; c < rec.count(); ++c)
        names << rec.fieldName(c);
    // All rows are read before the reset begins, so the query is never being stepped while the
    // model is mid-reset.
    QList<QVariantList> rows = readAll(q, int(names.size()));
    beginResetModel();
    // Titles renamed through setHeaderData survive a reload with the same columns; a different
    // column list resets them to the field names.
    if (names != m_columns) {
        m_columns = names;
        m_titles = names;
    }
    m_rows = std::move(rows);
    endResetModel();
}

void SnapshotModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void SnapshotModel::insertSorted(
    QSqlQuery &q, const std::function<bool(const QVariantList &, const QVariantList &)> &before)
{
    // The rows are read in the columns of the last load, so the query must select those columns in
    // that order.
    insertSorted(readAll(q, int(m_columns.size())), before);
}

void SnapshotModel::insertSorted(
    const QList<QVariantList> &rows,
    const std::function<bool(const QVariantList &, const QVariantList &)> &before)
{
    for (const QVariantList &r : rows) {
        // A linear scan stops at the first existing row r for which before(new, r) holds. With
        // before as "number is less", inserting 5 into 3, 7, 9 stops at 7, index 1. Equal rows are
        // passed over, so a new row goes after its equals.
        int at = 0;
        while (at < m_rows.size() && !before(r, m_rows[at]))
            ++at;
        beginInsertRows({}, at, at);
        m_rows.insert(at, r);
        endInsertRows();
    }
}

int SnapshotModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SnapshotModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SnapshotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).value(index.column());
}

QVariant SnapshotModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, o, role);
}

bool SnapshotModel::setHeaderData(int section, Qt::Orientation o, const QVariant &value, int role)
{
    if (o != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

QVariant SnapshotModel::value(int row, const QString &column) const
{
    const int c = this->column(column);
    // An unknown column name or an out-of-range row gives an invalid QVariant rather than an
    // assertion.
    return row >= 0 && row < m_rows.size() && c >= 0 ? m_rows[row].value(c) : QVariant();
}

QSqlRecord SnapshotModel::record(int row) const
{
    QSqlRecord r;
    for (int c = 0; c < m_columns.size(); ++c) {
        QSqlField f(m_columns[c]);
        // For an out-of-range row the record still carries every column name, with null values.
        if (row >= 0 && row < m_rows.size())
            f.setValue(m_rows[row].value(c));
        r.append(f);
    }
    return r;
}

} // namespace zozir
