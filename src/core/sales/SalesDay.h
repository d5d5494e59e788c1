#pragma once

#include <QDate>
#include <QObject>

namespace zozir {

// The day of order lines the desk follows, shared by the windows that book, move or post
// lines and the windows that start from the desk's day (the sales report). Windows tell it
// what happened; the desk listens, so no window reaches into the desk.
class SalesDay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The day the desk shows; invalid until the desk shows one.
    QDate day() const { return m_day; }
    // The desk shows this day now.
    void follow(QDate day);
    // A line was booked or moved onto this day: the desk brings that day to the front.
    void bring(QDate day) { emit broughtForward(day); }
    // Lines changed outside the desk (a posting, a collection): the desk reads them again.
    void touch() { emit changed(); }

signals:
    void dayChanged(QDate day);
    void broughtForward(QDate day);
    void changed();

private:
    QDate m_day;
};

} // namespace zozir
