#include "shell/UpdateCheck.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace zozir;
using namespace zozir::test;

TEST(UpdateCheck, DeadOrMissingServerNeverHoldsTheStart)
{
    UpdateCheck check;
    EXPECT_FALSE(check.start({}, QStringLiteral("1.0"))); // not configured: nothing at all
    // A loopback port with nobody listening: refused at once.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    UpdateCheck::Server server{QStringLiteral("127.0.0.1"), port, QStringLiteral("guncelleme"),
                               QStringLiteral("u"), QStringLiteral("p")};
    QElapsedTimer t;
    t.start();
    int answer = 99;
    QObject::connect(&check, &UpdateCheck::finished, [&](int n) { answer = n; });
    EXPECT_TRUE(check.start(server, QStringLiteral("1.0")));
    EXPECT_LT(t.elapsed(), 1000); // the start itself returns at once
    ASSERT_TRUE(waitFor([&] { return answer != 99; }, 10000));
    EXPECT_EQ(answer, -1);
}
