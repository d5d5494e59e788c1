#include "SecretStore.h"

#include "data/Sql.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace zozir {

namespace {

const QString Service = QStringLiteral("Zozir");

struct Column
{
    QString table;
    QString column;
};

Column columnOf(SecretStore::Secret secret)
{
    switch (secret) {
    case SecretStore::Secret::SmsPassword:
        return {QStringLiteral("sms_ayari"), QStringLiteral("sifre")};
    case SecretStore::Secret::InternetPassword:
        return {QStringLiteral("admin"), QStringLiteral("internet_sifre")};
    }
    return {};
}

// Runs a job to its end. The jobs answer through the event loop; the wait is local so the
// caller sees a plain call.
void runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    // Never QtKeychain's plain-text settings file: the database column is the fallback.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

class DesktopKeyring : public SecretStore::Keyring
{
public:
    Answer read(const QString &key, QString *value) override
    {
        QKeychain::ReadPasswordJob job(Service);
        job.setKey(key);
        runJob(job);
        if (job.error() == QKeychain::NoError) {
            *value = job.textData();
            return Answer::Found;
        }
        return job.error() == QKeychain::EntryNotFound ? Answer::NotFound : Answer::NoStore;
    }
    bool write(const QString &key, const QString &value) override
    {
        QKeychain::WritePasswordJob job(Service);
        job.setKey(key);
        job.setTextData(value);
        runJob(job);
        return job.error() == QKeychain::NoError;
    }
    bool remove(const QString &key) override
    {
        QKeychain::DeletePasswordJob job(Service);
        job.setKey(key);
        runJob(job);
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }
};

SecretStore::Keyring *g_installed = nullptr;

} // namespace

std::unique_ptr<SecretStore::Keyring> SecretStore::desktopKeyring()
{
    return std::make_unique<DesktopKeyring>();
}

void SecretStore::installKeyring(Keyring *keyring)
{
    g_installed = keyring;
}

SecretStore::SecretStore(QSqlDatabase db, Keyring *keyring)
    : m_db(std::move(db)), m_keyring(keyring)
{
}

SecretStore::Keyring &SecretStore::keyring() const
{
    if (m_keyring)
        return *m_keyring;
    if (g_installed)
        return *g_installed;
    static DesktopKeyring desktop;
    return desktop;
}

QString SecretStore::key(Secret secret) const
{
    const Column c = columnOf(secret);
    const QString file = m_db.databaseName();
    const QString where = file.isEmpty() || file == QLatin1String(":memory:")
                              ? file
                              : QFileInfo(file).absoluteFilePath();
    return c.table + QLatin1Char('.') + c.column + QLatin1Char('@') + where;
}

QString SecretStore::read(Secret secret) const
{
    const Column c = columnOf(secret);
    const QString inColumn =
        Sql::scalar(m_db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(c.column, c.table))
            .toString();
    if (!inColumn.isEmpty())
        return inColumn;
    QString value;
    if (keyring().read(key(secret), &value) == Keyring::Answer::Found)
        return value;
    return {};
}

SecretStore::Place SecretStore::write(Secret secret, const QString &value) const
{
    const Column c = columnOf(secret);
    // An empty password is no password: nothing to keep in the store.
    const bool stored =
        value.isEmpty() ? keyring().remove(key(secret)) : keyring().write(key(secret), value);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.table, c.column);
    Sql::exec(m_db, update, {stored ? QStringLiteral("") : value});
    return stored ? Place::CredentialStore : Place::Database;
}

} // namespace zozir
