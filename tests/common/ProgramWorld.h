#pragma once

#include "DemoWorld.h"
#include "app/ProgramWindows.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"

#include <memory>

namespace zozir::test {

// A window test's world with the program built on it: the caller-ID spine on its own socket,
// the main window and every window of the start-up list.
struct ProgramWorld : DemoWorld
{
    std::unique_ptr<CallerIntake> intake;
    std::unique_ptr<CallerIdHost> host;
    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppContext> context;

    bool open(int subscribers, const QString &socket)
    {
        if (!DemoWorld::open(subscribers))
            return false;
        intake = std::make_unique<CallerIntake>(*dm);
        host = std::make_unique<CallerIdHost>(*dm, *intake, DeviceSettings{{}, {}, socket});
        windows = std::make_unique<WindowRegistry>();
        main = std::make_unique<MainWindow>(*dm, *session, *windows);
        context.reset(new AppContext{*dm, *session, *intake, *host, *main, *windows});
        registerWindows(*context);
        windows->createAll(main->mdiArea());
        return true;
    }
    template <typename W> W *window(WindowId id) const
    {
        return qobject_cast<W *>(windows->window(id));
    }
    void close()
    {
        main.reset(); // the windows go with it
        windows.reset();
        context.reset();
        host.reset();
        intake.reset();
        DemoWorld::close();
    }
};

} // namespace zozir::test
