/*
 * Holds one subscriber row and a mode. Browsing shows the stored row read through
 * DataRoutines::subscriberRow, while inserting or editing keeps a draft that setValue changes and
 * that select and reload leave alone. finish or cancel returns to browsing and re-reads the stored
 * row, so each follows beginInsert or beginEdit.
 */
#include "CurrentSubscriber.h"
#include "DataRoutines.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlQuery>

namespace zozir {

CurrentSubscriber::CurrentSubscriber(Database &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

int CurrentSubscriber::aboneNo() const
{
    // A new draft without abone_no gives -1 while inserting; otherwise the last stored number is
    // returned.
    if (m_row.isEmpty() || m_row.value(QStringLiteral("abone_no")).isNull())
        return m_mode == Mode::Inserting ? -1 : m_stored;
    return m_row.value(QStringLiteral("abone_no")).toInt();
}

QVariant CurrentSubscriber::value(const QString &column) const
{
    return m_row.value(column);
}

void CurrentSubscriber::select(int aboneNo)
{
    if (editing())
        return;
    m_stored = aboneNo;
    reload();
}

void CurrentSubscriber::reload()
{
    if (editing())
        return;
    m_row = QSqlRecord();
    if (m_stored >= 0) {
        m_row = DataRoutines::subscriberRow(m_dm.db(), m_stored);
        // A number with no row leaves no subscriber selected, so aboneNo() then returns -1.
        if (m_row.isEmpty())
            m_stored = -1;
    }
    emit changed();
}

void CurrentSubscriber::beginInsert(const QSqlRecord &start)
{
    m_row = start;
    m_mode = Mode::Inserting;
    emit modeChanged(m_mode);
    emit changed();
}

void CurrentSubscriber::beginEdit()
{
    // With no stored subscriber, editing is refused and the mode stays Browsing.
    if (m_stored < 0)
        return;
    m_before = m_row;
    m_mode = Mode::Editing;
    emit modeChanged(m_mode);
}

bool CurrentSubscriber::setValue(const QString &column, const QVariant &value)
{
    if (!editing() || m_row.indexOf(column) < 0)
        return false;
    if (m_row.value(column) == value)
        return true;
    m_row.setValue(column, value);
    emit valueChanged(column, value);
    return true;
}

void CurrentSubscriber::finish(int aboneNo)
{
    m_before = QSqlRecord();
    m_mode = Mode::Browsing;
    emit modeChanged(m_mode);
    select(aboneNo);
}

void CurrentSubscriber::cancel()
{
    m_before = QSqlRecord();
    m_mode = Mode::Browsing;
    emit modeChanged(m_mode);
    reload();
}

} // namespace zozir
