#include "subscribers/SubscriberRegister.h"
#include "TestDb.h"
#include "subscribers/PhoneDuplicates.h"

#include <QSqlField>

using namespace zozir;
using namespace zozir::test;

class SubscriberRegisterTest : public DbTest
{
protected:
    SubscriberRegister reg{QSqlDatabase()};
    void SetUp() override
    {
        DbTest::SetUp();
        reg = SubscriberRegister(db());
    }
    int count(const SubscriberRegister::Query &q)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql), q.binds).toInt();
    }
    QList<int> numbers(const SubscriberRegister::Query &q)
    {
        QList<int> out;
        for (const QSqlRecord &r : rows(q.sql, q.binds))
            out << r.value(0).toInt();
        return out;
    }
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
    EXPECT_EQ(reg.nextNumber(), QVariant(1)); // an empty register
    for (int i = 1; i <= 7; ++i)
        addSubscriber(i);
    exec(QStringLiteral("UPDATE abone SET aktif = '0' WHERE abone_no = 7"));
    EXPECT_EQ(reg.nextNumber(), QVariant(8)); // the deleted 7 still counts
    // Everyone deleted: numbering starts again at 1, and 1 is taken.
    exec(QStringLiteral("UPDATE abone SET aktif = '0'"));
    EXPECT_EQ(reg.nextNumber(), QVariant(1));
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
    int no = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.save(draft(++no, {{QStringLiteral("cep_tel"), QString::fromUtf8(c.mobile)},
                                        {QStringLiteral("grup"), QString::fromUtf8(c.group)}}),
                           -1),
                  c.expected);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM abone")).toInt(), 1);
    // Editing stores under the same number; the edited values land.
    QSqlRecord edited = draft(104, {{QStringLiteral("grup"), QStringLiteral("İşyeri")},
                                    {QStringLiteral("adi"), QStringLiteral("O'NEİL")}});
    EXPECT_EQ(reg.save(edited, 104), R::Saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT adi FROM abone WHERE abone_no = 104")).toString(),
              QStringLiteral("O'NEİL"));
    // Editing a subscriber who vanished meanwhile is not a silent success.
    EXPECT_EQ(reg.save(draft(555, {{QStringLiteral("grup"), QStringLiteral("Ev")}}), 555),
              R::DuplicateNumber);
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
        QList<int> got = numbers(SubscriberRegister::combined(c.filter));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
        const auto q = SubscriberRegister::combined(c.filter);
        EXPECT_EQ(scalar(q.countSql, q.binds).toInt(), c.expected.size());
    }
    // The number box: active only, exactly that number; "-" or empty is the active list.
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("1"))), QList<int>{1});
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("2"))), QList<int>{});
    EXPECT_EQ(numbers(SubscriberRegister::byNumber(QStringLiteral("1,5"))), QList<int>{});
    EXPECT_EQ(count(SubscriberRegister::byNumber(QStringLiteral("-"))), 2);
    EXPECT_EQ(count(SubscriberRegister::byNumber(QString())), 2);
    EXPECT_EQ(numbers(SubscriberRegister::deletedList()), QList<int>{2});
    // Re-sorting drops the old order and never takes a name from outside.
    const auto sorted = SubscriberRegister::reordered(SubscriberRegister::activeList(),
                                                      QStringLiteral("adi"), true);
    EXPECT_EQ(numbers(sorted), (QList<int>{3, 1}));
    EXPECT_EQ(
        SubscriberRegister::reordered(sorted, QStringLiteral("adi; DROP TABLE abone"), false).sql,
        sorted.sql);
}

TEST_F(SubscriberRegisterTest, DeletedListMovesSalesAlong)
{
    addSubscriber(5);
    exec(QStringLiteral("INSERT INTO satislar (abone_no, urun, durum) VALUES (5, 'x', '1'), (5, "
                        "'y', '1'), (6, 'z', '1')"));
    reg.moveToDeleted(5, now.date());
    EXPECT_EQ(scalar(QStringLiteral("SELECT aktif FROM abone WHERE abone_no = 5")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE durum = '0'")).toInt(), 2);
    reg.restore(5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT aktif FROM abone WHERE abone_no = 5")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE durum = '1'")).toInt(), 3);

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
    EXPECT_EQ(scalar(QStringLiteral("SELECT abone_no FROM satislar WHERE urun = 'z'")).toInt(), 6);
    // The pseudo-subscriber is never deleted.
    addSubscriber(0);
    reg.deleteCompletely(0, now.date());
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
        EXPECT_EQ(owner ? owner->aboneNo : -1, c.owner);
    }
    EXPECT_EQ(PhoneDuplicates::lookupKey(QStringLiteral("02163216549")), QStringLiteral("3216549"));
    EXPECT_EQ(
        PhoneDuplicates::question(*PhoneDuplicates::find(db(), QStringLiteral("3216549"))),
        QStringLiteral("Bu telefon numarası daha önce 12 no`lu,\rAYŞE YILMAZ adına kaydedilmiş.\r\r"
                       "Tekrar kaydetmek istiyor musunuz?"));
}

TEST_F(SubscriberRegisterTest, GridLayoutDefaultsAndWidths)
{
    exec(QStringLiteral("UPDATE abone_grid SET abone_no_boy = NULL, mahalle = 'False'"));
    auto layout = reg.gridLayout();
    ASSERT_EQ(layout.size(), 16u);
    EXPECT_EQ(layout[0].width, 37); // defaults written back
    EXPECT_FALSE(layout[5].shown);  // visibility left as it was
    std::vector<int> widths(16, 50);
    widths[1] = 140;
    reg.saveGridWidths(widths);
    EXPECT_EQ(reg.gridLayout()[1].width, 140);
    EXPECT_EQ(scalar(QStringLiteral("SELECT adi_boy FROM abone_grid")).toInt(), 140);
}
