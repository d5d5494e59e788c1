/*
 * Hashes and checks passwords with libsodium's Argon2id string format, and makes random passwords.
 * Each entry calls ensureSodium first. It initialises the library once, through a static local,
 * and throws on this and every later call if that start failed.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace zozir {

static void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not start");
}

QString PasswordHash::hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The resulting string carries the salt and the limits, so verify needs nothing besides the
    // stored text.
    if (crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool PasswordHash::verify(const QString &stored, const QString &password)
{
    ensureSodium();
    // A clear-text password from an older database never matches here.
    if (!isHash(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), size_t(p.size())) == 0;
}

QString PasswordHash::generate(int length)
{
    ensureSodium();
    // No look-alike characters (0/O, 1/l/I): the password is read off a screen and typed.
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // sizeof counts the closing NUL, so n is the 55 usable characters. randombytes_uniform draws
    // evenly from 0 to 54, and a length of 0 or less gives an empty text.
    const uint32_t n = sizeof(alphabet) - 1;
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(n)]);
    return out;
}

} // namespace zozir
