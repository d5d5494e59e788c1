/*
 * Tests `SubscriberRegister` against the test database: automatic numbering, new-row defaults, the
 * order of the save checks and the merging of concurrent edits. It covers the text searches
 * through `combined` (the register's boxes) and `advanced` (the desk's boxes), moving subscribers
 * to and from the deleted list, the duplicate-phone lookup and the grid layout. The fixture
 * rebuilds `reg` on the fixture's connection in `SetUp`, and `found()` checks each search's count
 * query against the rows it lists. Tests branch on `onServer()` where a database file and a server
 * differ in SQL or in plan.
 */
#include "subscribers/SubscriberRegister.h"
#include "TestDb.h"
#include "WindowServicesFixture.h"
#include "data/DbError.h"
#include "subscribers/PhoneDuplicates.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <QStandardPaths>
#include <map>

using namespace zozir;
using namespace zozir::test;

class SubscriberRegisterTest : public DbTest
{
protected:
    // Built on a default connection because `db()` is not open until `DbTest::SetUp` has run;
    // `SetUp` then replaces it.
    SubscriberRegister reg{QSqlDatabase()};
    void SetUp() override
    {
        DbTest::SetUp();
        reg = SubscriberRegister(db());
    }
    int count(const SubscriberRegister::Query &q)
    {
        // Wraps a list query as a subquery to count its rows. Some SQL dialects require a derived
        // table to be named, hence the alias.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS listed").arg(q.sql), q.binds)
            .toInt();
    }
    // Returns the first column of each row, in the order the query lists them.
    QList<int> numbers(const SubscriberRegister::Query &q)
    {
        QList<int> out;
        for (const QSqlRecord &r : rows(q.sql, q.binds))
            out << r.value(0).toInt();
        return out;
    }
    // The numbers a search lists, in order, once its count ("Abone Sayısı") is seen to agree.
    QList<int> found(const SubscriberRegister::Query &q)
    {
        const QList<int> listed = numbers(q);
        EXPECT_EQ(scalar(q.countSql, q.binds).toInt(), listed.size()) << q.countSql.toStdString();
        return listed;
    }
    // `EXPLAIN QUERY PLAN` is SQLite's; column 3 of each row is its detail text. The lines are
    // joined so tests can search them for a table name or a temporary B-tree.
    QString plan(const QString &sql, const QVariantList &binds)
    {
        QString out;
        for (const QSqlRecord &r : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds))
            out += r.value(3).toString() + QLatin1Char('\n');
        return out;
    }
    // Starts from `newRow`'s defaults, so columns the test does not set hold what a new form
    // would, and then sets the number and the given values.
    QSqlRecord draft(int no, const QList<std::pair<QString, QVariant>> &values)
    {
        QSqlRecord r = reg.newRow(now);
        r.setValue(QStringLiteral("abone_no"), no);
        for (const auto &[c, v] : values)
            r.setValue(c, v);
        return r;
    }
};

TEST_F(SubscriberRegisterTest, AutomaticNumbering)
{
    // An empty register proposes 1.
    EXPECT_EQ(reg.nextNumber(), QVariant(1)); // an empty register
    for (int i = 1; i <= 7; ++i)
        addSubscriber(i);
    exec(QStringLiteral("UPDATE abone SET aktif = '0' WHERE abone_no = 7"));
    // Deleted row 7 still counts toward the highest number, so 8 is proposed, not 7.
    EXPECT_EQ(reg.nextNumber(), QVariant(8)); // the deleted 7 still counts
    // Everyone deleted: numbering starts again at 1, and 1 is taken.
    exec(QStringLiteral("UPDATE abone SET aktif = '0'"));
    // With every row deleted the proposal falls back to 1, although the deleted row 1 still holds
    // that number.
    EXPECT_EQ(reg.nextNumber(), QVariant(1));
    // Saving 1 then fails, because the deleted row still occupies the number.
    EXPECT_EQ(reg.save(draft(1, {{QStringLiteral("grup"), QStringLiteral("Ev")}}), -1),
              SubscriberRegister::SaveResult::DuplicateNumber);
    EXPECT_EQ(reg.save(draft(20, {{QStringLiteral("grup"), QStringLiteral("Ev")}}), -1),
              SubscriberRegister::SaveResult::Saved);
    // Typed numbers: nothing is proposed.
    exec(QStringLiteral("UPDATE admin SET abone_no = '1'"));
    EXPECT_FALSE(reg.nextNumber().isValid());
}

