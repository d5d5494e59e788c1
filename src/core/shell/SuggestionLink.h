#pragma once

#include <QString>
#include <QUrl>

namespace zozir {

// "Öneri / İstek": the maker's suggestion form, filled in with the dealer's details.
class SuggestionLink
{
public:
    struct Dealer
    {
        QString customerNo, contact, firm, phone, city; // readable (de-obscured) values
    };
    // Each value: Turkish letters to plain Latin, & < > " ' as character entities, a carriage
    // return as a blank, line feeds dropped; then URL-encoded. Empty when no site is set.
    static QUrl url(const QString &site, const Dealer &dealer);
    static QString clean(const QString &value);
};

} // namespace zozir
