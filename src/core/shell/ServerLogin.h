#pragma once

#include "data/DatabaseAddress.h"
#include "shell/SecretStore.h"

#include <QString>
#include <optional>

namespace zozir {

// The password of the shared database server. Never on the command line: the desktop's
// credential store keeps it under DatabaseAddress::secretKey() when the operator asked it to
// be remembered; scripts and tests may hand it in ZOZIR_DB_PASSWORD. Nothing here logs it.
namespace ServerLogin {

// The password known without asking: ZOZIR_DB_PASSWORD, else the store's. None: ask.
std::optional<QString> known(const DatabaseAddress &address,
                             SecretStore::Keyring *keyring = nullptr);
// Keeps it in the store for the next start; false when no store answered.
bool remember(const DatabaseAddress &address, const QString &password,
              SecretStore::Keyring *keyring = nullptr);
void forget(const DatabaseAddress &address, SecretStore::Keyring *keyring = nullptr);

// Whether the server takes the address and the password: empty when it does, else why, in
// Turkish.
QString test(const DatabaseAddress &address, const QString &password);

} // namespace ServerLogin
} // namespace zozir