TEST_F(SubscriberRegisterTest, NewRowStartsWithTheDealersPlace)
{
    exec(QStringLiteral("UPDATE admin SET bayi_il = 'İZMİR', bayi_ilce = 'KARŞIYAKA'"));
    const QSqlRecord r = reg.newRow(now);
    EXPECT_EQ(r.value(QStringLiteral("il")).toString(), QStringLiteral("İZMİR"));
    EXPECT_EQ(r.value(QStringLiteral("ilce")).toString(), QStringLiteral("KARŞIYAKA"));
    EXPECT_EQ(r.value(QStringLiteral("aktif")).toString(), QStringLiteral("1"));
    // `tarih` comes from the fixture's `now`, formatted as yyyy-MM-dd HH:mm:ss.
    EXPECT_EQ(r.value(QStringLiteral("tarih")).toString(), QStringLiteral("2026-12-15 10:30:00"));
    EXPECT_TRUE(r.value(QStringLiteral("web")).isNull()); // a new row is not yet uploaded
}

TEST_F(SubscriberRegisterTest, SaveTestsInTheirOrder)
{
    using R = SubscriberRegister::SaveResult;
    struct Case
    {
        const char *name;
        const char *mobile;
        const char *group;
        R expected;
    };
    const Case cases[] = {
        {"ten-digit mobile refused before the group", "0532123456", "", R::MobileLength},
        {"twelve digits refused", "053212345678", "Ev", R::MobileLength},
        {"group missing", "05321234567", "", R::GroupMissing},
        {"empty mobile saves", "", "Ev", R::Saved},
    };
    // Numbers run 101 to 104, one per case; only the last case saves.
    int no = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.save(draft(++no, {{QStringLiteral("cep_tel"), QString::fromUtf8(c.mobile)},
                                        {QStringLiteral("grup"), QString::fromUtf8(c.group)}}),
                           -1),
                  c.expected);
    }
    // Only number 104 was written; every refused case left nothing behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone")).toInt(), 1);
    // Editing stores under the same number; the edited values land.
    QSqlRecord edited = draft(104, {{QStringLiteral("grup"), QStringLiteral("İşyeri")},
                                    {QStringLiteral("adi"), QStringLiteral("O'NEİL")}});
    // The second argument 104 names the row being edited, so the same number is not reported as a
    // duplicate.
    EXPECT_EQ(reg.save(edited, 104), R::Saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT adi FROM abone WHERE abone_no = 104")).toString(),
              QStringLiteral("O'NEİL"));
    // Editing a subscriber who vanished meanwhile is not a silent success.
    EXPECT_EQ(reg.save(draft(555, {{QStringLiteral("grup"), QStringLiteral("Ev")}}), 555),
              R::DuplicateNumber);
    // A balance typed beyond the amounts a dealer meets is refused, nothing written.
    EXPECT_EQ(reg.save(draft(200, {{QStringLiteral("grup"), QStringLiteral("Ev")},
                                   {QStringLiteral("sonbakiye"), QStringLiteral("1234567890123")}}),
                       -1),
              R::BadBalance);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone WHERE abone_no = 200")).toInt(), 0);
}

TEST_F(SubscriberRegisterTest, AnEditKeepsWhatWasPostedWhileItWasOpen)
{
    using R = SubscriberRegister::SaveResult;
    addSubscriber(7, {{QStringLiteral("adi"), QStringLiteral("AYŞE")},
                      {QStringLiteral("grup"), QStringLiteral("Ev")},
                      {QStringLiteral("sonbakiye"), 100},
                      {QStringLiteral("emanet"), QStringLiteral("12 Kg Boş Tüp : 1 / ")}});
    const auto stored = [&] {
        return rows(QStringLiteral("SELECT * FROM abone WHERE abone_no = 7")).first();
    };
    // The record window reads him and the operator starts editing...
    const QSqlRecord before = stored();
    QSqlRecord draft = before;
    draft.setValue(QStringLiteral("telefon"), QStringLiteral("2223344"));
    // ...meanwhile a delivery on credit and a deposit are posted for him elsewhere...
    exec(QStringLiteral("UPDATE abone SET sonbakiye = sonbakiye + 850, emanet = '12 Kg Boş Tüp : "
                        "2 / ', aciklama = 'KAPI YEŞİL' WHERE abone_no = 7"));
    // ...and the edit is saved: only the phone he changed is written.
    ASSERT_EQ(reg.save(draft, 7, before), R::Saved);
    QSqlRecord now = stored();
    EXPECT_EQ(now.value(QStringLiteral("telefon")).toString(), QStringLiteral("2223344"));
    // The 100 seeded plus the 850 posted meanwhile gives 950.
    EXPECT_EQ(now.value(QStringLiteral("sonbakiye")).toDouble(), 950);
    EXPECT_EQ(now.value(QStringLiteral("emanet")).toString(),
              QStringLiteral("12 Kg Boş Tüp : 2 / "));
    EXPECT_EQ(now.value(QStringLiteral("aciklama")).toString(), QStringLiteral("KAPI YEŞİL"));

    // A user with the balance right corrects the balance he saw (950 → 900) while a collection
    // of 50 lands: the correction is applied as a difference, the collection stays.
    const QSqlRecord seen = stored();
    draft = seen;
    draft.setValue(QStringLiteral("sonbakiye"), 900.0);
    exec(QStringLiteral("UPDATE abone SET sonbakiye = sonbakiye - 50 WHERE abone_no = 7"));
    // The draft moves the balance from 950 to 900, a difference of -50. Applied to the stored 900
    // (950 less the 50 collection), that gives 850.
    ASSERT_EQ(reg.save(draft, 7, seen), R::Saved);
    EXPECT_EQ(stored().value(QStringLiteral("sonbakiye")).toDouble(), 850);
    // A save that changed nothing writes nothing and still finds the row.
    ASSERT_EQ(reg.save(stored(), 7, stored()), R::Saved);
    EXPECT_EQ(stored().value(QStringLiteral("sonbakiye")).toDouble(), 850);
}

