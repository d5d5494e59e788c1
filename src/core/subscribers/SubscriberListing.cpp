/*
 * Holds the shown list's query and typed number; show() always signals, while setNumber() signals
 * only on a real change.
 */
#include "SubscriberListing.h"

namespace zozir {

void SubscriberListing::show(const SubscriberRegister::Query &query)
{
    m_query = query;
    m_shown = true;
    emit queryChanged();
}

void SubscriberListing::setNumber(const QString &number)
{
    if (number == m_number)
        return;
    m_number = number;
    emit numberChanged(number);
}

} // namespace zozir
