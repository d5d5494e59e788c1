/*
 * Checks that on a database with no users the first-administrator dialog refuses mismatched
 * passwords and, once they match, saves a user who is logged in and holds every right.
 */
#include "shell/FirstAdministratorDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "shell/Rights.h"
#include "shell/Session.h"

#include <QLineEdit>
#include <QSettings>
#include <QtTest>

using namespace zozir;
using test::child;

class FirstAdministratorDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        QVERIFY(world.open());
        session = std::make_unique<Session>(*dm);
    }
    void cleanup()
    {
        session.reset();
        world.close();
        QSettings().clear();
    }

    void firstAdministratorOnAnEmptyDatabase()
    {
        // Precondition: the blank world starts without any user.
        QVERIFY(!session->hasUsers());
        FirstAdministratorDialog first(*session);
        auto *userName = child<QLineEdit>(first, "kullaniciAdi");
        auto *password = child<QLineEdit>(first, "sifre");
        auto *repeat = child<QLineEdit>(first, "sifreTekrar");
        first.show();
        userName->setText(QStringLiteral("Yönetici"));
        password->setText(QStringLiteral("gizli1"));
        repeat->setText(QStringLiteral("gizli2"));
        // save() is called directly rather than through a button; mismatched passwords give a
        // warning and create no user.
        first.save();
        QCOMPARE(messages.shown.last(), QStringLiteral("Uyarı|Şifreler birbirini tutmuyor."));
        QVERIFY(!session->hasUsers());
        repeat->setText(QStringLiteral("gizli1"));
        first.save();
        // Accepted together with loggedIn shows that saving also signed the new user into the
        // session.
        QCOMPARE(first.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        // Every right listed by Rights::all must be granted; a failure names that right's column.
        for (const RightEntry &r : Rights::all())
            QVERIFY2(session->can(r.right), qPrintable(r.column));
    }

private:
    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(FirstAdministratorDialogTest)
#include "FirstAdministratorDialogTest.moc"
