#pragma once

#include "sales/Collections.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;

namespace zozir {

class DM;
class Session;

// "Borç Hatırlat": a waiting reminder line for the current subscriber on the day he promised
// to pay, so it shows in that day's order list. Opened modally; Esc closes.
class Tfrm_borc_hatirlat : public QDialog
{
    Q_OBJECT
public:
    Tfrm_borc_hatirlat(DM &dm, Session &session, QWidget *parent = nullptr);

    // The calendar back on today, the text line for the subscriber.
    void activate();
    // "Tamam": writes the reminder and closes; true when written.
    bool tamam();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateText();

    DM &m_dm;
    Session &m_session;
    Collections m_collections;
    QCalendarWidget *m_calendar;
    QLineEdit *m_text;
};

} // namespace zozir
