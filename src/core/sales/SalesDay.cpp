/*
 * Stores the followed day and signals only when it changes.
 */
#include "SalesDay.h"

namespace zozir {

void SalesDay::follow(QDate day)
{
    if (day == m_day)
        return;
    m_day = day;
    emit dayChanged(day);
}

} // namespace zozir
