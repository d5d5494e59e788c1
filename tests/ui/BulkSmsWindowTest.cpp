#include "messaging/BulkSmsWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"

#include <QtTest>

using namespace zozir;

class BulkSmsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
};

ZOZIR_TEST_MAIN(BulkSmsWindowTest)
#include "BulkSmsWindowTest.moc"
