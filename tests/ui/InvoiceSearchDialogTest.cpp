/*
 * Checks InvoiceSearchDialog against three stored invoices. It covers filtering by text boxes and
 * an inclusive date range, the status-bar sums, cancelling, copying, deleting, the subscriber list
 * and the reopen signal. init opens a blank database and adds two users: ali, who has the fatura
 * right, and veli, who does not. It then logs ali in through Session and stores the invoices with
 * store(). Tests read the grid through numbers() and the sum labels through sums(). Before each
 * click they load world.messages with answers and inputs to reply to the dialog's questions.
 */
#include "invoices/InvoiceSearchDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "invoices/Invoices.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace zozir;
using test::child;

class InvoiceSearchDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        test::addUser(*world.dm, QStringLiteral("ali"), QStringLiteral("x"),
                      {QStringLiteral("fatura")});
        test::addUser(*world.dm, QStringLiteral("veli"), QStringLiteral("x"));
        session = std::make_unique<Session>(*world.dm);
        session->assume(QStringLiteral("ali"));
        // Newest first: C-3 (15.12), B-2 (10.12, subscriber 5), A-1 (01.12).
        store("A-1", "ABC LTD", QDate(2026, 12, 1), 7, "100");
        // Each invoice has one line at its price with 18 percent VAT: 100, 50 and 10 lira, so the
        // three together sum to 160 net, 28.8 VAT and 188.8 in all.
        store("B-2", "ABCD AŞ", QDate(2026, 12, 10), 5, "50");
        store("C-3", "XYZ", QDate(2026, 12, 15), 7, "10");
    }
    void cleanup()
    {
        session.reset();
        world.close();
    }

    // Typing narrows the list (newest first); the status bar sums the invoices not cancelled;
    // cancelling draws the row white on maroon and takes it out of the sums, un-cancelling
    // puts it back; the date range is inclusive.
    void searchesSumsAndCancels()
    {
        InvoiceSearchDialog dialog(*world.dm, *session);
        dialog.listAll();
        test::showActive(&dialog);
        QCOMPARE(numbers(dialog), (QStringList{"C-3", "B-2", "A-1"}));
        QCOMPARE(sums(dialog), QStringLiteral("160 TL|0 TL|28,8 TL|188,8 TL"));

        // The text abc matches ABC LTD and ABCD AŞ regardless of case, but not XYZ; the sums drop
        // to 150, 27 and 177.
        QTest::keyClicks(child<QLineEdit>(dialog, "firma"), QStringLiteral("abc"));
        QCOMPARE(numbers(dialog), (QStringList{"B-2", "A-1"}));
        QCOMPARE(sums(dialog), QStringLiteral("150 TL|0 TL|27 TL|177 TL"));

        auto *grid = child<QTableWidget>(dialog, "grid");
        grid->selectRow(0);
        // The queued yes answers the question. Row 0 is B-2, so cancelling it leaves only A-1's
        // 100, 18 and 118 in the sums, while B-2 stays listed.
        world.messages.answers = {true};
        test::click(dialog, "cancel");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Uyarı|Fatura iptal edilecektir. Emin misiniz ?"));
        QCOMPARE(numbers(dialog), (QStringList{"B-2", "A-1"}));
        QCOMPARE(grid->item(0, 2)->background().color(), QColor(128, 0, 0));
        QCOMPARE(grid->item(0, 2)->foreground().color(), QColor(Qt::white));
        QCOMPARE(sums(dialog), QStringLiteral("100 TL|0 TL|18 TL|118 TL"));

        world.messages.answers = {true};
        // With the same row still selected, the button undoes the cancel, asks a different
        // question, and brings back the 150 sums and the plain background.
        test::click(dialog, "cancel");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Uyarı|Fatura iptal geri alınacaktır. Emin misiniz ?"));
        QCOMPARE(sums(dialog), QStringLiteral("150 TL|0 TL|27 TL|177 TL"));
        QVERIFY(grid->item(0, 2)->background().style() == Qt::NoBrush);

        // Clearing empties the boxes; ticking range enables the pickers and filters at once.
        test::click(dialog, "clear");
        QVERIFY(child<QLineEdit>(dialog, "firma")->text().isEmpty());
        child<QCheckBox>(dialog, "range")->setChecked(true);
        QVERIFY(child<QDateEdit>(dialog, "from")->isEnabled());
        QCOMPARE(numbers(dialog), (QStringList{"C-3"})); // both pickers today
        // The range from 1.12 to 10.12 takes in A-1 and B-2, which fall on the end days
        // themselves, so both ends are inclusive; the number box then narrows the list within the
        // range.
        child<QDateEdit>(dialog, "from")->setDate(QDate(2026, 12, 1));
        child<QDateEdit>(dialog, "to")->setDate(QDate(2026, 12, 10));
        QCOMPARE(numbers(dialog), (QStringList{"B-2", "A-1"}));
        QTest::keyClicks(child<QLineEdit>(dialog, "faturaNo"), QStringLiteral("A-1"));
        QCOMPARE(numbers(dialog), (QStringList{"A-1"}));
        test::screenshot(dialog, QStringLiteral("fatura_arama"));
    }

    // Copy asks for the new number and refuses a taken one; delete asks first and takes the
    // lines too.
    void copiesAndDeletes()
    {
        InvoiceSearchDialog dialog(*world.dm, *session);
        dialog.listAll();
        test::showActive(&dialog);
        auto *grid = child<QTableWidget>(dialog, "grid");
        // Row 2 is A-1, the oldest. The first copy is given B-2, which is already used, so the
        // prompt and the taken-number warning are shown and nothing is added.
        grid->selectRow(2);
        world.messages.inputs = {QStringLiteral("B-2")};
        test::click(dialog, "copy");
        QCOMPARE(world.messages.shown,
                 (QStringList{"Açıklama|Yeni Fatura Noyu Giriniz.",
                              "Uyarı|" + Invoices::takenMessage(QStringLiteral("B-2"))}));
        QCOMPARE(numbers(dialog).size(), 3);

        world.messages.inputs = {QStringLiteral("D-4")};
        // D-4 is free, so the copy is stored with A-1's single line and listed first.
        test::click(dialog, "copy");
        QCOMPARE(numbers(dialog), (QStringList{"D-4", "C-3", "B-2", "A-1"}));
        QCOMPARE(lineCount("D-4"), 1);

        world.messages.shown.clear();
        grid->selectRow(0);
        // A no to the delete question keeps all four invoices; a yes then removes D-4 and its
        // line, while A-1, which it was copied from, keeps its own line.
        world.messages.answers = {false};
        test::click(dialog, "remove");
        QCOMPARE(world.messages.shown, (QStringList{"Dikkat|Fatura Silinecektir. Emin misiniz ?"}));
        QCOMPARE(numbers(dialog).size(), 4);
        grid->selectRow(0);
        world.messages.answers = {true};
        test::click(dialog, "remove");
        QCOMPARE(numbers(dialog), (QStringList{"C-3", "B-2", "A-1"}));
        QCOMPARE(lineCount("D-4"), 0);
        QCOMPARE(lineCount("A-1"), 1);
    }

    // Copy, delete, cancel and reopening (stored again on closing) change invoices: a user
    // without the right to issue them can search and see the sums, not change.
    void changesNeedTheInvoiceRight()
    {
        // veli lacks the fatura right. The buttons are disabled, and even direct calls to
        // removeCurrent and toggleCancel ask nothing and change nothing.
        session->assume(QStringLiteral("veli"));
        InvoiceSearchDialog dialog(*world.dm, *session);
        dialog.listAll();
        test::showActive(&dialog);
        for (const char *name : {"copy", "remove", "cancel"})
            QVERIFY2(!child<QPushButton>(dialog, name)->isEnabled(), name);
        child<QTableWidget>(dialog, "grid")->selectRow(0);
        world.messages.answers = {true};
        dialog.removeCurrent();
        dialog.toggleCancel();
        QVERIFY(world.messages.shown.isEmpty());
        QCOMPARE(numbers(dialog).size(), 3);
        QSignalSpy reopen(&dialog, &InvoiceSearchDialog::reopenRequested);
        auto *grid = child<QTableWidget>(dialog, "grid");
        // The single click selects the cell before the double click; for this user no reopen
        // request follows.
        const QRect cell = grid->visualItemRect(grid->item(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(reopen.size(), 0);
    }

    // The register's list is that subscriber's; a change of a box searches every invoice.
    // A double click asks for the invoice to be reopened.
    void subscriberListAndReopen()
    {
        InvoiceSearchDialog dialog(*world.dm, *session);
        // Subscriber 7 owns A-1 and C-3. Typing in a box searches every invoice, so a matches both
        // firms containing it, including B-2 of subscriber 5.
        dialog.listForSubscriber(7);
        test::showActive(&dialog);
        QCOMPARE(numbers(dialog), (QStringList{"C-3", "A-1"}));
        QTest::keyClicks(child<QLineEdit>(dialog, "firma"), QStringLiteral("a"));
        QCOMPARE(numbers(dialog), (QStringList{"B-2", "A-1"}));

        // Shown again plainly (as the main window opens it), it lists every invoice.
        dialog.reject();
        // The typed a is cleared so it no longer narrows the list. After subscriber 7 is listed
        // and rejected again, a plain show is expected to list every invoice.
        child<QLineEdit>(dialog, "firma")->clear();
        dialog.listForSubscriber(7);
        dialog.reject();
        test::showActive(&dialog);
        QCOMPARE(numbers(dialog), (QStringList{"C-3", "B-2", "A-1"}));

        QSignalSpy reopen(&dialog, &InvoiceSearchDialog::reopenRequested);
        auto *grid = child<QTableWidget>(dialog, "grid");
        // Row 2 is A-1; its double click must emit reopenRequested with A-1's sira_no, which
        // siraNoOf reads from the table.
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(reopen.size(), 1);
        QCOMPARE(reopen.at(0).at(0).toLongLong(), siraNoOf("A-1"));
    }

private:
    // Stores one invoice whose single line has the given amount as its price, total and discounted
    // total; Invoices::store returns a positive key on success and otherwise fills why, which
    // becomes the failure text.
    void store(const char *number, const char *firm, QDate day, int aboneNo, const char *price)
    {
        InvoiceHeader h;
        h.faturaNo = QString::fromUtf8(number);
        h.firmaAdi = QString::fromUtf8(firm);
        h.faturaTarih = day;
        h.aboneNo = aboneNo;
        InvoiceLine l;
        l.urun = QStringLiteral("Tüp");
        l.miktar = 1;
        l.birimFiyat = l.tutar = l.iskTutar = Money::parse(QString::fromLatin1(price));
        l.kdv = QStringLiteral("18");
        QString why;
        QVERIFY2(Invoices(world.dm->db()).store(h, {l}, &why) > 0, qPrintable(why));
    }
    // Column 1 holds the invoice number, and rows are read top to bottom, so the expected lists
    // check order as well.
    static QStringList numbers(const InvoiceSearchDialog &d)
    {
        auto *grid = child<QTableWidget>(d, "grid");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 1)->text();
        return out;
    }
    // Joins the net, discount, VAT and total labels with |, the form the expectations use.
    static QString sums(const InvoiceSearchDialog &d)
    {
        QStringList out;
        for (const char *n : {"sumTutar", "sumIskonto", "sumKdv", "sumToplam"})
            out << child<QLabel>(d, n)->text();
        return out.join(QLatin1Char('|'));
    }
    // Counts detail rows by invoice number, to see whether lines were copied or deleted along with
    // their invoice.
    int lineCount(const char *number)
    {
        return Sql::scalar(
                   world.dm->db(),
                   QStringLiteral("SELECT COUNT(*) FROM faturalar_detay WHERE fatura_no = ?"),
                   {QString::fromLatin1(number)})
            .toInt();
    }
    qint64 siraNoOf(const char *number)
    {
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT sira_no FROM faturalar WHERE fatura_no = ?"),
                           {QString::fromLatin1(number)})
            .toLongLong();
    }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(InvoiceSearchDialogTest)
#include "InvoiceSearchDialogTest.moc"
