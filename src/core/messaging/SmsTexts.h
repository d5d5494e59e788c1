#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zozir {

// The texts the SMS paths write and read: message foldings, the time stamp and number list of
// a bulk request, the values placed inside a request, and the services' answer codes in
// Turkish. Pure functions, no database.
namespace SmsTexts {

// The modem's message: Turkish letters plain, case kept ("Şişe" → "Sise"). A Ctrl-Z the
// caller already put at the end is taken off: the modem routine ends the text with its own.
QString modemText(const QString &text);
// A bulk message: plain upper case ("Şişe" → "SISE", "i" → "I").
QString bulkText(const QString &text);
// The bulk windows' message box holds at most this many characters.
constexpr int MessageLength = 160;

// Day, month, four-digit year, hour and minute run together ("050320260907"), and "00" after
// them when withSeconds (the first window's 14 characters).
QString timeStamp(const QDateTime &when, bool withSeconds);
// The numbers in list order separated by ","; countryPrefix writes "9" in front of each
// (05xxxxxxxxx → 905xxxxxxxxx).
QString numberList(const QStringList &numbers, bool countryPrefix);

// A value placed between tags: &, <, >, " and ' escaped, so no text a dealer or a subscriber
// typed can end the element or add one.
QString xmlValue(const QString &value);
// A value placed inside <![CDATA[ ... ]]>: every "]]>" split over two sections, so the text
// cannot close the section early.
QString cdataValue(const QString &value);

// The answer of a send or credit request (its first line, compared whole) in Turkish; any
// other answer as it is.
QString sendAnswerText(const QString &answer);
// The answer of a report request (its first five characters, compared whole) in Turkish; any
// other text as it is.
QString reportAnswerText(const QString &answer);

} // namespace SmsTexts
} // namespace zozir
