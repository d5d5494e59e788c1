#pragma once

#include "tasks/Tasks.h"

#include <QDialog>

class QPushButton;
class QTableView;
class QTimeEdit;

namespace zozir {

class Database;
class TaskListModel;
class TaskNotePanel;

// "Anımsat": the tasks that fell due, modal. The chosen task is moved to another time of its
// day ("Yeni Anımsatma") or done and deleted ("Anımsamayı Bitir"). When several tasks are due
// the window stays until each is answered or it is closed; a task left unanswered in the
// minute it is due is asked again at the next check.
class ReminderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReminderDialog(Database &dm, QWidget *parent = nullptr);

    // Shows the tasks (modal, without waiting); the time picker starts at now.
    void showTasks(const QList<Task> &tasks);
    QList<Task> tasks() const;

    // The commands, as their buttons run them, on the chosen task (the first when none is).
    void snooze(); // "Yeni Anımsatma"
    void finish(); // "Anımsamayı Bitir"

Q_SIGNALS:
    // A task was moved or deleted: the task lists read again.
    void tasksChanged();

private:
    const Task *currentTask() const;
    void answered(qint64 siraNo);

    Database &m_dm;
    TaskListModel *m_model;
    QTableView *m_list;
    TaskNotePanel *m_note;
    QTimeEdit *m_time;
    QPushButton *m_snooze;
    QPushButton *m_finish;
};

} // namespace zozir
