#pragma once

#include "sales/Collections.h"
#include "shell/ForSubscriber.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;

namespace zozir {

class Database;
class Session;

// "Borç Hatırlat": a waiting reminder line for the subscriber it is opened for, on the day he
// promised to pay, so it shows in that day's order list. Opened modally; Esc closes.
class DebtReminderDialog : public QDialog, public ForSubscriber
{
    Q_OBJECT
public:
    DebtReminderDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    void setSubscriber(int aboneNo) override;

    // The calendar back on today, the text line for the subscriber.
    void activate();
    // "Tamam": writes the reminder and closes; true when written.
    bool confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateText();

    Database &m_dm;
    Session &m_session;
    Collections m_collections;
    int m_subject = -1;
    QSqlRecord m_who;
    QCalendarWidget *m_calendar;
    QLineEdit *m_text;
};

} // namespace zozir