TEST_F(SubscriberRegisterTest, SearchesFindActiveAndDeleted)
{
    addSubscriber(1, {{QStringLiteral("adi"), QStringLiteral("AHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("KAYA")},
                      {QStringLiteral("telefon"), QStringLiteral("3216549")},
                      {QStringLiteral("firma_adi"), QStringLiteral("Öz Lokanta")}});
    addSubscriber(2, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                      {QStringLiteral("adi2"), QStringLiteral("AHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("KAYALI")},
                      {QStringLiteral("telefon9"), QStringLiteral("3216000")},
                      {QStringLiteral("aktif"), QStringLiteral("0")}});
    // A name ending in % tests that the percent sign is matched as a letter, not as a LIKE
    // wildcard.
    addSubscriber(3, {{QStringLiteral("adi"), QStringLiteral("AHMET%")},
                      {QStringLiteral("grup"), QStringLiteral("İşyeri")},
                      {QStringLiteral("cep_tel"), QStringLiteral("05321234567")}});
    using F = SubscriberRegister::Filter;
    struct Case
    {
        const char *name;
        F filter;
        QList<int> expected;
    };
    // `Filter` fields in order: firm, name, surname, phone, group.
    const Case cases[] = {
        {"name prefix over adi and adi2, deleted too",
         {{}, QStringLiteral("AHM"), {}, {}, {}},
         {1, 2, 3}},
        {"case does not matter", {{}, QStringLiteral("ahm"), {}, {}, {}}, {1, 2, 3}},
        {"a percent sign is a letter", {{}, QStringLiteral("AHMET%"), {}, {}, {}}, {3}},
        {"boxes combine with AND",
         {{}, QStringLiteral("AHM"), QStringLiteral("KAYA"), {}, {}},
         {1, 2}},
        {"surname prefix", {{}, {}, QStringLiteral("KAYAL"), {}, {}}, {2}},
        {"phone prefix on any phone column", {{}, {}, {}, QStringLiteral("3216"), {}}, {1, 2}},
        {"mobile prefix", {{}, {}, {}, QStringLiteral("0532"), {}}, {3}},
        {"firm in Turkish lower case", {QStringLiteral("öz"), {}, {}, {}, {}}, {1}},
        {"firm ASCII case", {QStringLiteral("Öz lok"), {}, {}, {}, {}}, {1}},
        {"group", {{}, {}, {}, {}, QStringLiteral("İş")}, {3}},
        {"nothing filled: every row", {}, {1, 2, 3}},
        {"apostrophe is data", {{}, QStringLiteral("O'"), {}, {}, {}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sorted because these cases check which rows match, not their order.
        QList<int> got = numbers(SubscriberRegister::combined(c.filter, Sql::dialectOf(db())));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
        const auto q = SubscriberRegister::combined(c.filter, Sql::dialectOf(db()));
        // The count query must agree with the rows listed, deleted rows included.
        EXPECT_EQ(scalar(q.countSql, q.binds).toInt(), c.expected.size());
    }
    // The number box: active only, exactly that number; "-" or empty is the active list.
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("1"))), QList<int>{1});
    // Number 2 is deleted, and the number box lists active rows only.
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("2"))), QList<int>{});
    // "1,5" is not a whole number and matches no row.
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("1,5"))), QList<int>{});
    // "-" and an empty box both give the active list, which holds subscribers 1 and 3.
    EXPECT_EQ(count(SubscriberRegister::byNumber(QStringLiteral("-"))), 2);
    EXPECT_EQ(count(SubscriberRegister::byNumber(QString())), 2);
    EXPECT_EQ(numbers(SubscriberRegister::deletedList()), QList<int>{2});
    // Re-sorting drops the old order and never takes a name from outside.
    const auto sorted = SubscriberRegister::reordered(SubscriberRegister::activeList(),
                                                      QStringLiteral("adi"), true);
    EXPECT_EQ(numbers(sorted), (QList<int>{3, 1}));
    // A column name that is not one the register knows leaves the SQL exactly as it was.
    EXPECT_EQ(
        SubscriberRegister::reordered(sorted, QStringLiteral("adi; DROP TABLE abone"), false).sql,
        sorted.sql);
}

