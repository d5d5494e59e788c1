#pragma once

#include <QString>

namespace zozir {

// Where the program's data lives: a database file of its own (the default), or a database on
// a MariaDB server that several seats share, written `mariadb://USER@HOST[:PORT]/NAME`. The
// password is never part of it: it comes from the credential store or is asked for.
struct DatabaseAddress
{
    enum class Kind { File, Server, Invalid };
    Kind kind = Kind::Invalid;
    QString file; // Kind::File
    QString user, host, name; // Kind::Server
    int port = 3306;
    QString error; // Kind::Invalid: why, in Turkish

    static constexpr const char *Scheme = "mariadb://";

    // A text that starts with the scheme is a server address, anything else a file path.
    // User and database names are letters, digits, '_', '-' and '.' only: they end up in
    // statements (CREATE DATABASE, the dump tool's arguments) where a quote could change them.
    static DatabaseAddress parse(const QString &text);
    bool isServer() const { return kind == Kind::Server; }
    bool isValid() const { return kind != Kind::Invalid; }
    // The address as typed (without a password): the file path or mariadb://user@host:port/name.
    QString text() const;
    // The key the credential store keeps this server's password under.
    QString secretKey() const;
};

} // namespace zozir
