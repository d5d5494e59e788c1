/*
 * Tests Lookups, which gives the name lists that windows fill their boxes from, and placeMobile,
 * which gives an account's stored mobile by name. Each case pairs a list with a Shape and the
 * exact strings expected back, in order.
 */
#include "data/Lookups.h"
#include "WindowServicesFixture.h"

using namespace zozir;
using namespace zozir::test;

// Entered out of name order, with repeats, an empty text and a NULL: each shape a window
// asks for keeps exactly what the database answers for it.
TEST_F(WindowServicesTest, LookupListsKeepTheShapeEachBoxAsksFor)
{
    // Cleared first so that only the six rows below, including a repeat, an empty text and a NULL,
    // are read.
    exec(s("DELETE FROM odeme_sekli"));
    exec(s("INSERT INTO odeme_sekli (odeme_sekli) VALUES ('Veresiye'), ('Nakit'), (''), "
           "('Kart'), ('Nakit'), (NULL)"));
    exec(s("INSERT INTO urunler (id, urun_adi, birim) VALUES (5, 'Su', 'Adet'), "
           "(2, '12 Kg Tüp', 'Adet'), (9, '', 'Kg')"));
    exec(s("INSERT INTO hesaplar (hesap_no, hesap_adi, odeme_yeri) VALUES (3, 'Kasa', 'True'), "
           "(1, 'Araç 2', 0), (2, 'Araç 1', 1), (4, 'Kasa', '1')"));
    using L = Lookups::List;
    using O = Lookups::Order;
    struct Case
    {
        L list;
        Lookups::Shape shape;
        QStringList expected;
    };
    // A Shape is an order then two flags: by these cases the first drops empty and NULL names and
    // the second drops repeats, though NULL and empty stay two entries. ByEntry follows the key,
    // so hesap_no 1 to 4 gives Araç 2, Araç 1, Kasa, Kasa. PaymentPlaces takes odeme_yeri 'True',
    // 1 and '1' but not 0.
    const Case cases[] = {
        {L::PaymentKinds, {O::AsStored}, texts({"Veresiye", "Nakit", "", "Kart", "Nakit", ""})},
        {L::PaymentKinds, {O::ByName, false, true}, texts({"", "", "Kart", "Nakit", "Veresiye"})},
        {L::PaymentKinds, {O::ByName, true, true}, texts({"Kart", "Nakit", "Veresiye"})},
        {L::PaymentKinds, {O::ByEntry, true}, texts({"Veresiye", "Nakit", "Kart", "Nakit"})},
        {L::Products, {O::ByName}, texts({"", "12 Kg Tüp", "Su"})},
        {L::Products, {O::ByName, true}, texts({"12 Kg Tüp", "Su"})},
        {L::Products, {O::ByEntry, true}, texts({"12 Kg Tüp", "Su"})},
        {L::Places, {O::ByName}, texts({"Araç 1", "Araç 2", "Kasa", "Kasa"})},
        {L::Places, {O::ByName, false, true}, texts({"Araç 1", "Araç 2", "Kasa"})},
        {L::Places, {O::ByEntry, true}, texts({"Araç 2", "Araç 1", "Kasa", "Kasa"})},
        {L::PaymentPlaces, {O::ByName}, texts({"Araç 1", "Kasa", "Kasa"})},
        {L::PaymentPlaces, {O::ByName, false, true}, texts({"Araç 1", "Kasa"})},
        {L::Units, {O::ByName, false, true}, QStringList()},
        {L::Groups, {O::AsStored}, texts({"Ev"})},
    };
    const Lookups lookups(db());
    for (const Case &c : cases)
        EXPECT_EQ(lookups.list(c.list, c.shape), c.expected)
            << "list " << int(c.list) << " shape " << c.shape.key();
}

TEST_F(WindowServicesTest, PlaceMobileIsAsStoredAndNoPlaceHasNone)
{
    exec(s("INSERT INTO hesaplar (hesap_adi, ceptel) VALUES ('Araç 1', ' 0555 '), ('', '0500')"));
    const Lookups lookups(db());
    EXPECT_EQ(lookups.placeMobile(s("Araç 1")), s(" 0555 "));
    // A name not found in hesaplar gives a null QString.
    EXPECT_EQ(lookups.placeMobile(s("Yok")), QString());
    // A subscriber without a place names none, not the place with an empty name.
    EXPECT_EQ(lookups.placeMobile(QVariant()), QString());
    // An empty-text name does match the account with the empty name, unlike a null QVariant.
    EXPECT_EQ(lookups.placeMobile(QStringLiteral("")), s("0500"));
}
