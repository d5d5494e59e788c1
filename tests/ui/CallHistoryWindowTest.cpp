/*
 * Drives the call history window against a fresh database in each test. init opens a blank world
 * and adds callers. Each test then seeds the arayanlar table through addCalls, builds a
 * CallHistoryWindow on the shared Database, and reads the table named "liste" through list and
 * listColumn. The tests cover the day picker's filter, header sorting, the search boxes and their
 * input rules, the clear button, the warning on a broken table, and the static helper that sizes
 * order labels from the "font" setting. Messages the window raises go to the world's fake message
 * sink, so tests check its shown list instead of real dialogs.
 */
#include "callerid/CallHistoryWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/SortToggle.h"
#include "data/Sql.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;
using test::showActive;

class CallHistoryWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The world must be open before addCallers runs, because dm only points at a database
        // while the world holds one. A failed open stops the test here.
        QVERIFY(world.open());
        test::addCallers(*dm);
    }
    // Closing after every test means each slot starts from an empty database, so rows seeded by
    // one test never reach the next.
    void cleanup() { world.close(); }

    // The opener's list stays when the window shows; the picker shows today and lists the day
    // it is set to.
    void callHistoryListsSubscriberThenDay()
    {
        // Seeds two calls on the 14th and three on the 15th. Subscriber 12 has one call on each
        // day.
        addCalls();
        CallHistoryWindow w(*dm);
        // The subscriber is loaded before the window shows. The check on column 2 below proves
        // that showing does not replace this list with the day's list.
        w.loadSubscriber(12);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Müşteri Telefon Aramalarını Sorgula"));
        auto *date = w.findChild<QDateEdit *>(QStringLiteral("tarih"));
        // The test expects the picker to start on the 15th, the day of the latest seeded calls.
        QCOMPARE(date->date(), QDate(2026, 12, 15));
        // Column 2 is "A. No". Both rows are subscriber 12's calls, one from each day.
        QCOMPARE(listColumn(w, 2), (QStringList{"12", "12"}));
        QStringList titles;
        for (int c = 0; c < list(w)->model()->columnCount(); ++c)
            titles << list(w)->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Tarih", "Saat", "A. No", "Adı Soyadı", "Telefon"}));

        date->setDate(QDate(2026, 12, 14));
        // On the 14th the later call lists first: 17:20, then 09:00.
        QCOMPARE(listColumn(w, 1), (QStringList{"17:20", "09:00"}));
        date->setDate(QDate(2026, 12, 13));
        // No call was seeded on the 13th, so the filter leaves the model empty.
        QCOMPARE(list(w)->model()->rowCount(), 0);

        // Clicking a title: latest first, then earliest first.
        date->setDate(QDate(2026, 12, 14));
        QHeaderView *header = list(w)->horizontalHeader();
        // Aims five pixels into the "Saat" section at half the header's height, so the click lands
        // on that title whatever the column's width.
        const QPoint onSaat(header->sectionViewportPosition(1) + 5, header->height() / 2);
        // SortToggle keeps its state between clicks. Resetting it first makes the direction of the
        // first click known: latest first.
        SortToggle::reset();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onSaat);
        QCOMPARE(listColumn(w, 1), (QStringList{"17:20", "09:00"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onSaat);
        QCOMPARE(listColumn(w, 1), (QStringList{"09:00", "17:20"}));
        // No message was raised anywhere in the sequence.
        QVERIFY(messages.shown.isEmpty());
    }

    void callHistorySearchBoxes()
    {
        addCalls();
        CallHistoryWindow w(*dm);
        showActive(&w);
        QLineEdit *aNo = edit(w, "aNo");
        QLineEdit *tel = edit(w, "telefonu");
        aNo->setFocus();
        // The A. No box refuses letters and the quote, so typing "1a2'" leaves "12".
        QTest::keyClicks(aNo, QStringLiteral("1a2'"));
        QCOMPARE(aNo->text(), QStringLiteral("12"));
        QTest::keyClicks(tel, QStringLiteral("0532"));
        // Return runs the search. Of subscriber 12's two calls, only 05321112233 has "0532" in its
        // phone.
        QTest::keyClick(tel, Qt::Key_Return);
        QCOMPARE(listColumn(w, 4), QStringList{"05321112233"});

        // "Temizle" empties the boxes and leaves the list alone.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("temizle")), Qt::LeftButton);
        QVERIFY(aNo->text().isEmpty() && tel->text().isEmpty());
        // The clear button empties the boxes but keeps the earlier result listed.
        QCOMPARE(listColumn(w, 4), QStringList{"05321112233"});

        QLineEdit *adi = edit(w, "adi");
        // Only "O'NEIL %20 SU" contains the text "O'NEIL %"; "O'NEIL 20 SU" has no percent sign.
        // One row back shows the percent matches only itself and the quote does not break the
        // search.
        QTest::keyClicks(adi, QStringLiteral("O'NEIL %"));
        // The keypad Enter key runs the same search as Return.
        QTest::keyClick(adi, Qt::Key_Enter);
        QCOMPARE(listColumn(w, 3), QStringList{"O'NEIL %20 SU"});

        // A broken database: the standard warning and an empty list.
        Sql::exec(dm->db(), QStringLiteral("DROP TABLE arayanlar"));
        QTest::keyClick(adi, Qt::Key_Return);
        QCOMPARE(messages.shown.size(), 1);
        // The fake sink records each message as its title, a bar, then the text; only the title is
        // checked here.
        QVERIFY(messages.shown[0].startsWith(QStringLiteral("Dikkat|")));
        QCOMPARE(list(w)->model()->rowCount(), 0);
    }

    // The size the dealer chose for order texts; the card and the desk give it to their labels
    // through the call history window's helper.
    void orderFontSize_data()
    {
        // A stored number becomes the point size; an empty or non-numeric setting gives 10 points.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("points");
        QTest::newRow("set") << QStringLiteral("14") << 14;
        QTest::newRow("empty") << QString() << 10;
        QTest::newRow("not a number") << QStringLiteral("on") << 10;
    }
    void orderFontSize()
    {
        QFETCH(QString, stored);
        QFETCH(int, points);
        // The setting is written just before the helper runs. Both labels must come out with the
        // same size.
        dm->setSetting(QStringLiteral("font"), stored);
        QLabel address, balance;
        CallHistoryWindow::applyOrderFontSize(*dm, {&address, &balance});
        QCOMPARE(address.font().pointSize(), points);
        QCOMPARE(balance.font().pointSize(), points);
    }

    void screenshots()
    {
        // Pictures are written only when ZOZIR_SCREENSHOTS names a folder, so ordinary runs write
        // no files.
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        addCalls();

        CallHistoryWindow calls(*dm);
        calls.loadSubscriber(12);
        showActive(&calls);
        // The text goes straight into the box without Return, so the picture shows the number
        // typed over subscriber 12's list.
        edit(calls, "aNo")->setText(QStringLiteral("12"));
        QVERIFY(calls.grab().save(folder + QStringLiteral("/aramalar.png")));
        // The second picture shows the day list for the 14th.
        calls.findChild<QDateEdit *>(QStringLiteral("tarih"))->setDate(QDate(2026, 12, 14));
        QVERIFY(calls.grab().save(folder + QStringLiteral("/aramalar_gun.png")));
    }

private:
    // Values are bound as parameters, so quotes and percent signs are stored as they stand. The
    // two O'NEIL rows differ only by the percent sign, which lets a search tell a literal match
    // from a wildcard one. Every row gets kayit 'E' and kacinci '1'.
    void addCalls()
    {
        const char *calls[][5] = {
            {"14.12.2026", "09:00", "12", "AYŞE YILMAZ", "02125551234"},
            {"14.12.2026", "17:20", "27", "MEHMET ÖZTÜRK", "02164443322"},
            {"15.12.2026", "10:05", "12", "AYŞE YILMAZ", "05321112233"},
            {"15.12.2026", "10:40", "0", "O'NEIL %20 SU", "02163334455"},
            {"15.12.2026", "10:52", "0", "O'NEIL 20 SU", "02163334456"},
        };
        for (const auto &c : calls)
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO arayanlar (zaman, saat, abone_no, adi, tel, "
                                     "kayit, kacinci) VALUES (?, ?, ?, ?, ?, 'E', '1')"),
                      {QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]),
                       QString::fromUtf8(c[3]), QString::fromUtf8(c[4])});
    }
    // Finds the call table by its object name. A null result fails the caller at its first use.
    static QTableView *list(QWidget &w)
    {
        return w.findChild<QTableView *>(QStringLiteral("liste"));
    }
    // Returns one column's display text, top to bottom, in the order the model holds after
    // filtering and sorting.
    static QStringList listColumn(QWidget &w, int column)
    {
        QStringList out;
        const auto *m = list(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    static QLineEdit *edit(QWidget &w, const char *name) { return child<QLineEdit>(w, name); }

    // The world owns the database and the message sink. dm and messages are references into it and
    // follow whatever it holds after each open.
    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(CallHistoryWindowTest)
#include "CallHistoryWindowTest.moc"
