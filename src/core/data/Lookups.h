#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zozir {

// The lookup lists the windows offer in their choice boxes (products, units, payment places,
// payment kinds, groups, neighbourhoods, container brands), read from the tables the settings
// pages fill. Each window keeps the shape its list has always had (order, blanks, repeats), so
// the shape is part of the request.
class Lookups
{
public:
    explicit Lookups(QSqlDatabase db) : m_db(std::move(db)) {}

    enum class List {
        Products,       // urunler.urun_adi
        Units,          // birim.birim
        Places,         // hesaplar.hesap_adi
        PaymentPlaces,  // hesaplar.hesap_adi of the places that take payments (odeme_yeri)
        PaymentKinds,   // odeme_sekli.odeme_sekli
        Groups,         // gruplar.grup_adi
        Neighbourhoods, // mahalle.mahalle_adi
        Brands,         // alinan_damacana.markasi
    };
    static constexpr int ListCount = int(List::Brands) + 1;

    enum class Order {
        AsStored, // no order asked of the database
        ByName,   // by the listed text
        ByEntry,  // in the order the rows were entered (their key)
    };
    struct Shape
    {
        Order order = Order::ByName;
        bool filledOnly = false; // without NULL and empty texts
        bool distinct = false;   // each text once
        bool operator==(const Shape &) const = default;
        int key() const { return int(order) * 4 + (filledOnly ? 2 : 0) + (distinct ? 1 : 0); }
    };

    QStringList list(List which, const Shape &shape) const;

    // The mobile number of a payment place (`hesaplar.ceptel`) exactly as stored; empty when
    // the place is unknown.
    QString placeMobile(const QVariant &place) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
