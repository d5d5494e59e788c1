/*
 * Tests SpecialTermsDialog, which edits subscriber 5's rows in urun_iskonto in a three-column
 * grid. The tests add rows from a product box, type prices and discounts through the cell editors,
 * then close, save and delete. After each step the grid is compared with what the database holds.
 * Subscriber 6 has a row of its own to show that nothing reaches other subscribers. The helpers
 * open a cell's real editor and type into it; a separate query reads back subscriber 5's stored
 * column in insertion order.
 */
#include "subscribers/SpecialTermsDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

using namespace zozir;
using test::child;
using test::screenshot;

class SpecialTermsDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // Settings are cleared before and after each test so that whatever the dialog saves cannot
        // carry into the next one.
        QSettings().clear();
        QVERIFY(world.open());
    }
    void cleanup()
    {
        world.close();
        QSettings().clear();
    }

    void specialTermsAddedTypedDeletedSavedAndDropped()
    {
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp'), "
                                           "('Damacana 19 L'), ('2 Kg Tüp')"));
        test::addSubscriberAt(*dm, 5);
        test::addSubscriberAt(*dm, 6);
        // Subscriber 6's row must survive everything done to subscriber 5; the last check counts
        // it.
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat) "
                                 "VALUES (6, '12 Kg Tüp', 99)"));
        // The dialog works on the current subscriber, so 5 is selected before it is built.
        dm->currentSubscriber().select(5);
        SpecialTermsDialog window(*dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Özelleştir"));
        QTableWidget *grid = child<QTableWidget>(window, "grid");
        auto *product = child<QComboBox>(window, "product");
        auto *addButton = child<QPushButton>(window, "add");
        auto *deleteButton = child<QPushButton>(window, "delete");
        auto *saveButton = child<QPushButton>(window, "save");
        auto *closeButton = child<QPushButton>(window, "close");
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(headers(grid), (QStringList{"Ürün Adı", "Fiyat", "İskonto"}));
        QCOMPARE(product->count(), 3);

        // Nothing chosen: a row without a product; then a chosen one.
        QCOMPARE(product->currentIndex(), -1);
        // With no product chosen, Add still makes a row, and that row is stored at once with an
        // empty product name.
        QTest::mouseClick(addButton, Qt::LeftButton);
        product->setCurrentIndex(1);
        QTest::mouseClick(addButton, Qt::LeftButton);
        QCOMPARE(column(grid, 0), (QStringList{"", "Damacana 19 L"}));
        QCOMPARE(stored(QStringLiteral("urun_adi")), (QStringList{"", "Damacana 19 L"}));

        // A price typed with the comma is stored when the cursor leaves the row.
        type(grid, 1, SpecialTermsDialog::PriceColumn, QStringLiteral("1.045,5"));
        // "1.045,5" is read with a dot for thousands and a comma for decimals, and shown back with
        // two decimals as "1.045,50".
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("1.045,50"));
        // Ending the edit with Enter changes only the grid; the price is not yet in the database.
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", ""}));
        grid->setCurrentCell(0, 0);
        // Leaving the row writes the price as a plain number, 1045.5.
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", "1045.5"}));

        // A price that is no amount is refused and the cell keeps what it had.
        type(grid, 1, SpecialTermsDialog::PriceColumn, QStringLiteral("on iki"));
        // A text that is no amount raises one warning, recorded as "title|text".
        QCOMPARE(messages.shown, QStringList{QStringLiteral(
                                     "Uyarı|Fiyat olarak bir tutar yazınız (örneğin 12,50).")});
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("1.045,50"));
        grid->setCurrentCell(0, 0);
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", "1045.5"}));
        messages.shown.clear();

        // "Kapat" drops the row being typed.
        type(grid, 1, SpecialTermsDialog::DiscountColumn, QStringLiteral("%10"));
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Closing stores nothing of the row being typed.
        QCOMPARE(stored(QStringLiteral("fiyat")), (QStringList{"", ""}));

        // "Kaydet" stores it, even with the editor still open, and closes.
        window.show();
        // Shown again, the grid has no discount, since the closed edit was not kept.
        QCOMPARE(column(grid, 2), (QStringList{"", ""}));
        // The editor is left open on purpose: Save must take its text as well.
        QVERIFY(typeInto(grid, 1, SpecialTermsDialog::DiscountColumn, QStringLiteral("%10")));
        screenshot(window, QStringLiteral("ozellestir"));
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(stored(QStringLiteral("fiyat")), (QStringList{"", "%10"}));

        // "Sil": No deletes nothing; Yes deletes the current row only.
        window.show();
        // Row 0 is the one without a product, so it alone should go.
        grid->setCurrentCell(0, 0);
        messages.answers = {false};
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Dikkat|Ürünü silmek  istediğinize  emin misiniz ?")});
        QCOMPARE(grid->rowCount(), 2);
        messages.answers = {true};
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        // Only the Damacana row is left, in the grid and in storage, and subscriber 6's row is
        // untouched.
        QCOMPARE(column(grid, 0), QStringList{"Damacana 19 L"});
        QCOMPARE(stored(QStringLiteral("urun_adi")), QStringList{"Damacana 19 L"});
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT COUNT(*) FROM urun_iskonto WHERE abone_no = 6"))
                     .toInt(),
                 1);
    }

private:
    // Types into a cell through its editor and ends the edit with Enter, as the dealer would.
    // Opens the cell's editor and types into it, as the dealer would.
    static QWidget *typeInto(QTableWidget *grid, int row, int column, const QString &text)
    {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        QLineEdit *editor = nullptr;
        // A cell's editor is looked for among the viewport's line edits, and the last visible one
        // wins because closed editors remain as children.
        for (QLineEdit *open : grid->viewport()->findChildren<QLineEdit *>()) // closed ones linger
            if (open->isVisible())
                editor = open;
        // No visible editor means the cell could not be edited; the null return lets callers fail
        // on it.
        if (!editor)
            return nullptr;
        // Selecting first makes the typed text replace the cell's content rather than join it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }
    // ... and ends the edit with Enter.
    static void type(QTableWidget *grid, int row, int column, const QString &text)
    {
        QWidget *editor = typeInto(grid, row, column, text);
        // A failing QVERIFY here returns from this helper only. The test records the failure, but
        // its next lines still run.
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over queued
    }
    static QStringList headers(QTableWidget *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->horizontalHeaderItem(c)->text();
        return out;
    }
    static QStringList column(QTableWidget *grid, int c)
    {
        QStringList out;
        // Assumes every cell of the column has an item.
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    // A column of subscriber 5's rows as stored, NULL as empty.
    QStringList stored(const QString &name)
    {
        // ORDER BY rowid keeps insertion order, so the list matches the grid's rows. NULL values
        // turn into empty strings.
        QSqlQuery q = Sql::exec(
            dm->db(),
            QStringLiteral("SELECT %1 FROM urun_iskonto WHERE abone_no = 5 ORDER BY rowid")
                .arg(name));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    // Like dm, a reference into world that relies on being declared after it.
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(SpecialTermsDialogTest)
#include "SpecialTermsDialogTest.moc"
