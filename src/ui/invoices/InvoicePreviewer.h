#pragma once

#include "invoices/InvoiceDocument.h"

#include <QList>

namespace zozir {

// "Önizleme" as the issue window uses it: the invoice as it stands in the window.
class InvoicePreviewer
{
public:
    virtual ~InvoicePreviewer() = default;
    virtual void previewInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines) = 0;
};

} // namespace zozir
