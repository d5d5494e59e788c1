/*
 * Tests where SecretStore keeps each secret, either in a keyring or in the secret's own database
 * column, and what read() returns afterwards. A parameterized fixture runs the same scenarios for
 * both secrets. column() reads the case's column, and store() builds a fresh SecretStore over the
 * test database and a FakeKeyring, so the only state between calls is in those two. Setting
 * keyring.answering to false makes the store stop answering. Two further tests use the real
 * desktop keyring: one with the session bus and display variables removed, and one that runs only
 * beside a private gnome-keyring.
 */
#include "shell/SecretStore.h"
#include "FakeKeyring.h"
#include "TestDb.h"
#include "TestText.h"

#include <QScopeGuard>

using namespace zozir;
using namespace zozir::test;

namespace {

// One parameter per secret: the secret and the query that reads its column.
struct SecretCase
{
    SecretStore::Secret secret;
    const char *select; // the secret's database column
};

class SecretStoreTest : public DbTest, public ::testing::WithParamInterface<SecretCase>
{
protected:
    // Shared by every store() within one test, so entries written by one SecretStore are seen by
    // the next.
    FakeKeyring keyring;
    // Runs the case's query through scalar() and takes the value as text; the tests compare it
    // with QString() to mean the column keeps nothing.
    QString column() { return scalar(QString::fromLatin1(GetParam().select)).toString(); }
    // A new store on each call; the tests rely on no state being kept in the SecretStore object
    // itself.
    SecretStore store() { return SecretStore(db(), &keyring); }
};

} // namespace

TEST_P(SecretStoreTest, KeptInTheStoreWhenItAnswersElseInTheColumn)
{
    const SecretStore::Secret secret = GetParam().secret;
    // Quotes, a backslash, SQL comment text and non-ASCII letters, so the value must come back
    // character for character from both the keyring and the column.
    const QString tricky = s("ş'if\"re\\x; DROP--");

    EXPECT_EQ(store().write(secret, tricky), SecretStore::Place::CredentialStore);
    EXPECT_EQ(column(), QString()) << "nothing of it in the database";
    // The value sits in the keyring under exactly the key the store reports for this secret.
    EXPECT_EQ(keyring.entries.value(store().key(secret)), tricky);
    EXPECT_EQ(store().read(secret), tricky);

    // The store stops answering: the column takes the new value, and it wins over the store's
    // older copy once the store is back.
    keyring.answering = false;
    // With the keyring not answering, write() falls back to the column and says so.
    EXPECT_EQ(store().write(secret, s("yeni")), SecretStore::Place::Database);
    EXPECT_EQ(column(), s("yeni"));
    EXPECT_EQ(store().read(secret), s("yeni"));
    keyring.answering = true;
    // The keyring still holds the earlier tricky value here, yet read() returns "yeni": a filled
    // column takes precedence.
    EXPECT_EQ(store().read(secret), s("yeni"));

    // Written again with the store there: out of the database.
    EXPECT_EQ(store().write(secret, s("üçüncü")), SecretStore::Place::CredentialStore);
    // Writing while the keyring answers empties the column again.
    EXPECT_EQ(column(), QString());
    EXPECT_EQ(store().read(secret), s("üçüncü"));

    // Cleared: gone from both.
    store().write(secret, QString());
    // An empty value removes the keyring entry instead of storing an empty string.
    EXPECT_TRUE(keyring.entries.isEmpty());
    EXPECT_EQ(store().read(secret), QString());
}

TEST_P(SecretStoreTest, AnOlderDatabasesClearPasswordStillReads)
{
    // Both columns are set so that the same body serves either parameter.
    exec(QStringLiteral("UPDATE sms_ayari SET sifre = 'eski'"));
    exec(QStringLiteral("UPDATE admin SET internet_sifre = 'eski'"));
    EXPECT_EQ(store().read(GetParam().secret), s("eski"));
    // Rewriting the old value moves it out of the column and into the keyring.
    store().write(GetParam().secret, s("eski"));
    EXPECT_EQ(column(), QString());
    EXPECT_EQ(store().read(GetParam().secret), s("eski"));
}