TEST_F(SubscriberRegisterTest, DeletedListMovesSalesAlong)
{
    addSubscriber(5);
    exec(QStringLiteral("INSERT INTO satislar (abone_no, urun, durum) VALUES (5, 'x', '1'), (5, "
                        "'y', '1'), (6, 'z', '1')"));
    // Subscriber 5 becomes inactive and its two sales get `durum` '0'; subscriber 6's sale keeps
    // '1'.
    reg.moveToDeleted(5, now.date());
    EXPECT_EQ(scalar(QStringLiteral("SELECT aktif FROM abone WHERE abone_no = 5")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE durum = '0'")).toInt(), 2);
    // Restoring sets both the subscriber and its two sales back to '1', so all three sales are
    // '1'.
    reg.restore(5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT aktif FROM abone WHERE abone_no = 5")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE durum = '1'")).toInt(), 3);

    // The row is removed, but its sales stay with `abone_no` 0, the deletion date as dd.MM.yyyy
    // and the old number in `eski_aboneno`.
    reg.deleteCompletely(5, now.date());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone WHERE abone_no = 5")).toInt(), 0);
    const auto kept = rows(QStringLiteral(
        "SELECT abone_no, silinen_tarih, eski_aboneno FROM satislar WHERE urun IN ('x', 'y')"));
    ASSERT_EQ(kept.size(), 2);
    for (const QSqlRecord &r : kept) {
        EXPECT_EQ(r.value(0).toInt(), 0);
        EXPECT_EQ(r.value(1).toString(), QStringLiteral("15.12.2026"));
        EXPECT_EQ(r.value(2).toString(), QStringLiteral("5"));
    }
    // Sales of other subscribers are left as they were.
    EXPECT_EQ(scalar(QStringLiteral("SELECT abone_no FROM satislar WHERE urun = 'z'")).toInt(), 6);
    // The pseudo-subscriber is never deleted.
    addSubscriber(0);
    reg.deleteCompletely(0, now.date());
    // Row 0 survives `deleteCompletely`.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone WHERE abone_no = 0")).toInt(), 1);
}

TEST_F(SubscriberRegisterTest, DuplicatePhoneLookup)
{
    addSubscriber(12, {{QStringLiteral("adi"), QStringLiteral("AYŞE")},
                       {QStringLiteral("soyadi"), QStringLiteral("YILMAZ")},
                       {QStringLiteral("telefon"), QStringLiteral("3216549")},
                       {QStringLiteral("cep_tel"), QStringLiteral("05321234567")}});
    addSubscriber(13, {{QStringLiteral("telefon4"), QStringLiteral("02124445566")}});
    addSubscriber(14, {{QStringLiteral("cep_tel"), QStringLiteral("05440000000")},
                       {QStringLiteral("aktif"), QStringLiteral("0")}});
    struct Case
    {
        const char *phone;
        // The expected owner's `abone_no`.
        int owner; // -1: none
    };
    const Case cases[] = {
        {"02163216549", 12}, // an 11-digit landline: its last 7 digits at the end of a landline
        {"3216549", 12},     {"05321234567", 12}, // a mobile: whole, equal to cep_tel
        {"5321234567", -1},                       // a mobile is not matched by its end
        {"4445566", 13},     {"05440000000", -1}, // deleted subscribers do not count
        {"6549", 12}, // not an 11-digit landline: taken whole, and it ends 3216549
        {"%", -1},           {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phone);
        const auto owner = PhoneDuplicates::find(db(), QString::fromUtf8(c.phone));
        // `find` returns an optional-like value: empty when no active subscriber owns the phone.
        EXPECT_EQ(owner ? owner->aboneNo : -1, c.owner);
    }
    // An 11-digit landline is looked up by its last seven digits.
    EXPECT_EQ(PhoneDuplicates::lookupKey(QStringLiteral("02163216549")), QStringLiteral("3216549"));
    EXPECT_EQ(
        PhoneDuplicates::question(*PhoneDuplicates::find(db(), QStringLiteral("3216549"))),
        QStringLiteral("Bu telefon numarası daha önce 12 no`lu,\rAYŞE YILMAZ adına kaydedilmiş.\r\r"
                       "Tekrar kaydetmek istiyor musunuz?"));
}

