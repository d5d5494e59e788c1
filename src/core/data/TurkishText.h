#pragma once

#include <QString>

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

} // namespace TurkishText
} // namespace zozir
