#pragma once

#include <QDate>
#include <QString>

namespace zozir {

// What the windows still to come will offer the built ones. A built window holds a pointer to
// each it uses, set by the program when that window exists (null until then); the controls
// that need one are disabled while it is missing.

// "SMS Gönder": one message, filled in, for the operator to send.
class SmsComposer
{
public:
    virtual ~SmsComposer() = default;
    virtual void openWith(const QString &phone, const QString &text) = 0;
};

// "Fatura Kesme": an invoice started from order lines.
class InvoiceIssuer
{
public:
    virtual ~InvoiceIssuer() = default;
    virtual void setInvoiceNumber(const QString &number) = 0;
    virtual void prefillFromSubscriber(int aboneNo) = 0;
    virtual void addLine(const QString &product, double quantity, const QString &unit,
                         double vatRate, double unitPrice) = 0;
    virtual void open() = 0;
};

// "Önizleme": what the chosen lines come to, as a waybill.
class SaleLinesPreview
{
public:
    virtual ~SaleLinesPreview() = default;
    virtual void showSaleLines(qint64 line, const QDate &day) = 0;
};

// "İnternet Üzerinde Araca Bildir": the exchange with the vehicles.
class VehicleExchange
{
public:
    virtual ~VehicleExchange() = default;
    // False when the line is not taken (the desk then marks it announced itself).
    virtual bool announce(qint64 line) = 0;
    virtual void importOnce() = 0;
};

} // namespace zozir
