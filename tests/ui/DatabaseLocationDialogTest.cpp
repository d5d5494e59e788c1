/*
 * Exercises DatabaseLocationDialog, which chooses between a local database file and a database
 * server and saves the choice in Settings::databaseAddress. QSettings run in test mode under a
 * test organization, and secrets go to a FakeKeyring installed through SecretStore. Both are wiped
 * around every test, so each test starts with the address unset and the keyring empty. Each test
 * fills the dialog's widgets by object name, calls save(), and checks the stored address, the
 * keyring and messages.shown. A server choice is saved only when that server answers.
 */
#include "shell/DatabaseLocationDialog.h"
#include "FakeKeyring.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Settings.h"
#include "shell/ServerLogin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

using namespace zozir;
using test::child;

// "Veritabanı nerede?" at a seat's first start and from the settings.
class DatabaseLocationDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QSettings and QStandardPaths to test locations, and the organization
        // name gives QSettings the scope that clear() empties.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        QVERIFY(world.open());
        // Every secret the dialog stores goes into keyring, whose entries are cleared so that each
        // test starts with none.
        SecretStore::installKeyring(&keyring);
        keyring.entries.clear();
    }
    void cleanup()
    {
        // Uninstalled before the world closes, so no later code reaches the keyring through
        // SecretStore.
        SecretStore::installKeyring(nullptr);
        world.close();
        QSettings().clear();
    }

    void thisComputerIsSavedAsTheDefaultFile()
    {
        DatabaseLocationDialog where;
        where.show();
        // The local choice is the default, and the server fields stay disabled until "sunucu" is
        // checked.
        QVERIFY(child<QRadioButton>(where, "yerel")->isChecked());
        // The server's fields wait until the server is chosen.
        QVERIFY(!child<QLineEdit>(where, "sunucuAdi")->isEnabled());
        // isSet tells "never saved" apart from the empty value that save() stores below.
        QVERIFY(!Settings::databaseAddress.isSet());
        QVERIFY(where.save());
        QVERIFY(Settings::databaseAddress.isSet());
        // The local file is stored as an empty address, and location() reports the same empty
        // text.
        QCOMPARE(Settings::databaseAddress.value(), QString());
        QCOMPARE(where.location(), QString());
        QVERIFY(messages.shown.isEmpty());
    }

    void aServerThatDoesNotAnswerIsNotSaved_data()
    {
        // Each row is a server setting that save() must refuse, paired with a piece of the single
        // message it shows.
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("says");
        // Nothing listens on port 1.
        const auto text = [](const char *s) { return QString::fromUtf8(s); };
        QTest::newRow("dead server")
            << text("127.0.0.1") << 1 << text("zozir") << text("Sunucuya bağlanılamadı");
        // The same dead port, but the empty user is refused with its own message.
        QTest::newRow("no user") << text("127.0.0.1") << 1 << QString()
                                 << text("kullanıcı adı yok");
        // A ";" in the host name makes it invalid, even on the usual port.
        QTest::newRow("bad host") << text("sunucu adı;") << 3306 << text("zozir")
                                  << text("sunucu adı geçersiz");
    }
    void aServerThatDoesNotAnswerIsNotSaved()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, says);
        DatabaseLocationDialog where;
        where.show();
        child<QRadioButton>(where, "sunucu")->setChecked(true);
        QVERIFY(child<QLineEdit>(where, "sunucuAdi")->isEnabled());
        child<QLineEdit>(where, "sunucuAdi")->setText(host);
        child<QSpinBox>(where, "port")->setValue(port);
        child<QLineEdit>(where, "kullanici")->setText(user);
        child<QLineEdit>(where, "parola")->setText(QStringLiteral("gizli-parola"));
        // A refused save stores no address and no keyring entry, and shows exactly one message,
        // which never contains the typed password.
        QVERIFY(!where.save());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(says), qPrintable(messages.shown.first()));
        QVERIFY(!messages.shown.first().contains(QStringLiteral("gizli-parola")));
        QVERIFY(!Settings::databaseAddress.isSet());
        QVERIFY(keyring.entries.isEmpty());
    }

    void aLiveServerIsSavedWithItsPasswordWhenAsked_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered") << false;
    }
    void aLiveServerIsSavedWithItsPasswordWhenAsked()
    {
        QFETCH(bool, remember);
        // Skipped unless ZOZIR_TEST_BACKEND names a live server as HOST:PORT; section() splits it
        // at ":" into the host and the port.
        const QString server = qEnvironmentVariable("ZOZIR_TEST_BACKEND");
        if (server.isEmpty())
            QSKIP("needs a MariaDB server (ZOZIR_TEST_BACKEND=HOST:PORT)");
        // A password variable that is set but empty is used as it is; only an unset one falls back
        // to the default.
        const QString password = qEnvironmentVariableIsSet("ZOZIR_TEST_BACKEND_PASSWORD")
                                     ? qEnvironmentVariable("ZOZIR_TEST_BACKEND_PASSWORD")
                                     : QStringLiteral("test-sifre");
        DatabaseLocationDialog where;
        where.show();
        child<QRadioButton>(where, "sunucu")->setChecked(true);
        child<QLineEdit>(where, "sunucuAdi")->setText(server.section(QLatin1Char(':'), 0, 0));
        child<QSpinBox>(where, "port")->setValue(server.section(QLatin1Char(':'), 1).toInt());
        // A database that need not exist yet: the server is reached without one.
        child<QLineEdit>(where, "veritabani")->setText(QStringLiteral("mysql"));
        child<QLineEdit>(where, "kullanici")->setText(QStringLiteral("zozir"));
        child<QLineEdit>(where, "parola")->setText(password);
        child<QCheckBox>(where, "hatirla")->setChecked(remember);
        // If the save fails, the shown messages are printed to explain why.
        QVERIFY2(where.save(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        const DatabaseAddress saved = DatabaseAddress::parse(Settings::databaseAddress.value());
        QVERIFY(saved.isServer());
        QCOMPARE(saved.user, QStringLiteral("zozir"));
        QCOMPARE(where.password(), password);
        // Only a remembered password is found under saved.secretKey(), and ServerLogin::known has
        // a value exactly when it was remembered.
        QCOMPARE(keyring.entries.value(saved.secretKey()), remember ? password : QString());
        QCOMPARE(ServerLogin::known(saved).has_value(), remember);

        // The settings show the saved place, counted from the next start.
        DatabaseLocationDialog again;
        // showSaved() reloads a second dialog from Settings, so it shows the server choice and the
        // database saved above.
        again.showSaved();
        QVERIFY(child<QRadioButton>(again, "sunucu")->isChecked());
        QCOMPARE(child<QLineEdit>(again, "veritabani")->text(), QStringLiteral("mysql"));
        QCOMPARE(again.location(), saved.text());
    }

private:
    test::BlankWorld world;
    test::FakeMessages &messages = world.messages;
    test::FakeKeyring keyring;
};

ZOZIR_TEST_MAIN(DatabaseLocationDialogTest)
#include "DatabaseLocationDialogTest.moc"
