/*
 * Builds one test day of order lines for DailySales. The day has a waiting Kasa cash line, an
 * announced Araç 1 credit line, a delivered line, and a waiting line on the day before. Two
 * products and two subscribers are involved, and Araç 1 has a mobile number while Kasa has none.
 * addLine derives the time, empties and unit price from its arguments. listed runs a DailySales
 * selection and returns its line numbers in the order the query gives them.
 */
#pragma once

#include "TestDb.h"
#include "TestText.h"
#include "sales/DailySales.h"

namespace zozir::test {

// A day of order lines in every state, at two places, paid two ways, of two products, and a
// line on the day before.
class DailySalesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(s("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, bos_urun) VALUES "
               "('12 Kg Tüp', 850, 20, 'Adet', '12 Kg Boş Tüp'), ('Su', 20, 1, 'Adet', '')"));
        exec(s("INSERT INTO hesaplar (hesap_adi, odeme_yeri, ceptel) VALUES "
               "('Kasa', 1, ''), ('Araç 1', 1, '05551112233')"));
        addSubscriber(7, {{s("adi"), s("AYŞE")}, {s("soyadi"), s("KAYA")}, {s("kdv"), 1}});
        addSubscriber(8, {{s("adi"), s("ALİ")}, {s("soyadi"), s("ÖZ")}});
        addLine(1, 7, s("2026-12-15 09:00:00"), s("12 Kg Tüp"), 2, s("Kasa"), s("Nakit"), s("H"),
                1700, 1700, 0);
        addLine(2, 8, s("2026-12-15 09:10:00"), s("Su"), 3, s("Araç 1"), s("Veresiye"), s("S"), 60,
                0, 60);
        addLine(3, 7, s("2026-12-15 10:00:00"), s("Su"), 1, s("Araç 1"), s("Nakit"), s("E"), 20, 20,
                0);
        addLine(4, 8, s("2026-12-14 18:00:00"), s("Su"), 5, s("Kasa"), s("Nakit"), s("H"), 100, 100,
                0);
    }
    void addLine(qint64 no, int abone, const QString &tarih, const QString &urun, double miktar,
                 const QString &place, const QString &type, const QString &state, double total,
                 double received, double remaining)
    {
        exec(s("INSERT INTO satislar (satis_no, abone_no, tarih, saati, urun, miktar, "
               "emanet_miktar, teslim_eden, odeme_sekli, verildi, kdv_tutar, alinan, kalan, adi, "
               "durum, birim_fiyati, birim, kdv_orani, grup) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 'Adet', 20, 'Ev')"),
             {no, abone, tarih, tarih.mid(11, 5), urun, miktar, int(miktar) - 1, place, type, state,
              total, received, remaining,
              QString::number(abone) + s(" - ") + (abone == 7 ? s("AYŞE KAYA") : s("ALİ ÖZ")),
              miktar > 0 ? total / miktar : 0});
    }
    // The order of the result is the query's own order, so tests that compare lists also check the
    // sort.
    QList<qint64> listed(const DailySales::Selection &sel)
    {
        QList<qint64> out;
        for (const QSqlRecord &r : rows(sel.sql(), sel.binds))
            out << r.value(s("satis_no")).toLongLong();
        return out;
    }
    // A new DailySales on the test database is built for each call, so no state carries over
    // between calls.
    DailySales daily() const { return DailySales(db()); }
};

} // namespace zozir::test
