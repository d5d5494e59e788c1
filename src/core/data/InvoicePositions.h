#pragma once

#include <QString>
#include <vector>

namespace zozir {

// The element positions of `fatura_dizayn` in the designer's element order: the column pair
// and the place on a fresh sheet (the columns' defaults). The schema creates the columns from
// this table; the invoice layout reads its defaults from it.
struct InvoicePosition
{
    QString left, top;
    int x, y;
};
const std::vector<InvoicePosition> &invoicePositions();

} // namespace zozir
