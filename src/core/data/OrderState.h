#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zozir {

// Where an order line stands (`satislar.verildi`): waiting, announced to the vehicle, or
// delivered (posted). Only a delivered line carries money, stock and deposit effects.
enum class OrderState { Waiting, Announced, Delivered };

// The one place that knows the stored letters and the Turkish names of the states; everything
// else, statements included, goes through these.
namespace OrderStates {

struct Entry
{
    OrderState state;
    const char *stored; // the letter in `verildi`
    const char *name;   // shown in lists and reports for one line
    const char *plural; // the desk's state filter
};

inline constexpr Entry Entries[] = {
    {OrderState::Waiting, "H", "Bekliyor", "Bekleyenler"},
    {OrderState::Announced, "S", "Araca Bildirildi", "Araca Bildirilenler"},
    {OrderState::Delivered, "E", "Verildi", "Verilenler"},
};

constexpr const Entry &entry(OrderState s)
{
    return Entries[static_cast<int>(s)];
}
static_assert(entry(OrderState::Waiting).state == OrderState::Waiting &&
                  entry(OrderState::Announced).state == OrderState::Announced &&
                  entry(OrderState::Delivered).state == OrderState::Delivered,
              "the table is in the order of the enumeration");

inline QString toStored(OrderState s)
{
    return QString::fromLatin1(entry(s).stored);
}

// A stored letter the program does not know (an older or foreign row) answers nothing.
inline std::optional<OrderState> fromStored(const QString &text)
{
    for (const Entry &e : Entries)
        if (text == QLatin1String(e.stored))
            return e.state;
    return std::nullopt;
}
inline std::optional<OrderState> fromStored(const QVariant &v)
{
    return fromStored(v.toString());
}

inline QString name(OrderState s)
{
    return QString::fromUtf8(entry(s).name);
}
inline QString pluralName(OrderState s)
{
    return QString::fromUtf8(entry(s).plural);
}

// The letter as an SQL text literal, for the few statements that are fixed texts rather than
// bound (a column default, a condition handed to a report selection).
inline QString sqlLiteral(OrderState s)
{
    return QLatin1Char('\'') + toStored(s) + QLatin1Char('\'');
}

} // namespace OrderStates
} // namespace zozir
