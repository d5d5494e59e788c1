#pragma once

#include "callerid/CallerIntake.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace zozir {

struct AppContext;
class CallerCardWindow;
class CallFollower;

// Makes the caller's cards: one for every incoming call and one for every call reopened from
// the call list. Several may be open at once; the rest of the program means the newest.
class CallerCards : public QObject
{
    Q_OBJECT
public:
    explicit CallerCards(AppContext &context, QObject *parent = nullptr);

    // An incoming call (the intake asks for it when the settings say so).
    CallerCardWindow *openForCall(const LoggedCall &call);
    // A call another seat logged: its number is the row's, and the automatic SMS is the
    // receiving seat's to send.
    CallerCardWindow *openForFollowedCall(const LoggedCall &call);
    // Opens the cards the follower asks for.
    void follow(CallFollower &follower);
    // A call of the call list ("Sipariş Al", double click): no automatic SMS. Nothing when the
    // row is gone.
    CallerCardWindow *openFromList(qint64 kimlik);
    // The most recently created card still open, or nothing.
    CallerCardWindow *newest() const;
    QList<CallerCardWindow *> openCards() const;

    // A card booked an order: the call-and-sale window shows that day.
    std::function<void(qint64 satisNo, QDate day)> orderBooked;
    // A card registers its unrecognised caller in the record window.
    std::function<void(const QString &tel)> registerCaller;
    // The GSM modem sender; unset, nothing is sent.
    std::function<bool(const QString &number, const QString &text)> smsSender;

private:
    CallerCardWindow *open(qint64 kimlik, int aboneNo, const QString &number, const QString &line,
                           bool incoming);

    AppContext &m_context;
    QList<QPointer<CallerCardWindow>> m_cards; // in creation order, open ones only
    int m_counter = 0;
};

} // namespace zozir
