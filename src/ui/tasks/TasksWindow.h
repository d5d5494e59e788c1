#pragma once

#include "tasks/TaskReminder.h"
#include "tasks/Tasks.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class ReminderDialog;
class TaskEntryDialog;
class TaskListModel;
class TaskNotePanel;

// "Görevler": the dealer's tasks with a month calendar. The window owns the reminder check,
// which runs from the window's creation whether or not it is ever shown, and its "Anımsat"
// window. The check stops while the dealer works with the tasks: when this window is
// activated, when a task is being written, while "Anımsat" is open; it runs again when this
// window closes and when either dialog closes. Tasks that fell due meanwhile are shown at the
// next check.
class TasksWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TasksWindow(Database &dm, QWidget *parent = nullptr);
    ~TasksWindow() override;

    TaskReminder &reminder() { return m_reminder; }
    TaskEntryDialog &entryDialog() { return *m_entry; }
    ReminderDialog &reminderDialog() { return *m_reminderDialog; }

    // The listed tasks, in list order.
    QList<Task> listed() const;
    bool selectTask(qint64 siraNo);

    // The window's activation: the check stops, the calendar goes to today, every active task
    // is listed.
    void activated();

    // The commands, as their buttons run them.
    void startNew();                // "&Yeni"
    void startEdit();               // "&Düzenle"
    void removeCurrent();           // "&Sil"
    void showDay(const QDate &day); // a click in the calendar

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void reload();
    void remind(const QList<Task> &tasks);
    void dialogClosed();
    int currentRow() const;

    Database &m_dm;
    TaskReminder m_reminder;
    TaskListModel *m_model;
    QTableView *m_list;
    QCalendarWidget *m_calendar;
    TaskNotePanel *m_note;
    TaskEntryDialog *m_entry;
    ReminderDialog *m_reminderDialog;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_exit;
    QDate m_day;                   // the calendar's day listed, invalid for every task
    bool m_followsFrame = false;   // activations come from the frame's sub-window
    bool m_skipActivation = false; // the activation our own dialog hands back
};

} // namespace zozir
