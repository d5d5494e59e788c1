#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>

namespace zozir {

// The layout record `fatura_dizayn`: where each value of an invoice lands on the dealer's
// pre-printed form, in pixels of the 921 × 1500 design sheet, and the print options.
class InvoiceLayout
{
public:
    // The designer's own numbering of its captions (22, 23 and 26 are not elements).
    enum class Element {
        Unvan = 1,
        Adres = 2,
        Il = 3,
        Vd = 4,
        Vno = 5,
        Urun = 6,
        Miktar = 7,
        Birim = 8,
        Tutar = 9,
        Ttutar = 10,
        Kdv = 11,
        Gtoplam = 12,
        Yazi = 13,
        Tarih = 14,
        Bfiyat = 15,
        Iskonto = 16,
        Irsaliye = 17,
        Saat = 18,
        Sevk = 19,
        Eden = 20,
        Alan = 21,
        KdvTutar = 24,
        AraToplam = 25,
        Aciklama1 = 27,
        Aciklama2 = 28,
        Aciklama3 = 29
    };
    struct ElementInfo
    {
        Element element;
        QString leftColumn, topColumn;
        QString caption; // the designer's caption ("Ünvan / Adı Soyadı")
        QPoint defaultPosition;
    };
    // Every element in the order of its number.
    static const QList<ElementInfo> &elements();
    static const ElementInfo &info(Element e);

    static const QStringList &fontFaces();    // "Arial" … "Verdana", by `font` index
    static const QStringList &printerTypes(); // "Yok" … "Nokta Vuruşlu (4x)", by `yazici_turu`
    // fx, fy of a printer type; an unknown type counts as 0.
    static std::pair<int, int> factors(int printerType);

    QHash<Element, QPoint> positions;
    int font = 0;
    QString punto = QStringLiteral("12");
    bool bold = false;
    bool irsaliye = false; // "İrsaliye Numaralarını gösterme"
    bool yanliz = false;   // "Yanlız ibaresini ekle"
    bool tutarYaz = false; // "Tutar ibarelerini ekle"
    QString satirArasi = QStringLiteral("25");
    int yaziciTuru = 0;
    QString aciklama[3];
    // False when the record has no positions (an empty `unvan_top`, after "İlk Ayarlarına
    // Dön") or a position that is no number: nothing may be printed from it.
    bool positioned = true;

    // Every element at its default position, the default options.
    static InvoiceLayout defaults();
    // The first row of `fatura_dizayn`.
    static InvoiceLayout load(const QSqlDatabase &db);
    // "Kaydet": positions and options into the first row.
    void save(const QSqlDatabase &db) const;
    // "İlk Ayarlarına Dön": empties `unvan_top`; the other columns keep their values.
    static void reset(const QSqlDatabase &db);

    QPoint position(Element e) const { return positions.value(e, info(e).defaultPosition); }
    int linePitch() const;   // `satir_arasi` as a number (25 when empty)
    int pointSize() const;   // `punto` as a number (9, the print's fallback, when empty)
    QFont printFont() const; // face, bold, size
};

} // namespace zozir
