#include "messaging/SmsSendDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"

#include <QtTest>

using namespace zozir;

class SmsSendDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
};

ZOZIR_TEST_MAIN(SmsSendDialogTest)
#include "SmsSendDialogTest.moc"
