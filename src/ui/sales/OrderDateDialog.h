#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace zozir {

class Database;

// "Sipariş Al": moves a waiting order line to another day and time. A delivered line stays
// where it is.
class OrderDateDialog : public QDialog
{
    Q_OBJECT
public:
    OrderDateDialog(Database &dm, QWidget *parent = nullptr);

    // Shows the dialog modally for the line; true when the line was moved.
    Q_INVOKABLE bool redate(qint64 satisNo);

    // "Sipariş Al": moves the line and closes; a delivered line: nothing happens.
    void takeOrder();

signals:
    // The call-and-sale window moves its daily list to that day.
    void redated(qint64 satisNo, QDate day);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database &m_dm;
    qint64 m_satisNo = -1;
    bool m_done = false;
    QLineEdit *m_time;
    QCalendarWidget *m_calendar;
    QPushButton *m_order;
};

} // namespace zozir
