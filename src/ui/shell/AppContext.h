#pragma once

namespace zozir {

class CallerIdHost;
class CallerIntake;
class DM;
class Session;
class TMainForm;
class WindowRegistry;

// What every window is built from: the data module, the logged-in session, the caller-ID
// spine, the main frame and the registry of windows.
struct AppContext
{
    DM &dm;
    Session &session;
    CallerIntake &intake;
    CallerIdHost &host;
    TMainForm &main;
    WindowRegistry &windows;
};

// The one list of windows in their creation order (after the login).
void registerWindows(AppContext &context);

} // namespace zozir
