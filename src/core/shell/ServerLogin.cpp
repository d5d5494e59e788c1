/*
 * Finds, keeps and drops the shared server's password under the address's secret key, and tries a
 * connection to see whether the server takes it. The store calls go through withKeyring, so a
 * Keyring handed in by the caller replaces SecretStore::defaultKeyring(). test() opens a throwaway
 * QMARIADB connection under a name of its own and removes it before returning.
 */
#include "ServerLogin.h"

#include "data/Database.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>

namespace zozir {

namespace {

// Numbers the trial connections, so two tests running at once never share a connection name: 0, 1,
// 2 and so on.
QAtomicInt serial;

template <typename Work> auto withKeyring(SecretStore::Keyring *keyring, Work work)
{
    return work(keyring ? *keyring : SecretStore::defaultKeyring());
}

} // namespace

std::optional<QString> ServerLogin::known(const DatabaseAddress &address,
                                          SecretStore::Keyring *keyring)
{
    // A variable that is set but empty still answers, with an empty password, and the store is not
    // asked.
    if (qEnvironmentVariableIsSet("ZOZIR_DB_PASSWORD"))
        return qEnvironmentVariable("ZOZIR_DB_PASSWORD");
    return withKeyring(keyring, [&](SecretStore::Keyring &k) -> std::optional<QString> {
        QString value;
        // NotFound and NoStore both give no value, so the caller asks the operator.
        if (k.read(address.secretKey(), &value) == SecretStore::Keyring::Answer::Found)
            return value;
        return std::nullopt;
    });
}

bool ServerLogin::remember(const DatabaseAddress &address, const QString &password,
                           SecretStore::Keyring *keyring)
{
    return withKeyring(
        keyring, [&](SecretStore::Keyring &k) { return k.write(address.secretKey(), password); });
}

void ServerLogin::forget(const DatabaseAddress &address, SecretStore::Keyring *keyring)
{
    // The store's answer is dropped: forgetting fails quietly when no store answers.
    withKeyring(keyring, [&](SecretStore::Keyring &k) { return k.remove(address.secretKey()); });
}

QString ServerLogin::test(const DatabaseAddress &address, const QString &password)
{
    if (!address.isServer())
        return address.isValid() ? QStringLiteral("Bu bir sunucu adresi değil.") : address.error;
    const QString name = QStringLiteral("zozir_deneme_%1").arg(serial.fetchAndAddRelaxed(1));
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
        Database::configureServerConnection(db, address, password);
        if (!db.open())
            why = QStringLiteral("Sunucuya bağlanılamadı: %1\n%2")
                      .arg(address.text(), db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

} // namespace zozir
