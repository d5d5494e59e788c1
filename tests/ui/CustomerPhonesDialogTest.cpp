/*
 * Drives CustomerPhonesDialog, which shows ten numbered phone boxes for the current subscriber,
 * through real key presses and checks where the typed text ends up. Each test gets a freshly
 * opened world from init and picks a subscriber through currentSubscriber() before building the
 * dialog, so the boxes are filled from that selection. Whether the boxes take text depends on the
 * subscriber's edit state. Answers to the duplicate-number question are queued in messages.answers
 * before the key that raises it, and every message shown is recorded in messages.shown.
 */
#include "callerid/CustomerPhonesDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace zozir;
using test::showActive;

class CustomerPhonesDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // QtTest runs init before every test function, so each one starts from a reopened world
        // with the same callers added; a failed open stops the test here.
        QVERIFY(world.open());
        test::addCallers(*dm);
    }
    void cleanup() { world.close(); }

    // While the record window browses the boxes only show; while it edits, typing goes into
    // its draft and nowhere else.
    void phonesReachTheDraftOnlyWhileEditing()
    {
        dm->currentSubscriber().select(27);
        CustomerPhonesDialog w(*dm);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Müşteri Telefonları"));
        // Boxes 1 and 2 come from subscriber 27's stored record; the second number is the one the
        // duplicate test later types into box 10.
        QCOMPARE(phone(w, 1)->text(), QStringLiteral("02164443322"));
        QCOMPARE(phone(w, 2)->text(), QStringLiteral("05321112233"));
        // Each of the ten boxes has a QLabel buddy whose caption is just its number.
        for (int n = 1; n <= 10; ++n) {
            auto *caption = qobject_cast<QLabel *>(labelFor(w, phone(w, n)));
            QVERIFY(caption);
            QCOMPARE(caption->text(), QString::number(n));
        }

        // Not editing yet: the keys are dropped, so neither the box nor the draft changes.
        phone(w, 4)->setFocus();
        QTest::keyClicks(phone(w, 4), QStringLiteral("4445566"));
        QVERIFY(phone(w, 4)->text().isEmpty());
        QVERIFY(dm->currentSubscriber().value(QStringLiteral("telefon4")).toString().isEmpty());

        dm->currentSubscriber().beginEdit();
        phone(w, 4)->setFocus();
        // Non-digits are filtered as they are typed, so "44x4-55" keeps 4, 4, 4, 5, 5 and becomes
        // "44455".
        QTest::keyClicks(phone(w, 4), QStringLiteral("44x4-55"));
        QCOMPARE(phone(w, 4)->text(), QStringLiteral("44455"));
        // Return commits the box to the draft and moves focus to the next box, here from 4 to 5.
        QTest::keyClick(phone(w, 4), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone(w, 5));
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("telefon4")).toString(),
                 QStringLiteral("44455"));
        // The draft is not written to the abone table while the edit is open, so the stored column
        // stays empty.
        QVERIFY(Sql::scalar(dm->db(), QStringLiteral("SELECT telefon4 FROM abone WHERE "
                                                     "abone_no = 27"))
                    .toString()
                    .isEmpty());
        QVERIFY(messages.shown.isEmpty());

        // Cancelling refreshes the boxes from the record and makes them read-only again.
        dm->currentSubscriber().cancel();
        QVERIFY(phone(w, 4)->text().isEmpty());
        QVERIFY(phone(w, 4)->isReadOnly());
    }

    // Leaving box "3" with another active subscriber's number asks; No keeps the cursor
    // there, Yes moves on, and from "10" Yes leaves the boxes.
    void duplicatePhoneQuestion()
    {
        dm->currentSubscriber().select(40);
        dm->currentSubscriber().beginEdit();
        CustomerPhonesDialog w(*dm);
        showActive(&w);
        // The expected text names subscriber 12, the active holder of the number typed next; the
        // title and text are joined by "|" and lines are split by "\r".
        const QString question =
            QStringLiteral("Uyarı|Bu telefon numarası daha önce 12 no`lu,\rAYŞE YILMAZ adına "
                           "kaydedilmiş.\r\rTekrar kaydetmek istiyor musunuz?");

        phone(w, 3)->setFocus();
        QTest::keyClicks(phone(w, 3), QStringLiteral("02165551234"));
        // One No is queued: Tab asks once and focus stays in box 3.
        messages.answers = {false};
        QTest::keyClick(phone(w, 3), Qt::Key_Tab);
        QCOMPARE(messages.shown, QStringList{question});
        QCOMPARE(QApplication::focusWidget(), phone(w, 3));

        messages.answers = {true};
        // Same number with Yes queued: the question is shown a second time and focus goes on to
        // box 4.
        QTest::keyClick(phone(w, 3), Qt::Key_Return);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), phone(w, 4));

        // A number only an inactive subscriber has: no question.
        messages.shown.clear();
        QTest::keyClicks(phone(w, 4), QStringLiteral("02169998877"));
        QTest::keyClick(phone(w, 4), Qt::Key_Tab);
        QVERIFY(messages.shown.isEmpty());

        // Box 10 is the last one, so a Yes there moves focus to the dialog itself; the number is
        // subscriber 27's second phone.
        phone(w, 10)->setFocus();
        QTest::keyClicks(phone(w, 10), QStringLiteral("05321112233"));
        messages.answers = {true};
        QTest::keyClick(phone(w, 10), Qt::Key_Return);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Uyarı|Bu telefon numarası daha önce 27 no`lu,\r"
                                            "MEHMET ÖZTÜRK adına kaydedilmiş.\r\rTekrar "
                                            "kaydetmek istiyor musunuz?")});
        QCOMPARE(QApplication::focusWidget(), &w);
        // The number accepted with Yes stays in the draft's telefon3.
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("telefon3")).toString(),
                 QStringLiteral("02165551234"));
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");

        dm->currentSubscriber().select(27);
        dm->currentSubscriber().beginEdit();
        // Changes telefon3 in the draft before the dialog is built, so the picture shows an edited
        // box.
        dm->currentSubscriber().setValue(QStringLiteral("telefon3"), QStringLiteral("02164443323"));
        CustomerPhonesDialog phones(*dm);
        showActive(&phones);
        QVERIFY(phones.grab().save(folder + QStringLiteral("/telefonlar.png")));
        dm->currentSubscriber().cancel();
    }

private:
    static QLineEdit *phone(QWidget &w, int n)
    {
        // Boxes are found by the object name CustomerPhonesDialog::column(n) gives for box n.
        auto *e = w.findChild<QLineEdit *>(CustomerPhonesDialog::column(n));
        Q_ASSERT(e);
        return e;
    }
    static QWidget *labelFor(QWidget &w, QWidget *buddy)
    {
        // Returns the first label whose buddy is the given widget, or null when there is none.
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy() == buddy)
                return l;
        return nullptr;
    }

    test::BlankWorld world;
    // A reference to world's pointer, not a copy, so it follows the Database each world.open()
    // creates; world must be declared first.
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(CustomerPhonesDialogTest)
#include "CustomerPhonesDialogTest.moc"
