#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zozir {

// One invoice as the issue window, the preview and the print see it: the header of
// `faturalar` and its lines of `faturalar_detay`.
struct InvoiceLine
{
    QString urun;
    double miktar = 0;
    QString birim;
    Money birimFiyat;    // without VAT
    Money tutar;         // miktar × birimFiyat
    QString kdv;         // the VAT rate as typed ("18", "0,5")
    QString elIskontosu; // "" none, "%10" a percentage, "5" an amount off the line
    Money iskTutar;      // the line after its discount: the VAT base
};

struct InvoiceHeader
{
    qint64 siraNo = -1; // -1 for an invoice not stored yet
    QString faturaNo;
    int aboneNo = 0;
    QString firmaAdi, adres, il, vd, vno, irno;
    QDate faturaTarih;
    QString saat;      // "14:05:09" as typed
    QString sevkTarih; // the dispatch date as typed
    QString eden, alan;
    bool aciklama[3] = {false, false, false}; // print note line 1, 2, 3 of the layout
    bool iptal = false;
};

} // namespace zozir
