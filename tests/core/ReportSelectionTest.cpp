/*
 * Checks that ReportSelection::fill replaces the whole rapor_suz selection with the given keys in
 * their given order, marking each through an optional predicate, and that a fill failing part way
 * keeps the previous selection.
 */
#include "data/ReportSelection.h"
#include "WindowServicesFixture.h"
#include "data/DbError.h"

using namespace zozir;
using namespace zozir::test;

TEST_F(WindowServicesTest, ReportSelectionReplacesTheLastInOrderWithOrWithoutMarks)
{
    exec(s("INSERT INTO rapor_suz (abone_no, aktif_mi) VALUES (99, '1')"));
    ReportSelection::fill(db(), {3, 1, 2});
    // Row 99 is gone and the keys keep the order given; without a predicate the mark after each
    // colon stays empty.
    EXPECT_EQ(selection(), texts({"3:", "1:", "2:"}));
    ReportSelection::fill(db(), {5, 6}, [](qint64 no) { return no == 6; });
    EXPECT_EQ(selection(), texts({"5:0", "6:1"}));
    ReportSelection::fill(db(), {});
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(WindowServicesTest, ReportSelectionFailingHalfWayLeavesTheLastOne)
{
    ReportSelection::fill(db(), {4});
    // A trigger refuses the second key: the first must not stay behind, the old one must.
    exec(s("CREATE TRIGGER refuse BEFORE INSERT ON rapor_suz WHEN NEW.abone_no = 8 "
           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(ReportSelection::fill(db(), {7, 8}), DbError);
    EXPECT_EQ(selection(), texts({"4:"}));
}
