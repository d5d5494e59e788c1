#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zozir {

// The two ways dates are stored. Columns the system keeps as texts (`arayanlar.zaman`,
// `saat`, `depo_aktarim.tarih`, ...) hold the Turkish short date "dd.MM.yyyy" and "HH:mm".
// Date-time columns (`satislar.tarih`, `gelir_gider.tarih`, ...) hold ISO-8601 text so that
// ranges and order are chronological and indexed.
namespace DateText {

QString shortDate(const QDate &d);         // "14.12.2026"
QString timeText(const QTime &t);          // "09:05"
QString isoDate(const QDate &d);           // "2026-12-14"
QString isoDateTime(const QDateTime &dt);  // "2026-12-14 09:05:00"
QDate parseShortDate(const QString &text); // invalid when not "dd.MM.yyyy"
QTime parseTime(const QString &text);      // invalid when not "HH:mm"
// Reads a date-time column: ISO date or date-time; also the short date text.
QDate dateOf(const QVariant &value);

// The half-open ISO range [day, next day) that selects one day of a date-time column.
struct DayRange
{
    QString from;
    QString to;
};
DayRange isoDay(const QDate &d);

} // namespace DateText
} // namespace zozir
