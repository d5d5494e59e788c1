/*
 * Shared fixture for deposit and collection tests. SetUp adds four products, in which each full
 * product names its empty in bos_urun, plus a main depot 'Kasa' and a place 'Araç 1', and
 * subscriber 7 with a balance of 100. The helpers read main and place stock, the subscriber's
 * deposit summary and balance, and a place's daily sales cash row. They also write and post a
 * delivered line and build a cash payment for the fixed day.
 */
#pragma once

#include "TestDb.h"
#include "sales/Collections.h"
#include "sales/Deposits.h"
#include "sales/SalePosting.h"

namespace zozir::test {

// Builds a QString from UTF-8 bytes, since the Turkish letters in these names lie outside Latin-1.
inline QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Deposits and collections share the products, places and subscriber they move.
class DepositsCollectionsTest : public DbTest
{
protected:
    // Both start on a default QSqlDatabase and are rebuilt on db() after DbTest::SetUp, so every
    // test works on the fixture's open database.
    Deposits deposits{QSqlDatabase()};
    Collections collections{QSqlDatabase()};
    // The day payments use, which is the same date the delivered lines carry.
    const QDate today{2026, 12, 15};

    void SetUp() override
    {
        DbTest::SetUp();
        deposits = Deposits(db());
        collections = Collections(db());
        exec(QStringLiteral(
            "INSERT INTO urunler (urun_adi, fiyati, birim, stok_durumu, bos_urun) VALUES "
            "('19 Lt Su', 60, 'Adet', 100, 'Boş Damacana'), ('Boş Damacana', 0, 'Adet', 40, ''), "
            "('12 Kg Tüp', 850, 'Adet', 100, '12 Kg Boş Tüp'), ('12 Kg Boş Tüp', 0, 'Adet', 10, "
            "'')"));
        exec(QStringLiteral(
            "INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)"));
        addSubscriber(7, {{QStringLiteral("adi"), u("AYŞE")},
                          {QStringLiteral("soyadi"), u("KAYA")},
                          {QStringLiteral("sonbakiye"), 100}});
    }
    double num(const QString &sql, const QVariantList &b = {}) { return scalar(sql, b).toDouble(); }
    double stock(const QString &product)
    {
        return num(QStringLiteral("SELECT stok_durumu FROM urunler WHERE urun_adi = ?"), {product});
    }
    double depotStock(const QString &product, const QString &place)
    {
        return num(QStringLiteral(
                       "SELECT stok_durumu FROM depo_urunler WHERE urun_adi = ? AND hesap_adi = ?"),
                   {product, place});
    }
    QString summary()
    {
        return scalar(QStringLiteral("SELECT emanet FROM abone WHERE abone_no = 7")).toString();
    }
    double balance()
    {
        return num(QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = 7"));
    }
    // Returns a QVariant, so a missing day row reads as null instead of a number.
    QVariant cash(const QString &place = QStringLiteral("Kasa"))
    {
        return scalar(
            QStringLiteral("SELECT gelir FROM gelir_gider WHERE hesap_adi = ? AND aciklama = ?"),
            {place, u("Günlük Satış Toplamı")});
    }
    bool nothingOf(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                   .toInt() == 0;
    }
    // Inserts a cash line of '19 Lt Su' for subscriber 7 on 2026-12-15 and posts it, expecting
    // Done. MAX(satis_no) is taken as the new line, which relies on nothing else inserting in
    // between.
    qint64 deliveredLine(const QString &place, int quantity, int empties)
    {
        exec(QStringLiteral(
                 "INSERT INTO satislar (abone_no, tarih, urun, miktar, emanet_miktar, teslim_eden, "
                 "odeme_sekli, durum, grup, alinan) VALUES (7, '2026-12-15', '19 Lt Su', ?, ?, ?, "
                 "'Nakit', '1', 'Ev', 0)"),
             {quantity, empties, place});
        const qint64 no = scalar(QStringLiteral("SELECT MAX(satis_no) FROM satislar")).toLongLong();
        EXPECT_EQ(SalePosting(db()).post(no), SalePosting::Result::Done);
        return no;
    }
    Collections::Payment payment(const char *amount, const char *discount = "",
                                 const char *place = "Kasa")
    {
        Collections::Payment p;
        p.aboneNo = 7;
        p.amount = u(amount);
        p.discount = u(discount);
        p.place = u(place);
        p.paymentType = QStringLiteral("Nakit");
        p.day = today;
        return p;
    }
};

} // namespace zozir::test
