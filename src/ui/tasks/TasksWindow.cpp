/*
 * Shows the dealer's tasks beside a calendar and owns the reminder check along with both dialogs.
 * reload lists either the tasks of the clicked day or every active task, and keeps the selected
 * task selected by its number. The check is stopped on activation, on opening either dialog and
 * when a reminder appears. It starts again when a dialog finishes or the window is hidden by the
 * program. Inside an MDI sub-window, activations come from its aboutToActivate. Standing alone,
 * they come from WindowActivate events, and m_skipActivation makes the activation that a closing
 * dialog hands back leave the check running.
 */
#include "TasksWindow.h"

#include "ReminderDialog.h"
#include "TaskEntryDialog.h"
#include "TaskViews.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/FormHelpers.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

TasksWindow::TasksWindow(Database &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_reminder(dm.db())
{
    setObjectName(QStringLiteral("TasksWindow"));
    setWindowTitle(QStringLiteral("Görevler"));

    m_new = commandButton(QStringLiteral("&Yeni"), "yeni");
    m_edit = commandButton(QStringLiteral("&Düzenle"), "duzenle");
    m_delete = commandButton(QStringLiteral("&Sil"), "sil");
    m_exit = commandButton(QStringLiteral("Çıkış"), "cikis");
    connect(m_new, &QPushButton::clicked, this, &TasksWindow::startNew);
    connect(m_edit, &QPushButton::clicked, this, &TasksWindow::startEdit);
    connect(m_delete, &QPushButton::clicked, this, &TasksWindow::removeCurrent);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        // Inside the frame the whole sub-window closes, not just this widget within it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });

    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("takvim"));
    m_calendar->setGridVisible(true);
    // A calendar click narrows the list to that day until the next activation or dialog close.
    connect(m_calendar, &QCalendarWidget::clicked, this, &TasksWindow::showDay);

    m_model = new TaskListModel(this);
    m_list = makeTaskTable(m_model, this);
    m_note = new TaskNotePanel(this);
    // Same guard as the reminder's list: the index must still fall inside the current rows.
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_model->tasks().size())
            m_note->showNote(m_model->tasks()[index.row()].aciklama, QCursor::pos());
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_exit);
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(m_list, 1);
    listSide->addWidget(makeTaskHint(this));
    auto *body = new QHBoxLayout;
    body->addWidget(m_calendar, 0, Qt::AlignTop);
    body->addLayout(listSide, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(820, 360);

    m_entry = new TaskEntryDialog(dm, this);
    connect(m_entry, &QDialog::finished, this, [this] {
        // Whatever was written, every task is listed again and the check runs.
        m_day = QDate();
        reload();
        if (m_entry->savedTask() > 0)
            selectTask(m_entry->savedTask());
        // Restarts the check that startNew or startEdit stopped.
        dialogClosed();
    });
    m_reminderDialog = new ReminderDialog(dm, this);
    // Each answered reminder reloads this list at once, while the reminder dialog stays open for
    // the rest.
    connect(m_reminderDialog, &ReminderDialog::tasksChanged, this, &TasksWindow::reload);
    connect(m_reminderDialog, &QDialog::finished, this, &TasksWindow::dialogClosed);
    connect(&m_reminder, &TaskReminder::due, this, &TasksWindow::remind);

    reload();
    // The check starts here, so reminders arrive even if the window is never shown.
    m_reminder.start();
}

TasksWindow::~TasksWindow() = default;

QList<Task> TasksWindow::listed() const
{
    return m_model->tasks();
}

bool TasksWindow::selectTask(qint64 siraNo)
{
    const QList<Task> &rows = m_model->tasks();
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].siraNo == siraNo) {
            m_list->selectRow(r);
            return true;
        }
    return false;
}

int TasksWindow::currentRow() const
{
    const QModelIndex i = m_list->currentIndex();
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

void TasksWindow::reload()
{
    // The selected task's number is taken before setTasks replaces the rows, and is 0 when nothing
    // is selected.
    const qint64 keep = currentRow() >= 0 ? m_model->tasks()[currentRow()].siraNo : 0;
    const Tasks tasks(m_dm.db());
    try {
        m_model->setTasks(m_day.isValid() ? tasks.ofDay(m_day) : tasks.active());
    } catch (const DbError &e) {
        // On a database error the list is emptied rather than left showing stale rows.
        m_model->setTasks({});
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // When the kept task is gone, for example it was deleted or the day changed, the first row is
    // selected.
    if (!selectTask(keep) && m_model->rowCount() > 0)
        m_list->selectRow(0);
}

void TasksWindow::activated()
{
    // The calendar only moves to today; m_day is cleared, so every active task is listed, not only
    // today's.
    m_reminder.stop();
    m_day = QDate();
    m_calendar->setSelectedDate(Clock::today());
    reload();
}

void TasksWindow::showDay(const QDate &day)
{
    m_day = day;
    reload();
}

void TasksWindow::startNew()
{
    m_reminder.stop();
    // Only a standalone window that is active now will get WindowActivate back when the dialog
    // closes, so only then is that event marked to be skipped.
    m_skipActivation = !qobject_cast<QMdiSubWindow *>(parentWidget()) && isActiveWindow();
    m_entry->openNew();
}

void TasksWindow::startEdit()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_reminder.stop();
    m_skipActivation = !qobject_cast<QMdiSubWindow *>(parentWidget()) && isActiveWindow();
    // The task is passed by value from the model's list, before any reload can replace it.
    m_entry->openTask(m_model->tasks()[row]);
}

void TasksWindow::removeCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!Messages::instance().question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Bilgiler silinecektir. Devam etmek istiyor musunuz")))
        return;
    try {
        // The row's number is read only after the question, using the row chosen before it was
        // asked.
        Tasks(m_dm.db()).remove(m_model->tasks()[row].siraNo);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    reload();
}

void TasksWindow::remind(const QList<Task> &tasks)
{
    m_reminder.stop();
    // The reminder can fire while this window is hidden, and a hidden window gets no activation
    // back when the dialog closes.
    m_skipActivation =
        isVisible() && !qobject_cast<QMdiSubWindow *>(parentWidget()) && isActiveWindow();
    m_reminderDialog->showTasks(tasks);
}

void TasksWindow::dialogClosed()
{
    m_reminder.start();
}

bool TasksWindow::event(QEvent *event)
{
    // Only a show made by the program counts; the connect is made once, guarded by m_followsFrame.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // Inside the frame the sub-window tells of each return to it; standing alone (tests),
        // each activation of the window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && !m_followsFrame) {
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &TasksWindow::activated);
            m_followsFrame = true;
        }
        // Each show by the program is an activation, whether the window is in the frame or
        // standalone.
        activated();
    } else if (event->type() == QEvent::WindowActivate &&
               !qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The window becoming active again when our own dialog closes is no activation: the
        // dialog's closing has just restarted the check.
        if (m_skipActivation)
            m_skipActivation = false;
        else
            activated();
    }
    return QWidget::event(event);
}

void TasksWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide made by the program restarts the check; a spontaneous one sent by the window system
    // leaves it as it is.
    if (!event->spontaneous())
        m_reminder.start();
}

} // namespace zozir
