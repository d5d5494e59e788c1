#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace zozir {

// Turkish letters: upper-casing while typing and the plain-letter foldings that printers,
// SMS services and the map service need.
namespace TurkishText {

// i → İ, ı → I, then the ordinary upper-casing (ç → Ç, ş → Ş, ...).
QString upper(const QString &text);
// İ → i, I → ı, then the ordinary lower-casing.
QString lower(const QString &text);
// Order tickets and bulk SMS: Turkish letters to plain Latin, then upper case
// ("İstanbul" → "ISTANBUL").
QString plainUpper(const QString &text);
// Modem SMS: Turkish letters to plain Latin, case kept ("Şişli" → "Sisli").
QString plainKeepCase(const QString &text);
// Map service address: plain upper case with every blank written as "+".
QString mapAddress(const QString &text);

// Subscriber search boxes: İ, I, ı and i become one letter (i), the other Turkish capitals and
// the plain Latin ones their small letter; anything else stays as typed. The database folds
// the stored text the same way (Schema::searchFoldExpression), so the two meet exactly.
QString searchFold(const QString &text);
// The letters searchFold replaces beyond plain Latin capitals, as (from, to). Changing them
// means refilling the stored search text in a migration step.
const std::vector<std::pair<QChar, QChar>> &searchFoldLetters();

} // namespace TurkishText
} // namespace zozir