// One instance per secret, each pairing it with the query for its column.
INSTANTIATE_TEST_SUITE_P(Secrets, SecretStoreTest,
                         ::testing::Values(SecretCase{SecretStore::Secret::SmsPassword,
                                                      "SELECT sifre FROM sms_ayari"},
                                           SecretCase{SecretStore::Secret::InternetPassword,
                                                      "SELECT internet_sifre FROM admin"}));

// Key example: on a server the SMS key ends with the server address, otherwise with the database
// file's path, so two databases on one machine get separate keyring entries.
TEST_F(DbTest, SecretKeysKeepDatabasesApart)
{
    FakeKeyring keyring;
    const SecretStore a(db(), &keyring);
    EXPECT_NE(a.key(SecretStore::Secret::SmsPassword),
              a.key(SecretStore::Secret::InternetPassword));
    EXPECT_TRUE(a.key(SecretStore::Secret::SmsPassword)
                    .endsWith(onServer() ? dm.address().text() : dir.filePath(s("zurudu.db"))))
        << a.key(SecretStore::Secret::SmsPassword).toStdString();
}

// The desktop's store on a machine with no session bus (a bare server, this test): it says it
// is not there, and the column keeps the password.
TEST_F(DbTest, WithoutADesktopStoreTheColumnKeepsThePassword)
{
    // Saved first so the guard can put them back; a variable that was empty before stays unset.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    // Runs when the test body ends, so later tests see the original environment.
    const auto restore = qScopeGuard([&] {
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
    });
    // Built after both variables are gone, so it has no session store to reach.
    auto desktop = SecretStore::desktopKeyring();
    const SecretStore store(db(), desktop.get());
    QString value;
    // NoStore, as opposed to NotFound, is the answer for "there is no store at all".
    EXPECT_EQ(desktop->read(store.key(SecretStore::Secret::SmsPassword), &value),
              SecretStore::Keyring::Answer::NoStore);
    // Without a store the write reports Database and the password stays readable from the column.
    EXPECT_EQ(store.write(SecretStore::Secret::SmsPassword, s("gizli")),
              SecretStore::Place::Database);
    EXPECT_EQ(scalar(s("SELECT sifre FROM sms_ayari")).toString(), s("gizli"));
    EXPECT_EQ(store.read(SecretStore::Secret::SmsPassword), s("gizli"));
}

// A real desktop store: gnome-keyring on a private session bus, started by
// tests/support/keyring.sh, which runs this test alone (elsewhere it has no store to talk to).
class DesktopKeyringTest : public DbTest
{
};

TEST_F(DesktopKeyringTest, KeepsThePasswordOutOfTheDatabase)
{
    // Needs the keyring started by the script; otherwise the test is skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("ZOZIR_TEST_KEYRING"))
        GTEST_SKIP() << "tests/support/keyring.sh runs it beside its own gnome-keyring";
    auto desktop = SecretStore::desktopKeyring();
    const SecretStore store(db(), desktop.get());
    const QString value = s("ş'if\"re\\ 1");
    // ASSERT: the later checks only make sense if the desktop store took the value.
    ASSERT_EQ(store.write(SecretStore::Secret::InternetPassword, value),
              SecretStore::Place::CredentialStore);
    EXPECT_EQ(scalar(s("SELECT internet_sifre FROM admin")).toString(), QString());
    EXPECT_EQ(store.read(SecretStore::Secret::InternetPassword), value);
    QString inStore;
    // Reads the desktop keyring directly, so the check does not depend on SecretStore::read.
    EXPECT_EQ(desktop->read(store.key(SecretStore::Secret::InternetPassword), &inStore),
              SecretStore::Keyring::Answer::Found);
    EXPECT_EQ(inStore, value);
    // Clearing must delete the desktop entry, which then answers NotFound.
    store.write(SecretStore::Secret::InternetPassword, QString());
    EXPECT_EQ(desktop->read(store.key(SecretStore::Secret::InternetPassword), &inStore),
              SecretStore::Keyring::Answer::NotFound);
}
