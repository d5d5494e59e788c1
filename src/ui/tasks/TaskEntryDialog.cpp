/*
 * Holds the form for one task: a subject, a read-only day box fed by a date picker, a time and a
 * note. openNew and openTask fill the fields and record the edited task's number in m_editing, or
 * 0 for a new task. Both then call start, which sets the pickers without counting that as a pick
 * and opens the dialog without waiting. save builds a Tasks::Entry from m_day rather than from the
 * picker's date, so a new task has no day until one is picked. Tasks::check may refuse the entry;
 * otherwise add or update writes it, and m_saved keeps its number for the finished handler to
 * read.
 */
#include "TaskEntryDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/FormHelpers.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zozir {

TaskEntryDialog::TaskEntryDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TaskEntryDialog"));
    setWindowTitle(QStringLiteral("Görev tanımla"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    m_konu = new QLineEdit;
    m_konu->setObjectName(QStringLiteral("konu"));
    // Subjects are cut off at 100 characters while typing.
    m_konu->setMaxLength(100);
    m_tarih = new QLineEdit;
    m_tarih->setObjectName(QStringLiteral("tarih"));
    m_tarih->setReadOnly(true);
    m_tarih->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    // The box is sized to the sample text plus 16 pixels, rather than stretching across the row.
    m_tarih->setMaximumWidth(
        m_tarih->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    m_datePicker = new QDateEdit;
    m_datePicker->setObjectName(QStringLiteral("tarihSec"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Every change of the picker is a day picked; so is a click on the day it already shows,
    // or today could never be picked for a new task.
    auto pick = [this](const QDate &d) {
        m_day = d;
        m_tarih->setText(DateText::shortDate(d));
    };
    connect(m_datePicker, &QDateEdit::dateChanged, this, pick);
    // A click on a new day fires both signals; pick only stores and writes the same day, so
    // running it twice changes nothing.
    connect(m_datePicker->calendarWidget(), &QCalendarWidget::clicked, this, pick);
    m_saat = new QTimeEdit;
    m_saat->setObjectName(QStringLiteral("saat"));
    m_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    m_not = new QPlainTextEdit;
    m_not->setObjectName(QStringLiteral("not"));
    // Tab leaves the note instead of typing a tab character into it.
    m_not->setTabChangesFocus(true);

    auto *enter = new EnterMovesOn(this);
    // The note is left out of this list, so Enter inside the note is handled by the note field
    // itself.
    for (QWidget *w : {static_cast<QWidget *>(m_konu), static_cast<QWidget *>(m_tarih),
                       static_cast<QWidget *>(m_datePicker), static_cast<QWidget *>(m_saat)})
        w->installEventFilter(enter);

    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(m_tarih);
    dayRow->addWidget(m_datePicker);
    dayRow->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Konu"), m_konu);
    form->addRow(QStringLiteral("Tarih"), dayRow);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(m_saat);
    timeRow->addStretch(1);
    form->addRow(QStringLiteral("Saat"), timeRow);
    form->addRow(QStringLiteral("Not"), m_not);

    m_save = commandButton(QStringLiteral("&Kaydet"), "kaydet");
    m_cancel = commandButton(QStringLiteral("&İptal"), "iptal");
    connect(m_save, &QPushButton::clicked, this, &TaskEntryDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &TaskEntryDialog::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(460, 320);
}

void TaskEntryDialog::start(const QDate &pickerDay, const QTime &pickerTime)
{
    // Reset first, so savedTask reads 0 when the dialog is closed without a successful save.
    m_saved = 0;
    {
        // Setting the picker is no picking: the box stays as the task has it.
        const QSignalBlocker block(m_datePicker);
        m_datePicker->setDate(pickerDay);
    }
    m_saat->setTime(pickerTime);
    // open returns at once; the result is read later from the finished signal.
    open();
    m_konu->setFocus();
}

void TaskEntryDialog::openNew()
{
    m_editing = 0;
    // An invalid day stays in m_day until one is picked, and that is what save passes to
    // Tasks::check.
    m_day = QDate();
    m_konu->clear();
    m_tarih->clear();
    m_not->clear();
    const QDateTime now = Clock::now();
    start(now.date(), now.time());
}

void TaskEntryDialog::openTask(const Task &task)
{
    m_editing = task.siraNo;
    m_day = task.tarih;
    m_konu->setText(task.konu);
    // A task whose stored day does not parse shows an empty box; m_day is then invalid as well.
    m_tarih->setText(task.tarih.isValid() ? DateText::shortDate(task.tarih) : QString());
    m_not->setPlainText(task.aciklama);
    // The pickers start at the task's own day and time, so saving a corrected subject does
    // not move the task to today and now.
    const QTime time = QTime::fromString(task.saat, QStringLiteral("HH:mm"));
    start(task.tarih.isValid() ? task.tarih : Clock::today(),
          time.isValid() ? time : Clock::now().time());
}

void TaskEntryDialog::save()
{
    // The day comes from m_day, so a picker that was only set by start counts as no day.
    const Tasks::Entry entry{m_konu->text(), m_day, m_saat->time(), m_not->toPlainText()};
    const QString refusal = Tasks::check(entry);
    if (!refusal.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Uyarı"), refusal);
        (m_konu->text().trimmed().isEmpty() ? static_cast<QWidget *>(m_konu) : m_datePicker)
            ->setFocus();
        return;
    }
    const Tasks tasks(m_dm.db());
    try {
        // A positive m_editing means correcting that task. add returns the new task's number,
        // which becomes m_saved.
        if (m_editing > 0) {
            tasks.update(m_editing, entry);
            m_saved = m_editing;
        } else {
            m_saved = tasks.add(entry);
        }
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // accept emits finished, and the window then reloads and selects m_saved.
    accept();
}

void TaskEntryDialog::cancel()
{
    // m_saved is cleared again here, so an earlier save in this opening cannot be reported after a
    // cancel.
    m_saved = 0;
    reject();
}

} // namespace zozir
