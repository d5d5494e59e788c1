#pragma once

#include "tasks/Tasks.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace zozir {

// What the task list of "Görevler" and the due tasks of "Anımsat" share: the rows with their
// columns "Tarih", "Saat", "Konu", the double-click hint and the note panel.
class TaskListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTasks(const QList<Task> &tasks);
    const QList<Task> &tasks() const { return m_tasks; }
    // Removes one task from the rows (the reminder's rows answered one by one).
    void removeTask(qint64 siraNo);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The day as the dealer reads it, "dd.MM.yyyy"; a stored text that is no day as stored.
    static QString dayText(const Task &task);

private:
    QList<Task> m_tasks;
};

// The read-only list of tasks, named "liste".
QTableView *makeTaskTable(TaskListModel *model, QWidget *parent);
// "İçeriği görmek için çift tıklayınız.", named "ipucu".
QLabel *makeTaskHint(QWidget *parent);

// A task's note in a small panel under the mouse, with "Kapat"; it also hides when it loses
// the focus (a popup: a click anywhere else closes it).
class TaskNotePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TaskNotePanel(QWidget *parent);
    void showNote(const QString &note, const QPoint &globalPos);
    QString note() const;

private:
    QPlainTextEdit *m_text;
};

} // namespace zozir
