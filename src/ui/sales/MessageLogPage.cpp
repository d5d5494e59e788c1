/*
 * Shows the online service's messages in a read-only table whose rows are selected whole, whose
 * last column stretches and whose text wraps. Each call to load() refills the table's snapshot
 * model from the message log. A database error is swallowed, so the page shows no warning.
 */
#include "MessageLogPage.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/SnapshotModel.h"
#include "sales/MessageLog.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

MessageLogPage::MessageLogPage(Database &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    m_messages = new QTableView(this);
    m_messages->setObjectName(QStringLiteral("mesajlar"));
    m_messages->setModel(new SnapshotModel(this));
    m_messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_messages->verticalHeader()->hide();
    m_messages->horizontalHeader()->setStretchLastSection(true);
    m_messages->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_messages);
}

void MessageLogPage::load()
{
    try {
        // The cast relies on the SnapshotModel set in the constructor; giving the view a model of
        // another type would make this pointer null.
        auto *model = qobject_cast<SnapshotModel *>(m_messages->model());
        MessageLog(m_dm.db()).loadMessages(*model);
    } catch (const DbError &) {
    }
}

} // namespace zozir
