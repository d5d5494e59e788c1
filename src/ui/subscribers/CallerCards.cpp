/*
 * Opens the caller cards and keeps track of the ones still alive. Cards come from three places: a
 * call from CallerIntake, using the host's last caller number and receiving line; a call handed on
 * by a followed CallFollower, never counted as incoming; and a call-log row picked from a list.
 * Each path goes through open, which builds the card, wires its signals to the optional callbacks
 * and shows it. The list holds guarded pointers, so newest and openCards skip cards that have
 * already deleted themselves.
 */
#include "CallerCards.h"

#include "CallerCardWindow.h"
#include "callerid/CallFollower.h"
#include "callerid/CallerIdHost.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/AppContext.h"
#include "shell/MainWindow.h"
#include "subscribers/SubscriberCard.h"

namespace zozir {

CallerCards::CallerCards(AppContext &context, QObject *parent) : QObject(parent), m_context(context)
{
    connect(&context.intake, &CallerIntake::cardRequested, this,
            [this](const LoggedCall &call) { openForCall(call); });
}

CallerCardWindow *CallerCards::openForCall(const LoggedCall &call)
{
    const CallerIdHost &host = m_context.host;
    // An unmatched call passes 0, which the card treats as unregistered; the call counts as
    // incoming unless the host says it was opened from a list.
    return open(call.kimlik, call.matched ? call.aboneNo : 0, host.lastCallerNumber(),
                host.lastReceivingLine(), !host.openedFromList());
}

CallerCardWindow *CallerCards::openForFollowedCall(const LoggedCall &call)
{
    return open(call.kimlik, call.matched ? call.aboneNo : 0, call.tel, QString(), false);
}

void CallerCards::follow(CallFollower &follower)
{
    connect(&follower, &CallFollower::cardRequested, this,
            [this](const LoggedCall &call) { openForFollowedCall(call); });
}

// A database error warns and returns null; an unknown row returns null without a word.
CallerCardWindow *CallerCards::openFromList(qint64 kimlik)
{
    std::optional<SubscriberCard::Call> call;
    try {
        call = SubscriberCard(m_context.dm.db()).call(kimlik);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return nullptr;
    }
    if (!call)
        return nullptr;
    // The host's state is updated before the card opens, so readers of it see this card's call.
    m_context.host.setLastCallerNumber(call->tel);
    m_context.host.setOpenedFromList(true);
    // The receiving line belongs to the latest incoming call, not to this one.
    return open(call->kimlik, call->aboneNo, call->tel, QString(), false);
}

CallerCardWindow *CallerCards::open(qint64 kimlik, int aboneNo, const QString &number,
                                    const QString &line, bool incoming)
{
    CallerCardWindow::Request r;
    r.kimlik = kimlik;
    r.aboneNo = aboneNo;
    r.callerNumber = number;
    r.line = line;
    r.incoming = incoming;
    auto *card = new CallerCardWindow(m_context.dm, m_context.session, m_context.windows, r,
                                      &m_context.main);
    // A counter makes each card's object name unique: Tfrm_bilgi1, Tfrm_bilgi2 and so on.
    card->setObjectName(QStringLiteral("Tfrm_bilgi") + QString::number(++m_counter));
    QPointer<CallerCards> self(this);
    // The guard lets a card outlive CallerCards: its sender then returns false, as it does when
    // smsSender is unset.
    card->setSmsSender([self](const QString &to, const QString &text) {
        return self && self->smsSender ? self->smsSender(to, text) : false;
    });
    connect(card, &CallerCardWindow::orderBooked, this, [this](qint64 satisNo, QDate day) {
        if (orderBooked)
            orderBooked(satisNo, day);
    });
    connect(card, &CallerCardWindow::registerCallerRequested, this, [this](const QString &tel) {
        if (registerCaller)
            registerCaller(tel);
    });
    // Dropped from the list when the card closes; the guarded pointer would also turn null once
    // the card deletes itself.
    connect(card, &CallerCardWindow::closed, this, [this, card] { m_cards.removeAll(card); });
    m_cards << card;
    // The sender is set before show because the card's first show calls activated, which may send
    // the SMS at once.
    card->show();
    card->raise();
    card->activateWindow();
    return card;
}

CallerCardWindow *CallerCards::newest() const
{
    // Walks from the end, so the most recently opened card still alive is returned.
    for (auto it = m_cards.crbegin(); it != m_cards.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

QList<CallerCardWindow *> CallerCards::openCards() const
{
    QList<CallerCardWindow *> out;
    for (const QPointer<CallerCardWindow> &c : m_cards)
        if (c)
            out << c;
    return out;
}

} // namespace zozir
