/*
 * Tests Complaints against the sikayet_tanimlama and sikayet_abone tables. Definitions are read in
 * the order they were inserted and capped at MaxKinds. Complaint rows are added, loaded per
 * subscriber, updated and removed by their sira_no. Flags index i maps to column sikayet(i+1). A
 * fresh row has a null web column, and an update sets it to "2", which marks the row for upload.
 */
#include "subscribers/Complaints.h"
#include "TestDb.h"

namespace zozir::test {

class ComplaintsTest : public DbTest
{
protected:
    Complaints complaints{dm};
    // Returns an empty QSqlRecord when no row has this sira_no, so a removed row reads as null
    // values instead of failing.
    QSqlRecord stored(qint64 siraNo)
    {
        const auto r =
            rows(QStringLiteral("SELECT * FROM sikayet_abone WHERE sira_no = ?"), {siraNo});
        return r.isEmpty() ? QSqlRecord() : r.first();
    }
};

// Flag n means the n-th definition as the table gives them, however they would sort.
TEST_F(ComplaintsTest, DefinitionsInTableOrderAtMostThirty)
{
    // The 32 definitions are inserted from highest to lowest number. Returning them by name would
    // give a different order, so the first and last checked below prove that insertion order is
    // kept.
    for (int i = 32; i >= 1; --i)
        exec(QStringLiteral("INSERT INTO sikayet_tanimlama (sikayet) VALUES (?)"),
             {QStringLiteral("Şikayet %1").arg(i)});
    const QStringList d = complaints.definitions();
    ASSERT_EQ(d.size(), Complaints::MaxKinds);
    EXPECT_EQ(d.first(), QStringLiteral("Şikayet 32"));
    // Of the 32 definitions, 32 down to 3 are kept and 2 and 1 are dropped, so the cap is 30.
    EXPECT_EQ(d.last(), QStringLiteral("Şikayet 3"));
}

TEST_F(ComplaintsTest, NewRowUnmarkedEditedRowMarkedForUpload)
{
    const qint64 later = complaints.add(12, QDateTime(QDate(2026, 12, 15), QTime(10, 30)), {});
    Complaints::Flags ticks{};
    // ticks[1] and ticks[29] are the second and the thirtieth flags. The update further down shows
    // they are stored in columns sikayet2 and sikayet30.
    ticks[1] = ticks[29] = true;
    const qint64 earlier = complaints.add(12, QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)), ticks);
    complaints.add(13, QDateTime(QDate(2026, 12, 2), QTime(9, 0)), {});

    QSqlRecord r = stored(later);
    EXPECT_EQ(r.value("abone_no").toInt(), 12);
    EXPECT_EQ(r.value("tarih").toString(), QStringLiteral("2026-12-15 10:30:00"));
    // Adding with an empty Flags stores 0 in every flag column, and web stays null.
    for (int n = 1; n <= Complaints::MaxKinds; ++n)
        EXPECT_EQ(r.value(QStringLiteral("sikayet%1").arg(n)).toInt(), 0) << n;
    EXPECT_TRUE(r.value("web").isNull());

    complaints.load(12);
    ASSERT_EQ(complaints.model().rowCount(), 2);
    // load lists subscriber 12's rows by date. The 1 December row comes first even though it was
    // added second, and subscriber 13's row is left out.
    EXPECT_EQ(complaints.model().value(0, QStringLiteral("sira_no")).toLongLong(), earlier);
    EXPECT_EQ(Complaints::flagsOf(complaints.model(), 0), ticks);

    ticks[1] = false;
    ticks[4] = true;
    complaints.update(later, 12, QDateTime(QDate(2026, 12, 16), QTime(8, 0)), ticks);
    r = stored(later);
    // Clearing ticks[1] and setting ticks[4] shows up as sikayet2 = 0 and sikayet5 = 1. Only the
    // updated row gets web "2".
    EXPECT_EQ(r.value("web").toString(), QStringLiteral("2"));
    EXPECT_EQ(r.value("tarih").toString(), QStringLiteral("2026-12-16 08:00:00"));
    EXPECT_EQ(r.value("sikayet5").toInt(), 1);
    EXPECT_EQ(r.value("sikayet2").toInt(), 0);
    EXPECT_TRUE(stored(earlier).value("web").isNull());

    complaints.remove(earlier);
    complaints.load(12);
    ASSERT_EQ(complaints.model().rowCount(), 1);
    EXPECT_EQ(complaints.model().value(0, QStringLiteral("sira_no")).toLongLong(), later);
}

} // namespace zozir::test
