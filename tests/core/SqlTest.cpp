/*
 * Tests nesting of Transaction on one database. An inner commit is kept only when the outermost
 * Transaction commits, one destroyed without commit undoes only its own rows, and after the
 * outermost closes the next Transaction starts a fresh outermost level.
 */
#include "TestDb.h"
#include "data/DbError.h"

namespace zozir::test {

class SqlTest : public DbTest
{
protected:
    int groups() { return scalar(QStringLiteral("SELECT COUNT(*) FROM gruplar")).toInt(); }
    void addGroup(const QString &name)
    {
        exec(QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES (?)"), {name});
    }
};

TEST_F(SqlTest, InnerTransactionIsKeptOnlyWhenTheOuterCommits)
{
    const int before = groups();
    {
        // Left uncommitted, so leaving this block discards the inner group along with the outer
        // one.
        Transaction outer(db());
        {
            Transaction inner(db());
            addGroup(QStringLiteral("İç"));
            inner.commit();
        }
        addGroup(QStringLiteral("Dış"));
        // Not committed: the inner rows go with the outer ones.
    }
    EXPECT_EQ(groups(), before);
    {
        Transaction outer(db());
        {
            Transaction inner(db());
            addGroup(QStringLiteral("İç"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(groups(), before + 1);
}

TEST_F(SqlTest, InnerRollbackUndoesOnlyItsOwnRows)
{
    const int before = groups();
    {
        Transaction outer(db());
        addGroup(QStringLiteral("Dış"));
        // The insert into a missing table throws DbError, so inner is destroyed uncommitted while
        // unwinding and undoes only its own group; outer carries on.
        try {
            Transaction inner(db());
            addGroup(QStringLiteral("İç"));
            Sql::exec(db(), QStringLiteral("INSERT INTO yok_boyle_tablo VALUES (1)"));
            inner.commit();
        } catch (const DbError &) {
        }
        {
            // A second level under the first, both committed.
            Transaction inner(db());
            // Two levels below outer, each committed innermost first.
            Transaction deeper(db());
            addGroup(QStringLiteral("Derin"));
            deeper.commit();
            inner.commit();
        }
        outer.commit();
    }
    // The outer group and the deepest one are kept; the group from the failed level is not.
    EXPECT_EQ(groups(), before + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gruplar WHERE grup_adi = 'İç'")).toInt(),
              0);
    // Closed again: the next transaction is an outermost one that commits by itself.
    {
        Transaction again(db());
        addGroup(QStringLiteral("Sonra"));
        again.commit();
    }
    EXPECT_EQ(groups(), before + 3);
}

} // namespace zozir::test