TEST_F(SubscriberRegisterTest, GridLayoutDefaultsAndWidths)
{
    // A NULL width and a 'False' visibility are written directly, to see how `gridLayout` reads
    // each of them.
    exec(QStringLiteral("UPDATE abone_grid SET abone_no_boy = NULL, mahalle = 'False'"));
    auto layout = reg.gridLayout();
    // The layout has one entry per grid column: 16.
    ASSERT_EQ(layout.size(), 16u);
    EXPECT_EQ(layout[0].width, 37); // defaults written back
    // The 'False' written for `mahalle` reads back as hidden at index 5.
    EXPECT_FALSE(layout[5].shown);  // visibility left as it was
    // One width per column; index 1 is the column stored as `adi_boy`.
    std::vector<int> widths(16, 50);
    widths[1] = 140;
    reg.saveGridWidths(widths);
    EXPECT_EQ(reg.gridLayout()[1].width, 140);
    EXPECT_EQ(scalar(QStringLiteral("SELECT adi_boy FROM abone_grid")).toInt(), 140);
}

TEST_F(SubscriberRegisterTest, EveryTextBoxMatchesTheStartOfItsFieldInAnyTurkishCase)
{
    using A = SubscriberRegister::Advanced;
    using F = SubscriberRegister::Filter;
    // The desk's boxes by the column they search; the register has four of them.
    const std::map<QString, QString A::*> deskBox = {
        {"adi", &A::adi},           {"adi2", &A::adi},        {"soyadi", &A::soyadi},
        {"soyadi2", &A::soyadi},    {"firma_adi", &A::firma}, {"grup", &A::grup},
        {"mahalle", &A::mahalle},   {"cadde", &A::cadde},     {"sokak", &A::sokak},
        {"apartman", &A::apartman}, {"site_adi", &A::site},   {"no1", &A::no1},
        {"abonelik", &A::daire},    {"blok", &A::blok},       {"urun_adi", &A::urun}};
    // Only these columns have a box in `Filter`, so the others are checked on the desk alone.
    const std::map<QString, QString F::*> registerBox = {
        {"adi", &F::adi},        {"adi2", &F::adi},        {"soyadi", &F::soyadi},
        {"soyadi2", &F::soyadi}, {"firma_adi", &F::firma}, {"grup", &F::grup}};
    struct Case
    {
        const char *column;
        const char *stored;
        const char *typed;
        bool found;
    };
    const Case cases[] = {
        {"adi", "İSMAİL", "ism", true},
        {"adi", "İSMAİL", "ISMA", true},
        {"adi", "İSMAİL", "ısmaİl", true},
        {"adi", "İSMAİL", "I", true},
        {"adi", "İSMAİL", "smail", false}, // the start of the field, not any part
        {"adi2", "IŞIK", "ışı", true},
        {"adi2", "IŞIK", "işık", true},
        {"adi2", "IŞIK", "isik", false}, // ş is not s
        {"soyadi", "ÖZTÜRK", "öztü", true},
        {"soyadi", "ÖZTÜRK", "oz", false},
        {"soyadi2", "çağlayan", "ÇAĞL", true},
        {"firma_adi", "ÖZ LOKANTA", "öz l", true},
        {"firma_adi", "ÖZ LOKANTA", "lok", false},
        {"firma_adi", "AL\"İ TİCARET", "al\"i t", true}, // a quote is a letter
        {"grup", "İşyeri", "İŞ", true},
        {"mahalle", "ÇAMLIK", "çam", true},
        {"mahalle", "ÇAMLIK", "amlık", false},
        {"mahalle", "ÇAMLIK", "çamlıklar", false},
        {"cadde", "İSTANBUL", "istanbul", true},
        {"cadde", "İSTANBUL", "ıstanbul", true},
        {"cadde", "İSTANBUL", "ISTANBUL", true},
        {"sokak", "ŞEHİT AHMET", "şehit a", true},
        {"sokak", "ŞEHİT AHMET", "ahmet", false},
        {"apartman", "O'NEİL APT", "o'n", true},
        {"site_adi", "%50 KONUT", "%5", true},
        {"site_adi", "%50 KONUT", "_5", false}, // no wildcards
        {"site_adi", "%50 KONUT", "5", false},
        {"no1", "12_A", "12_a", true},
        {"no1", "12_A", "12%", false},
        {"abonelik", "3\\4", "3\\", true},
        {"abonelik", "3\\4", "3\\\\", false},
        {"blok", "Â1", "â", true},
        {"urun_adi", "12 Kg Tüp", "12 KG TÜP", true},
        {"urun_adi", "12 Kg Tüp", "12 kg tup", false},
    };
    for (const Case &c : cases) {
        const QString column = QString::fromUtf8(c.column);
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(std::string(c.column) + " " + c.stored + " / " + c.typed);
        // Clears the table so that 7 is the only row each case can find.
        exec(QStringLiteral("DELETE FROM abone"));
        addSubscriber(7, {{column, QString::fromUtf8(c.stored)}});
        const QList<int> expected = c.found ? QList<int>{7} : QList<int>{};
        A desk;
        // Assigns the typed text through the member pointer for this column.
        desk.*deskBox.at(column) = typed;
        EXPECT_EQ(found(SubscriberRegister::advanced(desk, Sql::dialectOf(db()))), expected);
        // `count` serves as "has a box": the register searches only four of the desk's columns.
        if (registerBox.count(column)) {
            F record;
            record.*registerBox.at(column) = typed;
            EXPECT_EQ(found(SubscriberRegister::combined(record, Sql::dialectOf(db()))), expected);
        }
    }
}

