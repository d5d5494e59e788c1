/*
 * Formats dates and times as the two stored kinds of text, the Turkish short date "dd.MM.yyyy"
 * with "HH:mm" and ISO, and reads them back. Anything not in those shapes comes back as an invalid
 * QDate or QTime.
 */
#include "DateText.h"

#include <QVariant>

namespace zozir::DateText {

QString shortDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}
QString timeText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}
QString isoDate(const QDate &d)
{
    return d.toString(Qt::ISODate);
}
QString isoDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDate parseShortDate(const QString &text)
{
    // Only a text of exactly ten characters reaches the parser, so anything longer or shorter is
    // refused at once.
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QTime parseTime(const QString &text)
{
    if (text.size() != 5)
        return {};
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // A text value is tried as ISO on its first ten characters, which also covers "yyyy-MM-dd
    // HH:mm:ss", and then as a short date. For example "14.12.2026 09:05" reads as 14 December
    // 2026.
    const QString s = value.toString().trimmed();
    if (s.size() >= 10) {
        QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            return d;
        return parseShortDate(s.left(10));
    }
    return {};
}

DayRange isoDay(const QDate &d)
{
    // For 14.12.2026 the range is from "2026-12-14" to "2026-12-15", so "2026-12-14 23:59:00"
    // compares as text inside it.
    return {isoDate(d), isoDate(d.addDays(1))};
}

} // namespace zozir::DateText
