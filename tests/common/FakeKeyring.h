#pragma once

#include "shell/SecretStore.h"

#include <QMap>

namespace zozir::test {

// A credential store in memory that can be made to stop answering, as a desktop without one.
class FakeKeyring : public SecretStore::Keyring
{
public:
    QMap<QString, QString> entries;
    bool answering = true;

    Answer read(const QString &key, QString *value) override
    {
        if (!answering)
            return Answer::NoStore;
        if (!entries.contains(key))
            return Answer::NotFound;
        *value = entries.value(key);
        return Answer::Found;
    }
    bool write(const QString &key, const QString &value) override
    {
        if (answering)
            entries.insert(key, value);
        return answering;
    }
    bool remove(const QString &key) override
    {
        if (answering)
            entries.remove(key);
        return answering;
    }
};

// Puts a fake store in the desktop's place for one scope.
struct KeyringInstalled
{
    explicit KeyringInstalled(SecretStore::Keyring *k) { SecretStore::installKeyring(k); }
    ~KeyringInstalled() { SecretStore::installKeyring(nullptr); }
};

} // namespace zozir::test
