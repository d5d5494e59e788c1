#pragma once

#include "FakeMessages.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "demo/DemoData.h"
#include "shell/Session.h"

#include <QTemporaryDir>
#include <memory>

namespace zozir::test {

// A window test's world: a temporary data folder, the clock at 15.12.2026 10:30, recorded
// messages, a demo database of a few subscribers and the demo user logged in.
struct DemoWorld
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> dm;
    std::unique_ptr<Session> session;
    FakeMessages messages;

    bool open(int subscribers)
    {
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setDataDir(dir->path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        messages = FakeMessages();
        Messages::install(&messages);
        dm = std::make_unique<Database>();
        if (!dm->open(dir->filePath(QStringLiteral("zurudu.db"))))
            return false;
        DemoData::Options o;
        o.subscribers = subscribers;
        o.callsToday = 0;
        DemoData::create(dm->db(), o);
        session = std::make_unique<Session>(*dm);
        session->assume(QStringLiteral("demo"));
        return true;
    }
    void close()
    {
        session.reset();
        dm.reset();
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }
};

} // namespace zozir::test
