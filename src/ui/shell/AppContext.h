#pragma once

#include "data/Database.h"
#include "messaging/SmsOutbox.h"
#include "sales/SalesDay.h"
#include "sales/StockWarning.h"
#include "subscribers/SubscriberListing.h"

namespace zozir {

class CallerIdHost;
class CallerIntake;
class Session;
class MainWindow;
class WindowRegistry;

// What every window is built from: the data module, the logged-in session, the caller-ID
// spine, the main frame and the registry of windows, and the state several windows share
// (the current subscriber and today's calls live in the data module).
struct AppContext
{
    Database &dm;
    Session &session;
    CallerIntake &intake;
    CallerIdHost &host;
    MainWindow &main;
    WindowRegistry &windows;
    SalesDay salesDay{};                // the desk's day of order lines
    SubscriberListing subscriberList{}; // the record window's list
    LowStockWatch lowStock{dm.db()};    // when to show "Stoğunuz Azalıyor"
    SmsOutbox smsOutbox{dm.db()};       // the GSM modem's messages, one at a time
};

} // namespace zozir
