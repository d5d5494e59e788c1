/*
 * Lets the user pick a day in a calendar and, on "Tamam", hands the subscriber number and that day
 * to Collections::remind. setSubscriber stores the number and reloads at once only while the
 * dialog is showing; otherwise showEvent reloads it. activate reads the subscriber row, captions
 * the window, puts the calendar back on today and rebuilds the read-only text line from the name
 * and the chosen date. Each later calendar selection rebuilds the text the same way.
 */
#include "DebtReminderDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

DebtReminderDialog::DebtReminderDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_collections(dm.db())
{
    setObjectName(QStringLiteral("DebtReminderDialog"));
    setWindowTitle(QStringLiteral("Günü Gelince Borç Ödemesini Hatırlat"));
    setModal(true);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("takvim"));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("yazi"));
    m_text->setReadOnly(true);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DebtReminderDialog::updateText);

    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("tamam"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("iptal"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &DebtReminderDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(m_calendar);
    main->addWidget(m_text);
    main->addLayout(buttons);
    setMinimumWidth(380);
}

void DebtReminderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activate();
    m_calendar->setFocus();
}

void DebtReminderDialog::setSubscriber(int aboneNo)
{
    m_subject = aboneNo;
    if (isVisible())
        activate();
}

void DebtReminderDialog::activate()
{
    try {
        // On a DbError the record is emptied, so the text shows no name and confirm refuses to
        // write.
        m_who = subscriberRow(m_dm.db(), m_subject);
    } catch (const DbError &e) {
        m_who = QSqlRecord();
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    setWindowTitle(captionFor(QStringLiteral("Günü Gelince Borç Ödemesini Hatırlat"), m_who));
    // updateText is called directly because selectionChanged does not fire when today is already
    // the selected date.
    m_calendar->setSelectedDate(Clock::today());
    updateText();
}

void DebtReminderDialog::updateText()
{
    m_text->setText(Collections::reminderText(m_who.value(QStringLiteral("adi")).toString(),
                                              m_who.value(QStringLiteral("soyadi")).toString(),
                                              m_calendar->selectedDate()));
    // Keeps the start of a long reminder text in view instead of its end.
    m_text->setCursorPosition(0);
}

bool DebtReminderDialog::confirm()
{
    // An empty record, whether not found or failed to read, counts as no subscriber even if
    // m_subject is set; false keeps the dialog open.
    const int aboneNo = m_who.isEmpty() ? -1 : m_subject;
    if (aboneNo < 0)
        return false;
    try {
        m_collections.remind(aboneNo, m_calendar->selectedDate());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    accept();
    return true;
}

} // namespace zozir
