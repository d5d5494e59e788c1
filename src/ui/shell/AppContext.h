#pragma once

namespace zozir {

class CallerIdHost;
class CallerIntake;
class Database;
class Session;
class MainWindow;
class WindowRegistry;

// What every window is built from: the data module, the logged-in session, the caller-ID
// spine, the main frame and the registry of windows.
struct AppContext
{
    Database &dm;
    Session &session;
    CallerIntake &intake;
    CallerIdHost &host;
    MainWindow &main;
    WindowRegistry &windows;
};

} // namespace zozir
