/*
 * Turns the number each caller-ID path reports into a digit string, reads the multi-line device's
 * date-time text, and picks the subscriber phone field for a number. singleLine, modemNumber and
 * multiLine all start from reported() and differ only in how they treat short or empty results.
 */
#include "CallerNumber.h"

#include <QDateTime>

namespace zozir::CallerNumber {

QString DigitsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only ASCII 0-9 are kept, so spaces, '+', dashes and digits of other scripts are dropped.
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString reported(const QString &raw)
{
    const QString d = DigitsOnly(raw);
    // "+90 532 123 45 67" gives the twelve digits "905321234567", and the last 11 are
    // "05321234567".
    return d.size() > 11 ? d.right(11) : d;
}

QString singleLine(const QString &raw)
{
    const QString d = reported(raw);
    return d.isEmpty() ? Withheld : d;
}

QString modemNumber(const QString &value)
{
    const QString d = reported(value);
    return d.size() < 5 ? Withheld : d;
}

QString multiLine(const QString &raw)
{
    const QString d = reported(raw);
    if (d.isEmpty())
        return Withheld;
    // "02121234567" becomes "1234567"; a ten-digit number is returned as it is.
    if (d.size() == 11 && !d.startsWith(QLatin1String("05")))
        return d.mid(4); // landline: drop "0" and the area code
    return d;
}

static bool twoDigits(const QString &s, int at, int *value)
{
    const QChar a = s.at(at), b = s.at(at + 1);
    // isDigit also accepts digits of other scripts; the bound on '9' keeps only ASCII ones, which
    // the arithmetic below assumes.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return false;
    *value = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return true;
}

DeviceMoment parseDeviceDateTime(const QString &text, const QDate &today)
{
    DeviceMoment m;
    if (text.size() != 11 || text.at(8) != QLatin1Char(':'))
        return m;
    int month, day, hour, minute;
    if (!twoDigits(text, 0, &month) || !twoDigits(text, 3, &day) || !twoDigits(text, 6, &hour) ||
        !twoDigits(text, 9, &minute))
        return m;
    if (hour > 23 || minute > 59)
        return m;
    QDate date(today.year(), month, day);
    // A call read in January as "12/31" would land about eleven months ahead, so it moves to the
    // previous year.
    if (date.isValid() && date > today.addMonths(1))
        date = QDate(today.year() - 1, month, day);
    if (!date.isValid())
        date = QDate(today.year() - 1, month, day); // 29 February of the last leap year
    if (!date.isValid() || date > today.addMonths(1))
        return m;
    m.date = date;
    m.time = text.mid(6, 5);
    m.ok = true;
    return m;
}

QString deviceDateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("MM/dd HH:mm"));
}

PhoneField phoneFieldFor(const QString &tel)
{
    if (tel.startsWith(QLatin1String("05")))
        return {QStringLiteral("cep_tel"), tel};
    if (!tel.startsWith(QLatin1Char('0')))
        return {QStringLiteral("telefon"), tel.left(7)};
    return {QStringLiteral("telefon"), tel.left(11)};
}

} // namespace zozir::CallerNumber