TEST_F(SubscriberRegisterTest, BoxesCombineWithTheOtherConditions)
{
    addSubscriber(1, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("KAYA")},
                      {QStringLiteral("mahalle"), QStringLiteral("ÇAMLIK")},
                      {QStringLiteral("telefon"), QStringLiteral("3216549")},
                      {QStringLiteral("sonbakiye"), 150}});
    addSubscriber(2, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("YILMAZ")},
                      {QStringLiteral("soyadi2"), QStringLiteral("KARA")},
                      {QStringLiteral("mahalle"), QStringLiteral("ÇAMLIK")},
                      {QStringLiteral("aktif"), QStringLiteral("0")}});
    addSubscriber(3, {{QStringLiteral("adi"), QStringLiteral("AHMET")},
                      {QStringLiteral("adi2"), QStringLiteral("MEHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("KAYALI")},
                      {QStringLiteral("mahalle"), QStringLiteral("CUMHURİYET")},
                      {QStringLiteral("telefon"), QStringLiteral("3210000")}});
    addSubscriber(4, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                      {QStringLiteral("soyadi"), QStringLiteral("ÖZ")},
                      {QStringLiteral("mahalle"), QStringLiteral("ÇAMLIK")},
                      {QStringLiteral("yol"), 3},
                      {QStringLiteral("sonbakiye"), 500}});
    using A = SubscriberRegister::Advanced;
    // Builds an `Advanced` from a setter lambda and turns it into the desk's query. The comma
    // operator lets one lambda set several fields.
    auto desk = [this](const std::function<void(A &)> &set) {
        A a;
        set(a);
        return SubscriberRegister::advanced(a, Sql::dialectOf(db()));
    };
    struct Case
    {
        const char *name;
        SubscriberRegister::Query query;
        QList<int> expected;
    };
    const Case cases[] = {
        {"register: name over adi and adi2, deleted too",
         SubscriberRegister::combined({{}, QStringLiteral("meh"), {}, {}, {}},
                                      Sql::dialectOf(db())),
         {1, 2, 3, 4}},
        {"register: name and surname (soyadi2 too)",
         SubscriberRegister::combined({{}, QStringLiteral("meh"), QStringLiteral("ka"), {}, {}},
                                      Sql::dialectOf(db())),
         {1, 2, 3}},
        {"register: and a phone prefix",
         SubscriberRegister::combined(
             {{}, QStringLiteral("meh"), QStringLiteral("ka"), QStringLiteral("3216"), {}},
             Sql::dialectOf(db())),
         {1}},
        {"desk: active only", desk([](A &a) { a.adi = "meh", a.soyadi = "ka"; }), {1, 3}},
        {"desk: address", desk([](A &a) { a.mahalle = "çam"; }), {1, 4}},
        {"desk: address and name", desk([](A &a) { a.mahalle = "çam", a.adi = "ahm"; }), {}},
        {"desk: address and balance from",
         desk([](A &a) { a.mahalle = "çam", a.bakiyeFrom = "200"; }),
         {4}},
        {"desk: address and balance range",
         desk([](A &a) { a.mahalle = "çam", a.bakiyeFrom = "100", a.bakiyeTo = "200"; }),
         {1}},
        {"desk: route", desk([](A &a) { a.mahalle = "ç", a.yol = "3"; }), {4}},
        {"desk: phone", desk([](A &a) { a.telefon = "321", a.soyadi = "kaya"; }), {1, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.query), c.expected);
    }
    // A column title click re-sorts the same rows.
    const auto bySurname = SubscriberRegister::reordered(desk([](A &a) { a.mahalle = "ÇAM"; }),
                                                         QStringLiteral("soyadi"), true);
    // The same ÇAMLIK active rows, 1 and 4, now listed as 4 then 1.
    EXPECT_EQ(found(bySurname), (QList<int>{4, 1}));
}

