#pragma once

#include "tasks/Tasks.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace zozir {

class Database;

// "Görev tanımla": one task written or corrected, modal. The "Tarih" box is filled by picking
// a day beside it; a new task has none until one is picked. Enter moves to the next field.
class TaskEntryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TaskEntryDialog(Database &dm, QWidget *parent = nullptr);

    // Opens the dialog (modal, without waiting) for a new task or for this one.
    void openNew();
    void openTask(const Task &task);

    // The commands, as their buttons run them.
    void save();   // "&Kaydet": stays open when refused
    void cancel(); // "&İptal"

    // The number of the task written, or 0 when the dialog closed without a save.
    qint64 savedTask() const { return m_saved; }

private:
    void start(const QDate &pickerDay, const QTime &pickerTime);

    Database &m_dm;
    QLineEdit *m_konu;
    QLineEdit *m_tarih;
    QDateEdit *m_datePicker;
    QTimeEdit *m_saat;
    QPlainTextEdit *m_not;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QDate m_day;          // the day picked or the task's day; invalid until one is
    qint64 m_editing = 0; // 0 for a new task
    qint64 m_saved = 0;
};

} // namespace zozir
