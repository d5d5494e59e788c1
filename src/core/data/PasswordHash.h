#pragma once

#include <QString>

namespace zozir {

// Salted Argon2id password hashes (libsodium's crypto_pwhash_str format). A stored text that
// is no such hash is a clear-text password of an older database.
class PasswordHash
{
public:
    static QString hash(const QString &password); // throws std::runtime_error when out of memory
    static bool verify(const QString &stored, const QString &password);
    static bool isHash(const QString &stored);
    // A readable random password for generated accounts (demo user).
    static QString generate(int length = 12);
};

} // namespace zozir
