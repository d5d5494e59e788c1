/*
 * Builds the suggestion form's address. url() makes the site's path end in sub.php and adds the
 * form's name and the five dealer fields as query items. Each field goes through clean() and is
 * then percent-encoded.
 */
#include "SuggestionLink.h"

#include "data/TurkishText.h"

#include <QUrlQuery>

namespace zozir {

QString SuggestionLink::clean(const QString &value)
{
    QString out;
    // Letters are made plain first, so the entities added below pass through unchanged.
    for (QChar c : TurkishText::plainKeepCase(value)) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        case '\r':
            out += QLatin1Char(' ');
            break;
        case '\n':
            break;
        default:
            out += c;
        }
    }
    return out;
}

QUrl SuggestionLink::url(const QString &site, const Dealer &d)
{
    if (site.trimmed().isEmpty())
        return {};
    QUrl u(site.trimmed());
    if (!u.path().endsWith(QLatin1String("sub.php")))
        u.setPath(u.path() +
                  (u.path().endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                  QStringLiteral("sub.php"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("ne"), QStringLiteral("oneri_sikayet_formu"));
    const std::pair<const char *, QString> items[] = {
        {"musteri_no", d.customerNo}, {"adsoyad", d.contact}, {"firma_adi", d.firm},
        {"telefon", d.phone},         {"sehir", d.city},
    };
    for (const auto &[key, value] : items)
        q.addQueryItem(QString::fromLatin1(key),
                       QString::fromLatin1(QUrl::toPercentEncoding(clean(value))));
    u.setQuery(q);
    return u;
}

} // namespace zozir
