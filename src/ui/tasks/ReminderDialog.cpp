/*
 * Builds the modal list of due tasks and carries out the two answers on its chosen row. showTasks
 * fills the shared TaskListModel, selects the first row and sets the time picker to the clock's
 * time. snooze and finish resolve the chosen task, call Tasks on the database with its siraNo, and
 * on success answered drops that row and emits tasksChanged. When no rows remain, answered accepts
 * the dialog; otherwise it selects the first remaining row. A DbError only shows a warning, and
 * the row stays listed for another try.
 */
#include "ReminderDialog.h"

#include "TaskViews.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zozir {

ReminderDialog::ReminderDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ReminderDialog"));
    setWindowTitle(QStringLiteral("Anımsat"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    m_model = new TaskListModel(this);
    m_list = makeTaskTable(m_model, this);
    m_note = new TaskNotePanel(this);
    // The row bound guards an index that may outlast a shrinking model, since rows are removed one
    // by one as they are answered.
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_model->tasks().size())
            m_note->showNote(m_model->tasks()[index.row()].aciklama, QCursor::pos());
    });

    m_time = new QTimeEdit;
    m_time->setObjectName(QStringLiteral("saat"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_snooze = new QPushButton(QStringLiteral("Yeni Anımsatma"));
    m_snooze->setObjectName(QStringLiteral("yeniAnimsatma"));
    m_finish = new QPushButton(QStringLiteral("Anımsamayı Bitir"));
    m_finish->setObjectName(QStringLiteral("bitir"));
    // Dialog push buttons are auto-default, so Enter pressed in the time picker would otherwise
    // press one of them and answer the task.
    for (QPushButton *b : {m_snooze, m_finish})
        b->setAutoDefault(false);
    connect(m_snooze, &QPushButton::clicked, this, &ReminderDialog::snooze);
    connect(m_finish, &QPushButton::clicked, this, &ReminderDialog::finish);

    auto *commands = new QHBoxLayout;
    commands->addWidget(m_time);
    commands->addWidget(m_snooze);
    commands->addStretch(1);
    commands->addWidget(m_finish);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(makeTaskHint(this));
    layout->addLayout(commands);
    resize(520, 280);
}

void ReminderDialog::showTasks(const QList<Task> &tasks)
{
    m_model->setTasks(tasks);
    if (!tasks.isEmpty())
        m_list->selectRow(0);
    // The picker starts at the clock's time rather than the task's own time, so a snooze is set
    // forward from now.
    m_time->setTime(Clock::now().time());
    show();
    raise();
    activateWindow();
}

QList<Task> ReminderDialog::tasks() const
{
    return m_model->tasks();
}

const Task *ReminderDialog::currentTask() const
{
    const QList<Task> &rows = m_model->tasks();
    if (rows.isEmpty())
        return nullptr;
    const QModelIndex i = m_list->currentIndex();
    // With no usable current index the first row is answered, for example right after answered
    // removes the chosen row. The pointer aims into the model's list and dies with the next change
    // to it.
    return &rows[i.isValid() && i.row() < rows.size() ? i.row() : 0];
}

void ReminderDialog::answered(qint64 siraNo)
{
    // With the last row removed, accept emits finished, which the owner uses to restart the check.
    m_model->removeTask(siraNo);
    Q_EMIT tasksChanged();
    if (m_model->rowCount() == 0)
        accept();
    else
        m_list->selectRow(0);
}

void ReminderDialog::snooze()
{
    const Task *task = currentTask();
    if (!task)
        return;
    // The number is copied first, because answered removes the row that task points into.
    const qint64 no = task->siraNo;
    try {
        Tasks(m_dm.db()).snooze(no, m_time->time());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    answered(no);
}

void ReminderDialog::finish()
{
    const Task *task = currentTask();
    if (!task)
        return;
    const qint64 no = task->siraNo;
    try {
        Tasks(m_dm.db()).finish(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    answered(no);
}

} // namespace zozir
