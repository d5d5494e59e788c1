#pragma once

#include <QDate>
#include <QString>

namespace zozir {

// How a caller number is read on each device path, and where a caller's number goes when he
// becomes a subscriber.
namespace CallerNumber {

inline const QString Withheld = QStringLiteral("P");
inline const QString WithheldText = QStringLiteral("Gizli Numara");

QString DigitsOnly(const QString &text);

// The number as the device reported it, reduced to digits; a country code in front (90 and
// ten digits, +90, 0090) is cut so only the last 11 digits remain, as the multi-line device
// always did.
QString reported(const QString &raw);

// Single-line decoder: digits (country code cut); nothing usable is "P".
QString singleLine(const QString &raw);
// Serial modem: the value of the "NMBR" line (ModemBuffer::take), digits only, country code
// cut; fewer than five digits ("P", "O") is "P".
QString modemNumber(const QString &value);
// Multi-line device: last 11 digits; an 11-digit landline (not "05...") is cut to its seven
// local digits, mobiles stay whole; nothing is "P".
QString multiLine(const QString &raw);

// The multi-line device's 11-character date-time text "MM?DD HH:MM" (any separators).
// The year is the current one, or the one before when that would put the call more than a
// month in the future (a December call read in January). Invalid texts give ok = false.
struct DeviceMoment
{
    QDate date;
    QString time; // "HH:mm"
    bool ok = false;
};
DeviceMoment parseDeviceDateTime(const QString &text, const QDate &today);
QString deviceDateTimeText(const QDateTime &moment); // "MM/dd HH:mm"

// New subscriber from a caller: which phone field gets the call's number, and what goes in.
struct PhoneField
{
    QString column; // "cep_tel" or "telefon"
    QString value;
};
PhoneField phoneFieldFor(const QString &tel);

} // namespace CallerNumber
} // namespace zozir
