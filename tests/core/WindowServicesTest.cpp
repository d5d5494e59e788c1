// The services the windows read and write through: lookup lists, the report selection, the
// subscriber row and list numbers, the message log, product facts, the deposit line, the
// latest matched call and the first administrator.
#include "TestDb.h"
#include "callerid/CallList.h"
#include "data/DbError.h"
#include "data/Lookups.h"
#include "data/ReportSelection.h"
#include "data/SnapshotModel.h"
#include "sales/Deposits.h"
#include "sales/MessageLog.h"
#include "sales/OrderTaking.h"
#include "shell/Session.h"
#include "subscribers/SubscriberRegister.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

namespace {

// Every literal in these tests goes through here, so Turkish letters in SQL and in expected texts
// are read as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds an expected list from UTF-8 literals, keeping their order and any repeats or empty texts.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace

class WindowServicesTest : public DbTest
{
protected:
    // Reads rapor_suz in insertion order (rowid) as "number:mark" strings; a NULL aktif_mi gives
    // an empty part after the colon, as in "3:".
    QStringList selection()
    {
        QStringList out;
        for (const QSqlRecord &r :
             rows(s("SELECT abone_no, aktif_mi FROM rapor_suz ORDER BY rowid")))
            out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
        return out;
    }
};

// Entered out of name order, with repeats, an empty text and a NULL: each shape a window
// asks for keeps exactly what the database answers for it.
TEST_F(WindowServicesTest, LookupListsKeepTheShapeEachBoxAsksFor)
{
    // The default payment kinds are removed so that only the six rows below are counted.
    exec(s("DELETE FROM odeme_sekli"));
    // Six rows: a repeated 'Nakit', an empty text and a NULL. The AsStored case shows the NULL
    // coming back as "", and the distinct case keeps both "" because '' and NULL stay separate
    // rows.
    exec(s("INSERT INTO odeme_sekli (odeme_sekli) VALUES ('Veresiye'), ('Nakit'), (''), "
           "('Kart'), ('Nakit'), (NULL)"));
    exec(s("INSERT INTO urunler (id, urun_adi, birim) VALUES (5, 'Su', 'Adet'), "
           "(2, '12 Kg Tüp', 'Adet'), (9, '', 'Kg')"));
    // odeme_yeri is written as 'True', 1, '1' and 0. The PaymentPlaces cases return hesap_no 3, 2
    // and 4 but not 1, so all three true forms count and 0 does not.
    exec(s("INSERT INTO hesaplar (hesap_no, hesap_adi, odeme_yeri) VALUES (3, 'Kasa', 'True'), "
           "(1, 'Araç 2', 0), (2, 'Araç 1', 1), (4, 'Kasa', '1')"));
    using L = Lookups::List;
    using O = Lookups::Order;
    // One row of the table: a list, the shape asked for, and the exact answer expected from the
    // database.
    struct Case
    {
        L list;
        Lookups::Shape shape;
        QStringList expected;
    };
    // Shape is read as order, skip empties, distinct. ByEntry follows id or hesap_no, not the
    // insertion order: products 2 then 5, places 1 'Araç 2', 2 'Araç 1', then the two 'Kasa' rows.
    // Units returns nothing and Groups returns 'Ev', which this test never inserts, so both come
    // from the database as it starts.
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
    // One Lookups answers every case; a failure message names the list and the shape's key, so the
    // row that broke can be found.
    const Lookups lookups(db());
    for (const Case &c : cases)
        EXPECT_EQ(lookups.list(c.list, c.shape), c.expected)
            << "list " << int(c.list) << " shape " << c.shape.key();
}

TEST_F(WindowServicesTest, PlaceMobileIsAsStoredAndNoPlaceHasNone)
{
    // The second place has an empty name but does have a mobile number.
    exec(s("INSERT INTO hesaplar (hesap_adi, ceptel) VALUES ('Araç 1', ' 0555 '), ('', '0500')"));
    const Lookups lookups(db());
    // The number comes back with its spaces; nothing is trimmed.
    EXPECT_EQ(lookups.placeMobile(s("Araç 1")), s(" 0555 "));
    EXPECT_EQ(lookups.placeMobile(s("Yok")), QString());
    // A subscriber without a place names none, not the place with an empty name.
    EXPECT_EQ(lookups.placeMobile(QVariant()), QString());
    // An empty string, unlike the null QVariant above, matches the place whose name is empty.
    EXPECT_EQ(lookups.placeMobile(QStringLiteral("")), s("0500"));
}

TEST_F(WindowServicesTest, ReportSelectionReplacesTheLastInOrderWithOrWithoutMarks)
{
    // A leftover marked row that the first fill must replace.
    exec(s("INSERT INTO rapor_suz (abone_no, aktif_mi) VALUES (99, '1')"));
    // With no mark function aktif_mi stays NULL, and the numbers keep the order given rather than
    // being sorted.
    ReportSelection::fill(db(), {3, 1, 2});
    EXPECT_EQ(selection(), texts({"3:", "1:", "2:"}));
    // With a predicate each number gets 1 or 0: here 5 gives "5:0" and 6 gives "6:1".
    ReportSelection::fill(db(), {5, 6}, [](qint64 no) { return no == 6; });
    EXPECT_EQ(selection(), texts({"5:0", "6:1"}));
    // An empty list empties the table instead of leaving the last selection.
    ReportSelection::fill(db(), {});
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(WindowServicesTest, ReportSelectionFailingHalfWayLeavesTheLastOne)
{
    // The selection {4} is the one that must survive the failed fill.
    ReportSelection::fill(db(), {4});
    // A trigger refuses the second key: the first must not stay behind, the old one must.
    exec(s("CREATE TRIGGER refuse BEFORE INSERT ON rapor_suz WHEN NEW.abone_no = 8 "
           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The refused 8 makes fill throw DbError, and the 7 it had already inserted is gone too. A
    // fill is therefore all or nothing.
    EXPECT_THROW(ReportSelection::fill(db(), {7, 8}), DbError);
    EXPECT_EQ(selection(), texts({"4:"}));
}

TEST_F(WindowServicesTest, SubscriberRowNumbersAndCount)
{
    // Rows go in out of number order, and subscriber 1 is inactive.
    addSubscriber(3, {{s("adi"), s("AYŞE")}});
    addSubscriber(1, {{s("adi"), s("ALİ")}, {s("aktif"), s("0")}});
    addSubscriber(2, {{s("adi"), s("VELİ")}});
    const SubscriberRegister reg(db());
    EXPECT_EQ(reg.row(3).value(s("adi")).toString(), s("AYŞE"));
    EXPECT_EQ(reg.row(1).value(s("aktif")).toString(), s("0")); // inactive rows are read too
    EXPECT_TRUE(reg.row(4).isEmpty());

    // The active list comes sorted as 2, 3 and leaves out inactive 1, so count gives 2.
    const auto active = SubscriberRegister::activeList();
    EXPECT_EQ(reg.numbers(active), (QList<qint64>{2, 3}));
    EXPECT_EQ(reg.count(active), 2);
    EXPECT_EQ(reg.count(SubscriberRegister::byNumber(s("3"))), -1); // the number box counts none
    // A query the database cannot run makes numbers throw DbError with a fixed message, not return
    // an empty list.
    SubscriberRegister::Query broken{s("SELECT nothing FROM nowhere"), {}, {}};
    try {
        reg.numbers(broken);
        FAIL() << "a list that cannot be read must throw";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), s("Liste okunamadı."));
    }
}

TEST_F(WindowServicesTest, MessageLogWritesReadsAndLists)
{
    const MessageLog log(db());
    // smsType reads sms_ayari on each call, so the same log object sees the later UPDATE.
    EXPECT_EQ(log.smsType().toInt(), 0);
    exec(s("UPDATE sms_ayari SET sms_tipi = 1"));
    EXPECT_EQ(log.smsType().toInt(), 1);

    // logSent stores the date as day.month.year text, not in ISO form.
    log.logSent(s("05551112233"), s("Merhaba"), QDate(2026, 12, 15));
    const auto sent = rows(s("SELECT numara, mesaj, tarih FROM giden_sms"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(0).toString(), s("05551112233"));
    EXPECT_EQ(sent[0].value(1).toString(), s("Merhaba"));
    EXPECT_EQ(sent[0].value(2).toString(), s("15.12.2026"));

    exec(s("INSERT INTO mesajlar (tarih, mesaj) VALUES ('2026-12-14', 'dün'), "
           "('2026-12-15', 'bugün')"));
    // loadMessages puts in both column headers; row 0 holds the later date, so messages list
    // newest first.
    SnapshotModel messages;
    log.loadMessages(messages);
    ASSERT_EQ(messages.rowCount(), 2);
    EXPECT_EQ(messages.headerData(0, Qt::Horizontal).toString(), s("Tarih"));
    EXPECT_EQ(messages.headerData(1, Qt::Horizontal).toString(), s("Mesaj"));
    EXPECT_EQ(messages.index(0, 1).data().toString(), s("bugün"));
}

TEST_F(WindowServicesTest, ProductUnitAndBarcode)
{
    // Two products share barcode 869, 'Tüp' has an empty unit, and one product has an empty name.
    exec(s("INSERT INTO urunler (urun_adi, birim, barkod) VALUES ('Su', 'Adet', '869'), "
           "('Bidon', 'Adet', '869'), ('Tüp', '', '111'), ('', 'Kg', '222')"));
    const OrderTaking orders(db());
    EXPECT_EQ(orders.unitOf(s("Su")), s("Adet"));
    // An empty unit and an unknown product both give a null QString.
    EXPECT_EQ(orders.unitOf(s("Tüp")), QString());
    EXPECT_EQ(orders.unitOf(s("Yok")), QString());
    EXPECT_EQ(orders.productWithBarcode(s("869")), s("Bidon")); // the first by name
    // A product whose name is empty is still a product found; an unknown code finds none.
    EXPECT_EQ(orders.productWithBarcode(s("222")), QString());
    // productWithBarcode returns an optional. No match gives nullopt, while a match with an empty
    // name gives an engaged empty string.
    EXPECT_EQ(orders.productWithBarcode(s("000")), std::nullopt);
}

TEST_F(WindowServicesTest, DepositLineNewestFirst)
{
    // Subscriber 7 has two rows with the same date. Bidon (id 3) is listed before Tüp (id 2), so
    // ties follow id, newest first, and subscriber 8's row is left out.
    exec(s("INSERT INTO emanet (id, abone_no, malzeme, adet, Tarih) VALUES "
           "(1, 7, 'Damacana', 2, '2026-12-01'), (2, 7, 'Tüp', 1, '2026-12-10'), "
           "(3, 7, 'Bidon', 4, '2026-12-10'), (4, 8, 'Tüp', 9, '2026-12-11')"));
    const Deposits deposits(db());
    // Each entry is the date, two spaces, the count, two spaces, "Adet " and the material, with
    // entries joined without any separator.
    EXPECT_EQ(deposits.listText(7), s("10.12.2026  4  Adet Bidon10.12.2026  1  Adet Tüp"
                                      "01.12.2026  2  Adet Damacana"));
    // A subscriber with no deposits gives a null QString.
    EXPECT_EQ(deposits.listText(9), QString());
}

TEST_F(WindowServicesTest, LatestMatchedCallAndFirstAdministrator)
{
    // With no calls at all the answer is 0.
    CallList calls(dm);
    EXPECT_EQ(calls.latestMatchedCall(), 0);
    // Rows 2 and 3 share the newest time, but row 3 has abone_no '0' and so is unmatched; the
    // newest matched call is 2.
    exec(s("INSERT INTO arayanlar (Kimlik, tel, zaman, abone_no) VALUES (1, '1', '14.12.2026', "
           "'7'), (2, '2', '15.12.2026', '5'), (3, '3', '15.12.2026', '0')"));
    EXPECT_EQ(calls.latestMatchedCall(), 2);

    Session session(dm);
    EXPECT_EQ(session.firstAdministrator(), QString());
    // Rows 3 and 2 have yetki '1'. The lower sira_no of those is 2 ('ayse'); 'ali' comes first by
    // sira_no but has yetki '0'.
    exec(s("INSERT INTO kullanicilar (sira_no, kullanici_adi, yetki) VALUES (3, 'veli', '1'), "
           "(1, 'ali', '0'), (2, 'ayse', '1')"));
    EXPECT_EQ(session.firstAdministrator(), s("ayse"));
}
