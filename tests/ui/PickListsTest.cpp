/*
 * Tests PickLists, one object per Database that serves a table's values to many combo boxes.
 * PickLists::of returns that object; fresh and reload reread a list, model hands out the shared
 * model for one shape, and show binds a box to a model with its own leading rows, while the
 * returned view can add trailing rows. After a reread every bound box must show the new rows
 * around its own ones and keep its choice while it is still offered.
 */
#include "shell/PickLists.h"
#include "TestMain.h"
#include "data/AppPaths.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

// The shared pick lists: many boxes on one list, each with its own leading and trailing rows,
// all following a reread without losing their choice.
class PickListsTest : public QObject
{
    Q_OBJECT
private:
    // One temporary folder serves every slot; each init opens the same database file again, so
    // setKinds clears the table first.
    QTemporaryDir dir;
    std::unique_ptr<Database> dm;

    // Replaces all payment kinds with the comma-separated names, in that order; an empty string
    // leaves the table empty because empty parts are skipped.
    void setKinds(const QString &joined)
    {
        Sql::exec(dm->db(), QStringLiteral("DELETE FROM odeme_sekli"));
        for (const QString &k : joined.split(QLatin1Char(','), Qt::SkipEmptyParts))
            Sql::exec(dm->db(), QStringLiteral("INSERT INTO odeme_sekli (odeme_sekli) VALUES (?)"),
                      {k});
    }
    static QStringList items(const QComboBox &box)
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out << box.itemText(i);
        return out;
    }
    // The shape that keeps rows in stored order, duplicates included.
    static const inline PickLists::Shape AsStored{PickLists::Order::AsStored};

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        AppPaths::setDataDir(dir.path());
        dm = std::make_unique<Database>();
        QVERIFY(dm->open(dir.filePath(QStringLiteral("p.db"))));
    }
    void cleanup()
    {
        dm.reset();
        AppPaths::reset();
    }

    void rereadKeepsEveryBoxsChoiceAndOwnRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        setKinds(before);
        PickLists &lists = PickLists::of(*dm);
        // of must give the same object each time for the same database.
        QCOMPARE(&PickLists::of(*dm), &lists);
        QComboBox plain, withBlank;
        // plain follows the list through fresh, while withBlank gets a leading empty row from show
        // and a trailing "ESKİ" from its view.
        PickLists::show(&plain, lists.fresh(PickLists::List::PaymentKinds, AsStored));
        PickListView *view = PickLists::show(
            &withBlank, lists.model(PickLists::List::PaymentKinds, AsStored), {QString()});
        view->setExtra({QStringLiteral("ESKİ")});
        plain.setCurrentIndex(plain.findText(chosen));
        withBlank.setCurrentIndex(withBlank.findText(chosen));

        setKinds(after);
        // One reread of the list must update both boxes.
        lists.fresh(PickLists::List::PaymentKinds, AsStored);
        const QStringList rows = after.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QCOMPARE(items(plain), rows);
        QCOMPARE(items(withBlank), QStringList{QString()} + rows + QStringList{"ESKİ"});
        // When the chosen name is gone the box shows nothing ("emptied"); starting with no rows
        // and no choice, the first new row becomes current ("from empty").
        QCOMPARE(plain.currentText(), expected);
        // A box whose blank entry was chosen keeps it; the others keep their entry while it is
        // still offered (a window sets its choice again when it rereads).
        if (chosen.isEmpty() || !expected.isEmpty())
            QCOMPARE(withBlank.currentText(), chosen.isEmpty() ? QString() : expected);
    }
    void rereadKeepsEveryBoxsChoiceAndOwnRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // Each row: the list before, the list after, the name chosen before the reread, and what
        // plain must show after it.
        QTest::newRow("added before") << "Nakit,Kart"
                                      << "Çek,Nakit,Kart"
                                      << "Kart"
                                      << "Kart";
        QTest::newRow("removed before") << "Çek,Nakit,Kart"
                                        << "Nakit,Kart"
                                        << "Kart"
                                        << "Kart";
        QTest::newRow("moved") << "A,B,C"
                               << "C,A,B"
                               << "B"
                               << "B";
        QTest::newRow("reversed") << "A,B,C"
                                  << "C,B,A"
                                  << "A"
                                  << "A";
        QTest::newRow("emptied") << "A,B"
                                 << ""
                                 << "A"
                                 << "";
        QTest::newRow("from empty") << ""
                                    << "A,B"
                                    << ""
                                    << "A";
        // Duplicates are kept in stored order; "B" is chosen in "A,A,B" and must still be shown
        // after the reread.
        QTest::newRow("repeats") << "A,A,B"
                                 << "A,B,A,B"
                                 << "B"
                                 << "B";
    }

    void reloadRereadsEveryShapeOfTheTable()
    {
        setKinds(QStringLiteral("Nakit,Kart,Nakit"));
        PickLists &lists = PickLists::of(*dm);
        auto *stored = lists.model(PickLists::List::PaymentKinds, AsStored);
        // This shape sorts by name and drops duplicates: "Nakit,Kart,Nakit" gives Kart, Nakit.
        auto *distinct =
            lists.model(PickLists::List::PaymentKinds, {PickLists::Order::ByName, false, true});
        auto *groups = lists.model(PickLists::List::Groups, AsStored);
        QCOMPARE(distinct->stringList(), (QStringList{"Kart", "Nakit"}));
        setKinds(QStringLiteral("Veresiye,Kart"));
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('İş')"));
        // Reloading one list refreshes every shape handed out for it; the groups model is left as
        // it was, so the inserted 'İş' does not appear.
        lists.reload(PickLists::List::PaymentKinds);
        QCOMPARE(stored->stringList(), (QStringList{"Veresiye", "Kart"}));
        QCOMPARE(distinct->stringList(), (QStringList{"Kart", "Veresiye"}));
        QCOMPARE(groups->stringList(), QStringList{"Ev"}); // another table is not read
    }
};

ZOZIR_TEST_MAIN(PickListsTest)
#include "PickListsTest.moc"
