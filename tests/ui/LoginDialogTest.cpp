/*
 * Checks LoginDialog against a blank database. It covers the keyboard flow and refusal message,
 * that the dialog cannot be closed before a login, the upgrade of a clear-text password to a hash,
 * the exit button, and the growing wait after repeated failures. Each test adds a user, builds the
 * dialog with a fresh Session and drives its child widgets by object name. messages records every
 * message box shown.
 */
#include "shell/LoginDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace zozir;
using test::child;

class LoginDialogTest : public QObject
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

    void loginRefusesThenAccepts()
    {
        // The apostrophes and the Turkish letter in the name and password check that both are
        // matched exactly as given.
        test::addUser(*dm, QStringLiteral("O'Neil"), PasswordHash::hash(QStringLiteral("şi'fre")));
        LoginDialog login(*dm, *session);
        auto *nameBox = child<QLineEdit>(login, "kullaniciAdi");
        auto *passwordBox = child<QLineEdit>(login, "sifre");
        auto *loginButton = child<QPushButton>(login, "login");
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.windowTitle(), QStringLiteral("Zozir - Kullanıcı Girişi"));
        QCOMPARE(dm->setting(QStringLiteral("prg_adi")).toString(),
                 QStringLiteral("Zozir - Tüp && Su Abone Takip Programı"));

        // Enter in the name box moves to the password box; Enter there logs in.
        nameBox->setFocus();
        QTest::keyClicks(nameBox, QStringLiteral("O'Neil"));
        QTest::keyClick(nameBox, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), passwordBox);
        QTest::keyClicks(passwordBox, QStringLiteral("yanlis"));
        QTest::keyClick(passwordBox, Qt::Key_Return);
        // A wrong password shows one warning, keeps the dialog open and moves focus back to the
        // name box.
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Uyarı|Kullanıcı Adı ve Şifrenizi Kontrol Ediniz!")});
        QVERIFY(login.isVisible());
        QCOMPARE(QApplication::focusWidget(), nameBox);

        // Esc and the title bar cannot close it before a login.
        QTest::keyClick(&login, Qt::Key_Escape);
        // Neither Esc nor close() ends the dialog while nobody is logged in.
        QVERIFY(login.isVisible());
        login.close();
        QVERIFY(login.isVisible());

        passwordBox->setText(QStringLiteral("şi'fre"));
        QTest::mouseClick(loginButton, Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        QCOMPARE(session->loginName(), QStringLiteral("O'Neil"));
        // The pseudo-subscriber is there after the login.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 0"))
                     .toString(),
                 QStringLiteral("Kayıtlı Değil"));
    }

    void loginUpgradesClearTextAndExitEnds()
    {
        // The password is stored as plain text; after the login, the stored value must be a hash.
        test::addUser(*dm, QStringLiteral("kasiyer"), QStringLiteral("1234"));
        LoginDialog login(*dm, *session);
        auto *nameBox = child<QLineEdit>(login, "kullaniciAdi");
        auto *passwordBox = child<QLineEdit>(login, "sifre");
        login.show();
        nameBox->setText(QStringLiteral("kasiyer"));
        passwordBox->setText(QStringLiteral("1234"));
        login.tryLogin();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(PasswordHash::isHash(
            Sql::scalar(dm->db(), QStringLiteral("SELECT sifre FROM kullanicilar")).toString()));

        LoginDialog again(*dm, *session);
        again.show();
        // Exit rejects and hides the dialog without any login.
        QTest::mouseClick(child<QPushButton>(again, "exit"), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(!again.isVisible());
    }

    // After the third wrong password the window refuses every attempt, the right password
    // included, until the wait is over, and says so; a correct login starts over.
    void loginWaitsAfterRepeatedFailures()
    {
        test::addUser(*dm, QStringLiteral("op"), PasswordHash::hash(QStringLiteral("doğru")));
        LoginDialog login(*dm, *session);
        auto *nameBox = child<QLineEdit>(login, "kullaniciAdi");
        auto *passwordBox = child<QLineEdit>(login, "sifre");
        auto *loginButton = child<QPushButton>(login, "login");
        auto *waitLabel = child<QLabel>(login, "bekleme");
        // The delay reads its time through this lambda, which captures clock by reference, so
        // advancing the variable advances the wait without real time passing.
        qint64 clock = 0;
        login.delay().setClock([&] { return clock; });
        login.show();
        nameBox->setText(QStringLiteral("op"));
        auto attempt = [&](const QString &password) {
            passwordBox->setText(password);
            QTest::keyClick(passwordBox, Qt::Key_Return);
        };
        const QString wrongOnce =
            QStringLiteral("Uyarı|Kullanıcı Adı ve Şifrenizi Kontrol Ediniz!");
        for (int i = 0; i < 3; ++i) {
            QVERIFY(loginButton->isEnabled());
            attempt(QStringLiteral("yanlış"));
        }
        // Each of the three failures shows the same single warning.
        QCOMPARE(messages.shown, QStringList(3, wrongOnce));

        QVERIFY(!loginButton->isEnabled());
        QVERIFY(waitLabel->isVisible());
        QCOMPARE(waitLabel->text(),
                 QStringLiteral("Çok sayıda hatalı giriş. Lütfen 1 saniye bekleyin."));
        // During the wait even the right password is refused, and no further message is shown.
        attempt(QStringLiteral("doğru"));
        QVERIFY(!session->loggedIn());
        QVERIFY(login.isVisible());
        QCOMPARE(messages.shown.size(), 3); // refused without a word more

        clock += 1000;
        // QTRY_VERIFY runs the event loop until the button is enabled again or its timeout
        // expires.
        QTRY_VERIFY(loginButton->isEnabled());
        QVERIFY(!waitLabel->isVisible());
        attempt(QStringLiteral("yanlış")); // the fourth: twice as long
        QCOMPARE(waitLabel->text(),
                 QStringLiteral("Çok sayıda hatalı giriş. Lütfen 2 saniye bekleyin."));
        // At 1999 ms of the 2000 ms wait the attempt is still refused; one more millisecond ends
        // the wait.
        clock += 1999;
        attempt(QStringLiteral("doğru"));
        QVERIFY(!session->loggedIn());
        clock += 1;
        QTRY_VERIFY(loginButton->isEnabled());
        attempt(QStringLiteral("doğru"));
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        // The successful login resets the failure count.
        QCOMPARE(login.delay().failures(), 0);
    }

private:
    test::BlankWorld world;
    // This is a reference to world's unique_ptr, not a copy of it, so *dm always reaches the
    // database that world.open() made for the current test.
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(LoginDialogTest)
#include "LoginDialogTest.moc"
