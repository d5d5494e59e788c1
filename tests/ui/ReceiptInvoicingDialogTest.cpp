/*
 * Tests the receipt-invoicing dialog. Delivery note numbers are gathered in a list, and "invoice"
 * writes an invoice number and date onto the dolum rows that carry those notes. Notes that match
 * no row stay in the list after a warning. Closing the dialog emits the invoice number for a
 * receipt search. init seeds three dolum rows: two under 'İR1' and one under 'İR2'.
 */
#include "invoices/ReceiptInvoicingDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace zozir;
using test::child;

class ReceiptInvoicingDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        // Invoicing both notes must therefore touch three rows.
        Sql::exec(world.dm->db(), QStringLiteral("INSERT INTO dolum (urun_adi, irsaliye_no) VALUES "
                                                 "('Tüp', 'İR1'), ('Su', 'İR1'), ('Tüp', 'İR2')"));
    }
    void cleanup() { world.close(); }

    // Notes go into the list by Enter (upper-cased as typed); "Faturalandır" writes the number
    // and date onto the receipts of the notes it finds and puts back the others after the
    // message; closing hands the number to the receipt search.
    void invoicesTheFoundNotesAndKeepsTheOthers()
    {
        ReceiptInvoicingDialog dialog(*world.dm);
        test::showActive(&dialog);
        QCOMPARE(child<QDateEdit>(dialog, "faturaTarihi")->date(), QDate(2026, 12, 15));
        auto *note = child<QLineEdit>(dialog, "irsaliyeNo");
        // Typed lower case, the notes are upper-cased with the dotted İ, so "ir1" becomes "İR1"
        // and matches the stored note.
        for (const char *typed : {"ir1", "yok1", "ir2", "yok2"}) {
            QTest::keyClicks(note, QString::fromUtf8(typed));
            QTest::keyClick(note, Qt::Key_Return);
        }
        QCOMPARE(dialog.notes(), (QStringList{"İR1", "YOK1", "İR2", "YOK2"}));
        auto *list = child<QListWidget>(dialog, "list");
        // Row 2 is "İR2". It is removed and added again with the button, which puts it last.
        list->setCurrentRow(2);
        test::click(dialog, "remove");
        note->setText(QStringLiteral("İR2"));
        test::click(dialog, "add");
        QVERIFY(note->text().isEmpty());

        // The number is stored upper-cased, as 'F-9'.
        QTest::keyClicks(child<QLineEdit>(dialog, "faturaNo"), QStringLiteral("f-9"));
        child<QDateEdit>(dialog, "faturaTarihi")->setDate(QDate(2026, 12, 14));
        test::click(dialog, "invoice");
        // Only the notes with no rows, "YOK1" and "YOK2", stay listed, in their order.
        QCOMPARE(world.messages.shown,
                 (QStringList{"Uyarı|Kalan İrsaliyeler Bulunamadı.\nİrsaliye Numaralarını "
                              "Değiştirin"}));
        QCOMPARE(dialog.notes(), (QStringList{"YOK1", "YOK2"}));
        // Three rows: the two under İR1 and the one under İR2, all with the changed date.
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT COUNT(*) FROM dolum WHERE fatura_no = 'F-9' "
                                            "AND fatura_tarihi = '2026-12-14'"))
                     .toInt(),
                 3);

        QSignalSpy search(&dialog, &ReceiptInvoicingDialog::invoiceSearchRequested);
        // Escape closes the dialog, and closing emits invoiceSearchRequested with the number.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(search.size(), 1);
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("F-9"));
    }

    // An empty list does nothing; an empty invoice number is refused before anything is
    // written, and the notes stay.
    void refusesAnEmptyInvoiceNumber()
    {
        ReceiptInvoicingDialog dialog(*world.dm);
        test::showActive(&dialog);
        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("F-1"));
        // With no notes listed, "invoice" shows nothing even though a number is set.
        test::click(dialog, "invoice");
        QVERIFY(world.messages.shown.isEmpty());

        child<QLineEdit>(dialog, "faturaNo")->clear();
        child<QLineEdit>(dialog, "irsaliyeNo")->setText(QStringLiteral("İR1"));
        test::click(dialog, "add");
        test::click(dialog, "invoice");
        // With notes but no number, the warning comes before any write: the note stays and no row
        // gets a date.
        QCOMPARE(world.messages.shown, (QStringList{"Uyarı|Lütfen fatura numarasını giriniz."}));
        QCOMPARE(dialog.notes(), (QStringList{"İR1"}));
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT COUNT(*) FROM dolum WHERE fatura_tarihi "
                                            "IS NOT NULL"))
                     .toInt(),
                 0);
    }

private:
    test::BlankWorld world;
};

ZOZIR_TEST_MAIN(ReceiptInvoicingDialogTest)
#include "ReceiptInvoicingDialogTest.moc"