TEST_F(SubscriberRegisterTest, SearchTextFollowsEveryWrite)
{
    auto byName = [&](const char *typed) {
        return found(SubscriberRegister::combined({{}, QString::fromUtf8(typed), {}, {}, {}},
                                                  Sql::dialectOf(db())));
    };
    auto activeByName = [&](const char *typed) {
        SubscriberRegister::Advanced a;
        a.adi = QString::fromUtf8(typed);
        return found(SubscriberRegister::advanced(a, Sql::dialectOf(db())));
    };
    // Written with plain SQL, as an import or the sqlite3 tool would.
    exec(QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif) "
                        "VALUES (5, 'SELİM', 'Ev', '1')"));
    EXPECT_EQ(byName("seli"), QList<int>{5});
    exec(QStringLiteral("UPDATE abone SET adi = 'KEMAL' WHERE abone_no = 5"));
    EXPECT_EQ(byName("sel"), QList<int>{});
    EXPECT_EQ(byName("kem"), QList<int>{5});
    reg.moveToDeleted(5, now.date());
    EXPECT_EQ(activeByName("kem"), QList<int>{});
    EXPECT_EQ(byName("kem"), QList<int>{5});
    reg.restore(5);
    EXPECT_EQ(activeByName("kem"), QList<int>{5});
    // Renumbering the row moves its search entry with it.
    exec(QStringLiteral("UPDATE abone SET abone_no = 6 WHERE abone_no = 5"));
    EXPECT_EQ(byName("kem"), QList<int>{6});
    // A replaced row leaves no trace even where deleting it fires no trigger.
    if (!onServer())
        exec(QStringLiteral("PRAGMA recursive_triggers = OFF"));
    exec(onServer() ? QStringLiteral("REPLACE INTO abone (abone_no, adi, grup, aktif) "
                                     "VALUES (6, 'NURİ', 'Ev', '1')")
                    : QStringLiteral("INSERT OR REPLACE INTO abone (abone_no, adi, grup, aktif) "
                                     "VALUES (6, 'NURİ', 'Ev', '1')"));
    EXPECT_EQ(byName("kem"), QList<int>{});
    EXPECT_EQ(byName("nur"), QList<int>{6});
    reg.deleteCompletely(6, now.date());
    EXPECT_EQ(byName("nur"), QList<int>{});
    if (onServer()) // the search columns are the row's own: nothing of it is left to check
        return;
    // No search entries are left once every subscriber row is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone_ara")).toInt(), 0);
    // The full-text index's integrity-check command fails if the index disagrees with its content,
    // and `exec` would then throw.
    EXPECT_NO_THROW(
        exec(QStringLiteral("INSERT INTO abone_ara (abone_ara) VALUES ('integrity-check')")));
}

