/*
 * Checks CallList, the per-day list of calls built on the daily-sales fixture: it loads one day's
 * calls newest first with the caller's address and a satis_var flag, and deletes single calls or
 * whole date ranges. Deletions must also reach the database's shared today-list.
 */
#include "callerid/CallList.h"
#include "DailySalesFixture.h"
#include "data/SnapshotModel.h"

using namespace zozir;
using namespace zozir::test;

// The day's calls, beside the same day of order lines.
class CallListTest : public DailySalesTest
{
protected:
    // Only the columns the list reads are varied; name is always 'x', kayit empty and kacinci '1'.
    // The bound values follow the placeholder order tel, zaman, saat, abone_no.
    void addCall(const QString &zaman, const QString &saat, int abone, const QString &tel)
    {
        exec(s("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit, kacinci) "
               "VALUES ('x', ?, ?, ?, ?, '', '1')"),
             {tel, zaman, saat, abone});
    }
};

TEST_F(CallListTest, DayOfCallsWithAddressesAndOrderColour)
{
    // Subscriber 0 is the inactive placeholder that unregistered callers point at, so its call
    // still joins to a subscriber row.
    addSubscriber(0, {{s("adi"), s("Kayıtlı Değil")}, {s("aktif"), s("0")}});
    exec(s("UPDATE abone SET mahalle = 'Çamlık' WHERE abone_no = 7"));
    addCall(s("15.12.2026"), s("09:30"), 7, s("05321234567"));
    addCall(s("15.12.2026"), s("10:05"), 0, s("05559998877"));
    // The day before must not appear in the 15.12.2026 list.
    addCall(s("14.12.2026"), s("10:05"), 8, s("02123334455"));
    // Subscriber 9 called today but has no line today.
    addSubscriber(9);
    addCall(s("15.12.2026"), s("08:00"), 9, s("02120000000"));
    CallList list(dm);
    list.load(QDate(2026, 12, 15));
    SnapshotModel &m = list.model();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.value(0, s("tel")).toString(), s("05559998877")); // latest first
    EXPECT_EQ(m.value(1, s("mahalle")).toString(), s("Çamlık"));
    EXPECT_EQ(m.value(0, s("satis_var")).toInt(), 0); // an unregistered caller is never green
    EXPECT_EQ(m.value(1, s("satis_var")).toInt(), 1);
    EXPECT_EQ(m.value(2, s("satis_var")).toInt(), 0);
    // The count counts the loaded rows, here the three calls of the 15th.
    EXPECT_EQ(list.countText(), s(" Arayan Sayısı : 3 kişi aradı."));
}

TEST_F(CallListTest, RemovingCallsKeepsTheSharedListInStep)
{
    addCall(s("15.12.2026"), s("09:30"), 7, s("05321234567"));
    addCall(s("15.12.2026"), s("09:40"), 8, s("02123334455"));
    // Filling the shared today-list first lets the test see that remove() drops the row there as
    // well as in its own model.
    dm.refreshTodaysCalls();
    CallList list(dm);
    list.load(QDate(2026, 12, 15));
    list.remove(list.model().value(0, s("Kimlik")).toLongLong());
    EXPECT_EQ(list.model().rowCount(), 1);
    EXPECT_EQ(dm.todaysCalls()->rowCount(), 1);
}

TEST_F(CallListTest, RemoveAllKeepsThisAndLastMonthAcrossTheYear)
{
    // With the clock fixed on 10 January 2027, "this and last month" spans the year boundary: only
    // 10.01.2027 and 01.12.2026 survive removeAll(true), so 3 of 5 rows go, then removeAll(false)
    // takes the other 2.
    Clock::setFixed(QDateTime(QDate(2027, 1, 10), QTime(9, 0)));
    for (const char *day : {"10.01.2027", "01.12.2026", "30.11.2026", "15.01.2026", "10.12.2025"})
        addCall(s(day), s("09:00"), 7, s("05321234567"));
    CallList list(dm);
    EXPECT_EQ(list.removeAll(true), 3);
    EXPECT_EQ(Sql::texts(db(), s("SELECT zaman FROM arayanlar ORDER BY Kimlik")).join(u' '),
              s("10.01.2027 01.12.2026"));
    EXPECT_EQ(list.removeAll(false), 2);
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
}
