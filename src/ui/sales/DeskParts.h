#pragma once

#include "shell/FutureWindows.h"

#include <QList>
#include <QString>
#include <functional>

namespace zozir {

class Database;

// The subscriber a desk command acts on becomes the current one; when he cannot be read the
// previous subscriber stays current.
void makeCurrent(Database &dm, int aboneNo);

// What the desk reaches outside itself, set by the program after the desk is built; the pages
// read them when a command runs.
struct DeskLinks
{
    // Where the caller's card goes (a new card for a listed call); wired at start-up.
    std::function<void(qint64 kimlik)> openCard;
    // The SMS web service's processing and gateway interfaces; unset means not configured. The
    // answer comes later: `done` gets an empty text when the service took the message (the
    // path has logged it), else the reason in Turkish.
    using SmsDone = std::function<void(const QString &error)>;
    using SmsPath = std::function<void(const QString &number, const QString &text, SmsDone done)>;
    SmsPath smsProcessing;
    SmsPath smsGateway;
    // The remote copy of a deleted line (the vehicle exchange); unset: nothing remote.
    std::function<void(qint64 satisNo)> remoteRemoval;
    // When set, F3 writes the graphic ticket to this PDF file instead of the default printer.
    QString graphicTicketFile;
    // The windows still to come, null until the program sets them (setFutureWindows); their
    // commands do nothing until then.
    SmsComposer *sms = nullptr;
    InvoiceIssuer *invoice = nullptr;
    SaleLinesPreview *preview = nullptr;
    VehicleExchange *vehicles = nullptr;
};

} // namespace zozir
