#pragma once

#include "InvoiceDocument.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace zozir {

// The arithmetic of an invoice: a line from its typed boxes, the totals, the VAT groups of the
// print, the wrap of a long name or address, and the grand total in Turkish words. All amounts
// are Money (four decimals, halves to even).
namespace InvoiceMath {

// The line entry boxes of "Fatura Kesme" as typed.
struct LineInput
{
    QString faturaNo;
    QString urun, miktar, birim, birimFiyat, kdv, iskonto;
    bool kdvli = false; // the typed unit price includes VAT
};
// "Ekle": the line, or nothing with the Turkish reason in `why` ("Lütfen kesilen fatura
// numarasını belirtiniz.", "Lütfen gerekli alanları doldurunuz.", or a refusal of a text
// that is no amount).
std::optional<InvoiceLine> line(const LineInput &input, QString *why = nullptr);

// Up to five VAT groups, filled as the print fills them (group 0 takes the first line's rate;
// a rate with no group opens the next; a 0 % line lands in the first group of rate 0).
struct VatGroup
{
    Money rate; // the rate in percent
    Money amount;
    bool opened = false;
};

struct Totals
{
    Money gross; // T: Σ tutar
    Money net;   // N: Σ isk_tutar
    Money vat;   // V: Σ isk_tutar × kdv / 100, each share rounded to four decimals
    std::array<VatGroup, 5> groups;
    // A line of a sixth rate with VAT to show: no group holds it, so the print would leave its
    // VAT out. The issue window and the print refuse such an invoice.
    bool vatOverflow = false;
    Money discount() const { return gross - net; }
    Money grand() const { return net + vat; }
};
Totals totals(const QList<InvoiceLine> &lines);

// Where a name or address breaks into two lines: the 1-based position of the break blank, or
// the length of the text when it stays on one line.
int wrapPosition(const QString &text);

// "BinİkiYüzOtuzDört TL  Elli KR" for 1.234,50; "Yanlız : " in front when `yanliz`.
QString amountInWords(Money amount, bool yanliz = false);

// "1.234,50": thousands dots and two decimals.
QString numberText(Money amount);
// "125,5": the currency text of the status bar and the stored totals.
QString currencyText(Money amount);

} // namespace InvoiceMath
} // namespace zozir
