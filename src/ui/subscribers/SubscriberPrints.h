#pragma once

#include <QString>
#include <optional>

class QSqlRecord;
class QVariant;

namespace zozir {

class Database;

// What the record window hands on for one subscriber: his printouts, through the report
// program, and the SMS that gives his address to whoever delivers to his payment place.
namespace SubscriberPrints {

// "Yazdır": his account card, from 2005 to today. A read error is shown.
void card(Database &dm, int aboneNo);
// "Zarf Bas" and "Kargo Etiket" print the number in the form; nothing happens without one,
// and their errors are not shown. The label asks first for its place on the sheet.
void envelope(Database &dm, const QVariant &aboneNo);
void label(Database &dm, const QVariant &aboneNo);

struct Sms
{
    QString phone;
    QString text;
};
// The courier's mobile and the text for him; none, after a warning, when the place has none.
std::optional<Sms> forCourier(Database &dm, const QSqlRecord &subscriber);

} // namespace SubscriberPrints

} // namespace zozir
