/*
 * Turns typed text into a DatabaseAddress and back again. parse() treats any text that does not
 * start with the scheme (in any letter case) as a file path. Otherwise it splits
 * USER@HOST[:PORT]/NAME and checks each part, and any failure leaves kind Invalid with a Turkish
 * reason in error. text() rebuilds a server address, and secretKey() names the server credential
 * without the database.
 */
#include "DatabaseAddress.h"

#include <QRegularExpression>

namespace zozir {

// True for 1 to 64 characters drawn only from letters, digits, '_', '.' and '-'; the expression is
// static so it is compiled once.
static bool plainName(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    return re.match(s).hasMatch();
}

DatabaseAddress DatabaseAddress::parse(const QString &text)
{
    DatabaseAddress a;
    const QString scheme = QString::fromLatin1(Scheme);
    if (!text.startsWith(scheme, Qt::CaseInsensitive)) {
        // Whitespace-only text is Invalid, but a usable path is stored exactly as typed,
        // surrounding spaces included.
        a.kind = text.trimmed().isEmpty() ? Kind::Invalid : Kind::File;
        a.file = text;
        if (!a.isValid())
            a.error = QStringLiteral("Veritabanı dosyası belirtilmedi.");
        return a;
    }
    // Marks the address Invalid and returns a copy of it, so each check below can end parsing in
    // one return.
    auto bad = [&a](const QString &why) {
        a.kind = Kind::Invalid;
        a.error = QStringLiteral("Geçersiz sunucu adresi: %1\nBiçim: "
                                 "mariadb://KULLANICI@SUNUCU[:PORT]/VERITABANI")
                      .arg(why);
        return a;
    };
    const QString rest = text.mid(scheme.size());
    const int at = int(rest.indexOf(QLatin1Char('@')));
    // Worked example: rest "root@db:3307/kayit" gives at 4 and slash 12, so user is "root",
    // hostPort "db:3307" and name "kayit". The slash is searched only after the '@'.
    const int slash = int(rest.indexOf(QLatin1Char('/'), at + 1));
    // at is -1 when there is no '@' and 0 when the user part is empty; both are refused.
    if (at <= 0)
        return bad(QStringLiteral("kullanıcı adı yok"));
    if (rest.left(at).contains(QLatin1Char(':')))
        return bad(QStringLiteral("parola adrese yazılmaz; sorulur ya da anahtarlıktan okunur"));
    if (slash < 0)
        return bad(QStringLiteral("veritabanı adı yok"));
    a.user = rest.left(at);
    QString hostPort = rest.mid(at + 1, slash - at - 1);
    a.name = rest.mid(slash + 1);
    // Without a colon the port keeps its default of 3306. An empty or non-numeric port such as
    // "db:" or "db:x" fails toInt and is refused.
    const int colon = int(hostPort.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) {
        bool ok = false;
        a.port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || a.port <= 0 || a.port > 65535)
            return bad(QStringLiteral("port 1 ile 65535 arasında bir sayı olmalı"));
        hostPort = hostPort.left(colon);
    }
    a.host = hostPort;
    static const QRegularExpression hostRe(QStringLiteral("^[A-Za-z0-9_.-]{1,253}$"));
    if (!hostRe.match(a.host).hasMatch())
        return bad(QStringLiteral("sunucu adı geçersiz"));
    if (!plainName(a.user))
        return bad(QStringLiteral("kullanıcı adında yalnız harf, rakam, '_', '-' ve '.' olabilir"));
    if (!plainName(a.name))
        return bad(QStringLiteral("veritabanı adında yalnız harf, rakam, '_', '-' ve '.' olabilir"));
    a.kind = Kind::Server;
    return a;
}

QString DatabaseAddress::text() const
{
    if (kind != Kind::Server)
        return file;
    return QStringLiteral("%1%2@%3:%4/%5")
        .arg(QString::fromLatin1(Scheme), user, host, QString::number(port), name);
}

QString DatabaseAddress::secretKey() const
{
    // The database name is left out, so every database for the same user, host and port shares one
    // stored password.
    return QStringLiteral("mariadb/%1@%2:%3").arg(user, host, QString::number(port));
}

} // namespace zozir
