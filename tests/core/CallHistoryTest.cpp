#include "callerid/CallHistory.h"
#include "TestDb.h"
#include "data/DbError.h"
#include "data/SortToggle.h"

namespace zozir::test {

namespace {

class CallHistoryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // tel identifies a row in the expectations.
        addCall("14.12.2026", "09:00", 12, "AYŞE YILMAZ", "02125551234");
        addCall("15.12.2026", "10:00", 12, "AYŞE YILMAZ", "05321112233");
        addCall("13.12.2026", "18:45", 7, "AYŞE KAYA", "02125559999");
        addCall("15.12.2026", "08:15", 0, "O'NEIL 100% SU", "0212_555");
        addCall("15.12.2026", "11:30", 0, "O'NEIL 1000 SU", "02124555");
        addCall("02.01.2027", "12:00", 12, "AYŞE YILMAZ", "02125551235");
    }
    void addCall(const char *zaman, const char *saat, int aboneNo, const char *adi, const char *tel)
    {
        exec(QStringLiteral("INSERT INTO arayanlar (zaman, saat, abone_no, adi, tel) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(zaman), QString::fromUtf8(saat), QString::number(aboneNo),
              QString::fromUtf8(adi), QString::fromUtf8(tel)});
    }
    QStringList column(const char *name)
    {
        QStringList out;
        for (int r = 0; r < history.model().rowCount(); ++r)
            out << history.model().value(r, QLatin1String(name)).toString();
        return out;
    }
    CallHistory history{dm};
};

} // namespace

// The date column is text: its order is the text's, not the calendar's.
TEST_F(CallHistoryTest, SubscriberCallsByDateTextDescending)
{
    history.loadSubscriber(12);
    EXPECT_EQ(column("zaman"), (QStringList{"15.12.2026", "14.12.2026", "02.01.2027"}));
    EXPECT_EQ(column("abone_no"), QStringList(3, QStringLiteral("12")));
    EXPECT_EQ(history.model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("A. No"));
}

TEST_F(CallHistoryTest, DayListsItsCallsLatestFirstAndAnEmptyDayNothing)
{
    history.loadDay(QDate(2026, 12, 15));
    EXPECT_EQ(column("saat"), (QStringList{"11:30", "10:00", "08:15"}));
    history.loadDay(QDate(2026, 12, 16));
    EXPECT_EQ(history.model().rowCount(), 0);
    EXPECT_EQ(history.model().columnCount(), CallHistory::columns().size());
}

// One history object runs every case in turn: a condition of an earlier search never
// lingers, and whichever box is the first filled one opens the conditions.
TEST_F(CallHistoryTest, SearchJoinsFilledBoxesWithAnd)
{
    struct Case
    {
        const char *aboneNo, *adi, *tel;
        QStringList tels; // oldest date text first
    };
    const QList<Case> cases = {
        {"12", "", "0212", {"02125551235", "02125551234"}},
        {"12", "", "", {"02125551235", "02125551234", "05321112233"}},
        {"", "", "02125559", {"02125559999"}},
        {"", "AYŞE K", "", {"02125559999"}},
        {"007", "", "", {"02125559999"}},
        {"7", "AYŞE", "0532", {}},
        {"", "O'NEIL", "", {"0212_555", "02124555"}},
        {"", "O'NEIL 100%", "", {"0212_555"}},
        {"", "", "0212_", {"0212_555"}},
        {"99", "", "", {}},
        {"",
         "",
         "",
         {"02125551235", "02125559999", "02125551234", "0212_555", "05321112233", "02124555"}},
    };
    for (const Case &c : cases) {
        history.search(
            {QString::fromUtf8(c.aboneNo), QString::fromUtf8(c.adi), QString::fromUtf8(c.tel)});
        EXPECT_EQ(column("tel"), c.tels) << c.aboneNo << " / " << c.adi << " / " << c.tel;
    }
}

// Successive clicks alternate descending and ascending on one toggle, whatever the column,
// and keep the current selection of rows.
TEST_F(CallHistoryTest, ClickedColumnReSortsTheCurrentRows)
{
    EXPECT_EQ(history.sortBy(0), std::nullopt); // nothing listed yet
    history.search({QStringLiteral("12"), {}, {}});
    SortToggle::reset(); // one toggle for the whole program: start from a known side
    EXPECT_EQ(history.sortBy(1), Qt::DescendingOrder);
    EXPECT_EQ(column("saat"), (QStringList{"12:00", "10:00", "09:00"}));
    EXPECT_EQ(history.sortBy(1), Qt::AscendingOrder);
    EXPECT_EQ(column("saat"), (QStringList{"09:00", "10:00", "12:00"}));
    EXPECT_EQ(history.sortBy(4), Qt::DescendingOrder);
    EXPECT_EQ(column("tel"), (QStringList{"05321112233", "02125551235", "02125551234"}));
    EXPECT_EQ(history.sortBy(5), std::nullopt);
    EXPECT_EQ(history.sortBy(-1), std::nullopt);
    EXPECT_EQ(column("tel"), (QStringList{"05321112233", "02125551235", "02125551234"}));
}

TEST_F(CallHistoryTest, FailedQueryLeavesTheListEmpty)
{
    history.loadDay(QDate(2026, 12, 15));
    ASSERT_EQ(history.model().rowCount(), 3);
    exec(QStringLiteral("DROP TABLE arayanlar"));
    EXPECT_THROW(history.search({}), DbError);
    EXPECT_EQ(history.model().rowCount(), 0);
}

} // namespace zozir::test
