/*
 * Modal dialog that moves one sale line to the day picked in the calendar and the time typed in a
 * HH:MM field. redate() stores the line number, clears the result flag and blocks in exec(). The
 * button runs takeOrder(), which asks OrderTaking to move the line and, on success, sets the flag,
 * emits redated and closes. So redate() returns true only after a move that OrderTaking accepted.
 */
#include "OrderDateDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "sales/OrderTaking.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

OrderDateDialog::OrderDateDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("OrderDateDialog"));
    setWindowTitle(QStringLiteral("Sipariş Al"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("Siparis Saati"), this));
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("time"));
    // The mask allows only two digits, a colon and two digits; the text is handed on as typed, and
    // OrderTaking judges it.
    m_time->setInputMask(QStringLiteral("99:99"));
    m_time->setFixedWidth(60);
    timeRow->addWidget(m_time);
    timeRow->addStretch();
    layout->addLayout(timeRow);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setGridVisible(true);
    m_calendar->setSelectedDate(Clock::today());
    layout->addWidget(m_calendar);

    m_order = new QPushButton(QStringLiteral("Sipariş Al"), this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_order);
    layout->addLayout(buttons);

    connect(m_order, &QPushButton::clicked, this, &OrderDateDialog::takeOrder);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool OrderDateDialog::redate(qint64 satisNo)
{
    m_satisNo = satisNo;
    m_done = false;
    exec();
    return m_done;
}

void OrderDateDialog::takeOrder()
{
    // No line has been given yet, because the number starts at -1, so the button does nothing.
    if (m_satisNo < 0)
        return;
    try {
        const QDate day = m_calendar->selectedDate();
        if (!OrderTaking(m_dm.db()).redate(m_satisNo, day, m_time->text()))
            return;
        m_done = true;
        emit redated(m_satisNo, day);
        accept();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void OrderDateDialog::showEvent(QShowEvent *event)
{
    // Each showing resets the time to the clock, e.g. 14:05, so a time typed for an earlier line
    // is not reused; the calendar keeps its last choice.
    m_time->setText(Clock::now().time().toString(QStringLiteral("HH:mm")));
    QDialog::showEvent(event);
}

} // namespace zozir