TEST_F(SubscriberRegisterTest, TheSqliteToolWritesTheFileAndTheSearchFollows)
{
    if (onServer())
        GTEST_SKIP() << "the sqlite3 tool works on database files only";
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(tool.isEmpty()) << "sqlite3 is installed by scripts/deps";
    addSubscriber(1, {{QStringLiteral("adi"), QStringLiteral("AYŞE")}});
    addSubscriber(2, {{QStringLiteral("adi"), QStringLiteral("FATMA")}});
    // Releases every handle on the file so the tool writes it alone.
    reg = SubscriberRegister(QSqlDatabase());
    dm.close();
    QProcess sqlite;
    // `-bail` stops at the first failing statement, so any error shows in the exit code.
    sqlite.start(tool, {QStringLiteral("-bail"), dir.filePath(QStringLiteral("zurudu.db"))});
    ASSERT_TRUE(sqlite.waitForStarted());
    sqlite.write("INSERT INTO abone (abone_no, adi, grup, aktif) VALUES (3, 'İLKNUR', 'Ev', '1');\n"
                 "UPDATE abone SET adi = 'ŞULE' WHERE abone_no = 1;\n"
                 "DELETE FROM abone WHERE abone_no = 2;\n"
                 "INSERT INTO abone_ara (abone_ara) VALUES ('integrity-check');\n");
    sqlite.closeWriteChannel();
    // Waits up to 30 seconds for the tool to finish.
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // Reopens the file the tool changed and searches it.
    ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
    struct Case
    {
        const char *typed;
        QList<int> expected;
    };
    // "ay" and "fa" find nothing: subscriber 1 is now ŞULE and subscriber 2 was deleted.
    const Case cases[] = {{"ilk", {3}}, {"IL", {3}}, {"şu", {1}}, {"ay", {}}, {"fa", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(SubscriberRegister::combined({{}, QString::fromUtf8(c.typed), {}, {}, {}},
                                                     Sql::dialectOf(db()))),
                  c.expected);
    }
}

TEST_F(SubscriberRegisterTest, TextSearchesCountWithoutReadingTheRegisterAndListInOrder)
{
    if (onServer())
        GTEST_SKIP() << "checks the plan over the file's search index; the server searches "
                        "indexed columns of the register itself, planned by its own statistics";
    // The count of a text search runs on every keystroke over thousands of matches: reading
    // each `abone` row, or sorting the list before its first screen, is what made it slow.
    SubscriberRegister::Advanced address;
    address.mahalle = QStringLiteral("çam");
    SubscriberRegister::Advanced many = address;
    many.adi = QStringLiteral("meh"), many.soyadi = QStringLiteral("ka"), many.no1 = "1";
    const SubscriberRegister::Query queries[] = {
        SubscriberRegister::combined({{}, QStringLiteral("MEH"), QStringLiteral("KA"), {}, {}},
                                     Sql::dialectOf(db())),
        SubscriberRegister::combined({QStringLiteral("öz"), {}, {}, {}, QStringLiteral("ev")},
                                     Sql::dialectOf(db())),
        SubscriberRegister::advanced(address, Sql::dialectOf(db())),
        SubscriberRegister::advanced(many, Sql::dialectOf(db())),
    };
    // The word boundaries keep `abone_ara` from matching, since _ is a word character, so only a
    // read of the register table itself counts.
    const QRegularExpression register_(QStringLiteral("\\babone\\b"));
    for (const auto &q : queries) {
        SCOPED_TRACE(q.sql.toStdString());
        const QString count = plan(q.countSql, q.binds);
        // The count's plan must not touch the `abone` table.
        EXPECT_FALSE(count.contains(register_)) << count.toStdString();
        const QString list = plan(q.sql, q.binds);
        // A temporary B-tree in the plan means the rows are sorted before the first screen can be
        // shown.
        EXPECT_FALSE(list.contains(QStringLiteral("TEMP B-TREE"))) << list.toStdString();
    }
}

TEST_F(WindowServicesTest, SubscriberRowNumbersAndCount)
{
    addSubscriber(3, {{s("adi"), s("AYŞE")}});
    // An inactive row, so `row` is shown to read deleted subscribers too.
    addSubscriber(1, {{s("adi"), s("ALİ")}, {s("aktif"), s("0")}});
    addSubscriber(2, {{s("adi"), s("VELİ")}});
    const SubscriberRegister reg(db());
    EXPECT_EQ(reg.row(3).value(s("adi")).toString(), s("AYŞE"));
    EXPECT_EQ(reg.row(1).value(s("aktif")).toString(), s("0")); // inactive rows are read too
    // A number no row has gives an empty record, not an error.
    EXPECT_TRUE(reg.row(4).isEmpty());

    const auto active = SubscriberRegister::activeList();
    // Only the active rows are counted, listed in ascending number.
    EXPECT_EQ(reg.numbers(active), (QList<qint64>{2, 3}));
    EXPECT_EQ(reg.count(active), 2);
    // The number box query reports -1 from `count`.
    EXPECT_EQ(reg.count(SubscriberRegister::byNumber(s("3"))), -1); // the number box counts none
    // A query over a table that does not exist, so reading it must fail.
    SubscriberRegister::Query broken{s("SELECT nothing FROM nowhere"), {}, {}};
    try {
        reg.numbers(broken);
        FAIL() << "a list that cannot be read must throw";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), s("Liste okunamadı."));
    }
}
