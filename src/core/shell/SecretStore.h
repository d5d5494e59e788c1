#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace zozir {

// The passwords of the services the dealer has an account with: the SMS service's
// (`sms_ayari.sifre`) and the internet order service's (`admin.internet_sifre`). They live in
// the desktop's credential store when one answers; else in their database column, so a
// machine without one still works. A value in the column is newer than the store's (it was
// written while the store did not answer), so it wins; a value written to the store empties
// the column. Nothing here logs a value.
class SecretStore
{
public:
    enum class Secret { SmsPassword, InternetPassword };
    enum class Place { CredentialStore, Database };

    // The credential store as this class needs it. The program's is QtKeychain's without its
    // plain-text fallback; tests put their own in its place.
    class Keyring
    {
    public:
        enum class Answer { Found, NotFound, NoStore };
        virtual ~Keyring() = default;
        virtual Answer read(const QString &key, QString *value) = 0;
        virtual bool write(const QString &key, const QString &value) = 0;
        virtual bool remove(const QString &key) = 0;
    };

    // The desktop's store (QtKeychain, service "Zozir"): blocks until it answers.
    static std::unique_ptr<Keyring> desktopKeyring();
    // Replaces the store every SecretStore made without one uses (tests); nullptr restores
    // the desktop's.
    static void installKeyring(Keyring *keyring);
    // The installed store, else the desktop's (one for the program's life).
    static Keyring &defaultKeyring();

    explicit SecretStore(QSqlDatabase db, Keyring *keyring = nullptr);

    QString read(Secret secret) const;
    // Stores the value; answers where it went. Throws DbError when the column cannot be written.
    Place write(Secret secret, const QString &value) const;

    // The store's key: the secret and the database file, so the demo's database and the
    // dealer's keep their own.
    QString key(Secret secret) const;

private:
    Keyring &keyring() const;

    QSqlDatabase m_db;
    Keyring *m_keyring;
};

} // namespace zozir
