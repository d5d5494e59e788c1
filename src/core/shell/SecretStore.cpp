#include "SecretStore.h"

#include "data/DatabaseAddress.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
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

// The store's jobs run on a thread of their own, which the caller waits for: the jobs need an
// event loop, and one nested in the window thread would let timers and queued calls run in the
// middle of whatever asked for a password (a settings window being shown, say).
QThread *g_thread = nullptr;
QObject *g_context = nullptr;

QObject *keyringContext()
{
    if (!g_context) {
        g_thread = new QThread;
        g_thread->setObjectName(QStringLiteral("zozir-keyring"));
        g_thread->start();
        g_context = new QObject;
        g_context->moveToThread(g_thread);
        // Ended with the application, before Qt's own objects go.
        qAddPostRoutine([] {
            QMetaObject::invokeMethod(
                g_context, [] { delete g_context; }, Qt::BlockingQueuedConnection);
            g_thread->quit();
            g_thread->wait();
            delete g_thread;
            g_thread = nullptr;
            g_context = nullptr;
        });
    }
    return g_context;
}

// Runs a job made by `make` to its end on the store's thread.
template <typename Job, typename Make, typename Done> void runJob(Make make, Done done)
{
    QMetaObject::invokeMethod(
        keyringContext(),
        [&] {
            Job job(Service);
            job.setAutoDelete(false);
            // Never QtKeychain's plain-text settings file: the database column is the fallback.
            job.setInsecureFallback(false);
            make(job);
            QEventLoop loop;
            QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
            job.start();
            loop.exec();
            done(job);
        },
        Qt::BlockingQueuedConnection);
}

class DesktopKeyring : public SecretStore::Keyring
{
public:
    Answer read(const QString &key, QString *value) override
    {
        Answer answer = Answer::NoStore;
        runJob<QKeychain::ReadPasswordJob>(
            [&](QKeychain::ReadPasswordJob &job) { job.setKey(key); },
            [&](QKeychain::ReadPasswordJob &job) {
                if (job.error() == QKeychain::NoError) {
                    *value = job.textData();
                    answer = Answer::Found;
                } else if (job.error() == QKeychain::EntryNotFound) {
                    answer = Answer::NotFound;
                }
            });
        return answer;
    }
    bool write(const QString &key, const QString &value) override
    {
        bool ok = false;
        runJob<QKeychain::WritePasswordJob>(
            [&](QKeychain::WritePasswordJob &job) {
                job.setKey(key);
                job.setTextData(value);
            },
            [&](QKeychain::WritePasswordJob &job) { ok = job.error() == QKeychain::NoError; });
        return ok;
    }
    bool remove(const QString &key) override
    {
        bool ok = false;
        runJob<QKeychain::DeletePasswordJob>(
            [&](QKeychain::DeletePasswordJob &job) { job.setKey(key); },
            [&](QKeychain::DeletePasswordJob &job) {
                ok = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
            });
        return ok;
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

SecretStore::Keyring &SecretStore::defaultKeyring()
{
    if (g_installed)
        return *g_installed;
    static DesktopKeyring desktop;
    return desktop;
}

SecretStore::Keyring &SecretStore::keyring() const
{
    return m_keyring ? *m_keyring : defaultKeyring();
}

QString SecretStore::key(Secret secret) const
{
    const Column c = columnOf(secret);
    const QString file = m_db.databaseName();
    QString where;
    if (Sql::dialectOf(m_db) == Sql::Dialect::MariaDB) {
        // A database on a server is told apart by the server and its name, not by a path.
        DatabaseAddress a;
        a.kind = DatabaseAddress::Kind::Server;
        a.user = m_db.userName();
        a.host = m_db.hostName();
        a.port = m_db.port() > 0 ? m_db.port() : a.port;
        a.name = file;
        where = a.text();
    } else {
        where = file.isEmpty() || file == QLatin1String(":memory:")
                    ? file
                    : QFileInfo(file).absoluteFilePath();
    }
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
