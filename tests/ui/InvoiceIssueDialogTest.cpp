/*
 * Tests InvoiceIssueDialog against a world that each test starts with subscriber 7, two products
 * and a first note text set on the layout row. Values are typed into the dialog's boxes, and the
 * tests check the four status-bar labels, grid cells, the messages recorded by world.messages, and
 * rows in faturalar and faturalar_detay read back with Sql::scalar and Invoices. They cover the
 * line arithmetic, the store-on-close path with a taken number and an empty one, the InvoiceIssuer
 * interface used from outside the dialog, product choice, the preview handoff and Enter
 * navigation. The helpers statusBar, siraNoOf and column read the totals and single invoice cells.
 */
#include "invoices/InvoiceIssueDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "invoices/InvoicePreviewer.h"
#include "invoices/Invoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;

namespace {

// Keeps each header and line list handed to the preview instead of showing anything, so a test can
// inspect exactly what the dialog passed.
struct RecordingPreviewer : InvoicePreviewer
{
    QList<std::pair<InvoiceHeader, QList<InvoiceLine>>> calls;
    void previewInvoice(const InvoiceHeader &h, const QList<InvoiceLine> &lines) override
    {
        calls.append({h, lines});
    }
};

} // namespace

class InvoiceIssueDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        // These fields feed the prepared boxes that newInvoiceStoredAndReopened checks: company
        // name, district and city, tax office and the address parts.
        test::addSubscriber(*world.dm, 7, "AYŞE", "KAYA",
                            {{"firma_adi", "ABC LTD"},
                             {"il", "İstanbul"},
                             {"ilce", "Kadıköy"},
                             {"vergidr", "Göztepe"},
                             {"vergino", "123"},
                             {"mahalle", "Moda"},
                             {"no1", "3"}});
        // The first product's stored price 236 at 18% is shown as 200 without VAT (236 / 1.18)
        // when it is chosen; the second product has an empty unit.
        Sql::exec(world.dm->db(),
                  QStringLiteral("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim) "
                                 "VALUES ('Tüp 12 kg', 236, 18, 'Adet'), "
                                 "('Damacana', 20, 8, '')"));
        // This text shows in the aciklamaText1 label of every dialog built in the test.
        Sql::exec(world.dm->db(),
                  QStringLiteral("UPDATE fatura_dizayn SET aciklama1 = 'Ödeme peşindir.'"));
    }
    void cleanup() { world.close(); }

    // The line arithmetic as the dealer types it, through the input filters: the status bar
    // after one line.
    void statusBarAfterOneLine_data()
    {
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("kdv");
        QTest::addColumn<QString>("iskonto");
        QTest::addColumn<bool>("kdvli");
        QTest::addColumn<QStringList>("status"); // Tutar, İsk, Kdv, Toplam
        QTest::addColumn<QString>("birimFiyat"); // the grid's unit price
        // With Kdv'li on, 118 is a gross price: 118 / 1.18 = 100 a unit, so 2 units give Tutar
        // 200, KDV 36 and Toplam 236.
        QTest::newRow("VAT included")
            << "2"
            << "118"
            << "18"
            << "" << true << QStringList{"200", "0", "36", "236"} << "100,00";
        // 3 × 10 = 30, 10% off is 3, KDV 18% of 27 is 4,86, total 31,86; amounts show with a
        // decimal comma.
        QTest::newRow("ten percent off")
            << "3"
            << "10"
            << "18"
            << "%10" << false << QStringList{"30", "3", "4,86", "31,86"} << "10,00";
        // A discount without % is an amount: 30 - 5 = 25, KDV 4,5, total 29,5.
        QTest::newRow("an amount off")
            << "3"
            << "10"
            << "18"
            << "5" << false << QStringList{"30", "5", "4,5", "29,5"} << "10,00";
        // A full discount leaves a base of 0, so KDV and the total are 0 too.
        QTest::newRow("all off") << "3"
                                 << "10"
                                 << "18"
                                 << "%100" << false << QStringList{"30", "30", "0", "0"} << "10,00";
        // The filters drop the letters and the dot: "1,5", "10", "18" and "%10", so 1,5 × 10 = 15,
        // 1,5 off, KDV 18% of 13,5 = 2,43, total 15,93.
        QTest::newRow("letters dropped")
            << "1a,5"
            << "1x0"
            << "1.8"
            << "%a1b0" << false << QStringList{"15", "1,5", "2,43", "15,93"} << "10,00";
    }
    void statusBarAfterOneLine()
    {
        QFETCH(QString, miktar);
        QFETCH(QString, fiyat);
        QFETCH(QString, kdv);
        QFETCH(QString, iskonto);
        QFETCH(bool, kdvli);
        QFETCH(QStringList, status);
        QFETCH(QString, birimFiyat);
        InvoiceIssueDialog dialog(*world.dm);
        dialog.prepareForSubscriber(7);
        test::showActive(&dialog);
        // A number is set first because adding a line without one is refused with a warning.
        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("F-1"));
        // keyClicks, unlike setText, sends each key through the box's input filter.
        QTest::keyClicks(child<QLineEdit>(dialog, "miktar"), miktar);
        QTest::keyClicks(child<QLineEdit>(dialog, "birimFiyat"), fiyat);
        QTest::keyClicks(child<QLineEdit>(dialog, "kdvOrani"), kdv);
        QTest::keyClicks(child<QLineEdit>(dialog, "iskonto"), iskonto);
        child<QCheckBox>(dialog, "kdvli")->setChecked(kdvli);
        test::click(dialog, "add");
        QCOMPARE(world.messages.shown, QStringList());
        QCOMPARE(statusBar(dialog), status);
        // Column 3 of the grid shows the unit price without VAT with two decimals.
        QCOMPARE(child<QTableWidget>(dialog, "grid")->item(0, 3)->text(), birimFiyat);
        // After a line is added the four boxes are emptied but Kdv'li keeps its state.
        for (const char *box : {"miktar", "birimFiyat", "kdvOrani", "iskonto"})
            QVERIFY2(child<QLineEdit>(dialog, box)->text().isEmpty(), box);
        QCOMPARE(child<QCheckBox>(dialog, "kdvli")->isChecked(), kdvli);
    }

    // A new invoice for a subscriber: the prepared boxes; a line without a number or without
    // a price is refused with the boxes kept; a taken number keeps the window open with the
    // message; a free one stores header and lines; reopened, a line is deleted and the invoice
    // stored again with its totals.
    void newInvoiceStoredAndReopened()
    {
        // A stored invoice A-1 makes "A-1" the last number shown and a taken number for the close
        // below.
        InvoiceHeader earlier;
        earlier.faturaNo = QStringLiteral("A-1");
        QVERIFY(Invoices(world.dm->db()).store(earlier, {}) > 0);

        InvoiceIssueDialog dialog(*world.dm);
        dialog.prepareForSubscriber(7);
        test::showActive(&dialog);
        QCOMPARE(child<QLineEdit>(dialog, "firmaAdi")->text(), QStringLiteral("ABC LTD"));
        // District and city are joined as "ilce / il".
        QCOMPARE(child<QLineEdit>(dialog, "il")->text(), QStringLiteral("Kadıköy / İstanbul"));
        QCOMPARE(child<QLineEdit>(dialog, "vd")->text(), QStringLiteral("Göztepe"));
        QCOMPARE(child<QPlainTextEdit>(dialog, "adres")->toPlainText(),
                 QStringLiteral("Moda Mh.  No:3"));
        QCOMPARE(child<QLineEdit>(dialog, "saat")->text(), QStringLiteral("11:00:00"));
        QCOMPARE(child<QLabel>(dialog, "lastNumber")->text(), QStringLiteral("A-1"));
        QCOMPARE(child<QLabel>(dialog, "aciklamaText1")->text(), QStringLiteral("Ödeme peşindir."));

        child<QLineEdit>(dialog, "miktar")->setText(QStringLiteral("2"));
        child<QLineEdit>(dialog, "birimFiyat")->setText(QStringLiteral("100"));
        child<QLineEdit>(dialog, "kdvOrani")->setText(QStringLiteral("18"));
        // Adding with an empty invoice number gives the first warning.
        test::click(dialog, "add");
        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("A-1"));
        child<QLineEdit>(dialog, "birimFiyat")->clear();
        // With a number but no price the line is refused with the second warning, and the other
        // boxes keep their text.
        test::click(dialog, "add");
        QCOMPARE(world.messages.shown,
                 (QStringList{"Uyarı|Lütfen kesilen fatura numarasını belirtiniz.",
                              "Uyarı|Lütfen gerekli alanları doldurunuz."}));
        QCOMPARE(child<QLineEdit>(dialog, "miktar")->text(), QStringLiteral("2"));
        child<QLineEdit>(dialog, "birimFiyat")->setText(QStringLiteral("100"));
        test::click(dialog, "add");
        child<QLineEdit>(dialog, "miktar")->setText(QStringLiteral("1"));
        child<QLineEdit>(dialog, "birimFiyat")->setText(QStringLiteral("50"));
        child<QLineEdit>(dialog, "kdvOrani")->setText(QStringLiteral("8"));
        test::click(dialog, "add");
        child<QCheckBox>(dialog, "aciklama1")->setChecked(true);

        world.messages.shown.clear();
        // Escape closes and stores; since A-1 is taken, the message is shown and the window stays
        // open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(world.messages.shown,
                 (QStringList{"Uyarı|" + Invoices::takenMessage(QStringLiteral("A-1"))}));
        QVERIFY(dialog.isVisible());
        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("B-2"));
        // With the free number B-2 the close succeeds and the invoice is stored.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        const qint64 siraNo = siraNoOf("B-2");
        const auto stored = Invoices(world.dm->db()).load(siraNo);
        QVERIFY(stored);
        QCOMPARE(stored->lines.size(), 2);
        QCOMPARE(stored->header.aboneNo, 7);
        QVERIFY(stored->header.aciklama[0]);
        QCOMPARE(stored->header.faturaTarih, QDate(2026, 12, 15));
        QCOMPARE(column(siraNo, "toplam"), QStringLiteral("290"));

        InvoiceIssueDialog again(*world.dm);
        // loadStored returns true when the invoice exists and fills the window from it, including
        // the note checkbox.
        QVERIFY(again.loadStored(siraNo));
        test::showActive(&again);
        QVERIFY(child<QCheckBox>(again, "aciklama1")->isChecked());
        QCOMPARE(statusBar(again), (QStringList{"250", "0", "40", "290"}));
        // Removing the 2 × 100 line leaves 50, KDV 4 and 54.
        child<QTableWidget>(again, "grid")->selectRow(0);
        test::click(again, "remove");
        QCOMPARE(statusBar(again), (QStringList{"50", "0", "4", "54"}));
        test::screenshot(again, QStringLiteral("fatura_kesme"));
        // Closing stores the invoice again, so the row's total and its lines now match the window.
        again.reject();
        QCOMPARE(column(siraNo, "toplam"), QStringLiteral("54"));
        QCOMPARE(Invoices(world.dm->db()).lines(QStringLiteral("B-2")).size(), 1);
    }

    // Closing with an empty number discards the invoice, and no line is left behind.
    void emptyNumberDiscardsEverything()
    {
        InvoiceIssueDialog dialog(*world.dm);
        dialog.prepareForSubscriber(7);
        test::showActive(&dialog);
        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("C-3"));
        // addLine puts a line into the invoice directly, without the boxes.
        dialog.addLine(QStringLiteral("Tüp 12 kg"), 1, QStringLiteral("Adet"), 18, 100);
        child<QLineEdit>(dialog, "faturaNo")->clear();
        // Closing with the number emptied must leave both tables empty, so no row stays in either
        // one.
        dialog.reject();
        QVERIFY(!dialog.isVisible());
        for (const char *table : {"faturalar", "faturalar_detay"})
            QCOMPARE(
                Sql::scalar(world.dm->db(),
                            QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                    .toInt(),
                0);
    }

    // The desk's "Fatura kes": its number stays through the subscriber's preparation; its
    // prices are without VAT whatever "Kdv'li" shows; the window opens modally and stores on
    // closing.
    void invoiceFromTheDesk()
    {
        InvoiceIssueDialog dialog(*world.dm);
        // The dialog is driven only through its InvoiceIssuer interface.
        InvoiceIssuer &issuer = dialog;
        child<QCheckBox>(dialog, "kdvli")->setChecked(true);
        // The number is set before the subscriber prefill, and it must survive it.
        issuer.setInvoiceNumber(QStringLiteral("S-1"));
        issuer.prefillFromSubscriber(7);
        issuer.addLine(QStringLiteral("Tüp 12 kg"), 2, QStringLiteral("Adet"), 18, 100);
        // Lines from this interface are net of VAT even with Kdv'li checked: 2 × 100 + 1,5 × 10,5
        // = 215,75.
        issuer.addLine(QStringLiteral("Damacana"), 1.5, QString(), 8, 10.5);
        QCOMPARE(child<QLineEdit>(dialog, "faturaNo")->text(), QStringLiteral("S-1"));
        QVERIFY(child<QCheckBox>(dialog, "kdvli")->isChecked());
        // open() blocks in a modal loop; this zero-delay timer runs inside that loop, checks the
        // modal window and presses Escape, which closes and stores it.
        QTimer::singleShot(0, this, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Fatura Kesme"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        issuer.open();
        const qint64 siraNo = siraNoOf("S-1");
        QCOMPARE(column(siraNo, "tutar"), QStringLiteral("215,75"));
        QCOMPARE(column(siraNo, "firma_adi"), QStringLiteral("ABC LTD"));
        const QList<InvoiceLine> lines = Invoices(world.dm->db()).lines(QStringLiteral("S-1"));
        QCOMPARE(lines.size(), 2);
        // The fractional quantity is stored as given, and the rate is stored as text.
        QCOMPARE(lines[1].miktar, 1.5);
        QCOMPARE(lines[1].kdv, QStringLiteral("8"));
    }

    // Choosing a product fills its price without VAT, its rate and unit; "Fatura Önizleme"
    // hands the invoice as it stands to the preview; Enter moves to the next box.
    void productPreviewAndEnter()
    {
        InvoiceIssueDialog dialog(*world.dm);
        RecordingPreviewer previewer;
        // The preview button is disabled until a previewer is set.
        QVERIFY(!child<QPushButton>(dialog, "preview")->isEnabled());
        dialog.setPreviewer(&previewer);
        dialog.prepareForSubscriber(7);
        test::showActive(&dialog);
        auto *urun = child<QComboBox>(dialog, "urun");
        QCOMPARE(urun->count(), 2);
        const int tube = urun->findText(QStringLiteral("Tüp 12 kg"));
        urun->setCurrentIndex(tube);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to trigger the
        // product fill.
        emit urun->activated(tube);
        QCOMPARE(child<QLineEdit>(dialog, "birimFiyat")->text(), QStringLiteral("200"));
        QCOMPARE(child<QLineEdit>(dialog, "kdvOrani")->text(), QStringLiteral("18"));
        QCOMPARE(child<QLineEdit>(dialog, "birim")->text(), QStringLiteral("Adet"));
        child<QLineEdit>(dialog, "birim")->setText(QStringLiteral("Kutu"));
        const int water = urun->findText(QStringLiteral("Damacana"));
        urun->setCurrentIndex(water);
        emit urun->activated(water);
        // The box still shows "Kutu" after choosing Damacana, whose stored unit is empty.
        QCOMPARE(child<QLineEdit>(dialog, "birim")->text(), QStringLiteral("Kutu"));

        child<QLineEdit>(dialog, "faturaNo")->setText(QStringLiteral("P-1"));
        child<QLineEdit>(dialog, "miktar")->setText(QStringLiteral("1"));
        // The price box still holds the price filled in when Damacana was chosen, so the line is
        // accepted with only the quantity typed.
        test::click(dialog, "add");
        test::click(dialog, "preview");
        // One preview call gets the header with the number and company name and the one line
        // added.
        QCOMPARE(previewer.calls.size(), 1);
        QCOMPARE(previewer.calls[0].first.faturaNo, QStringLiteral("P-1"));
        QCOMPARE(previewer.calls[0].first.firmaAdi, QStringLiteral("ABC LTD"));
        QCOMPARE(previewer.calls[0].second.size(), 1);
        QCOMPARE(previewer.calls[0].second[0].urun, QStringLiteral("Damacana"));

        auto *firma = child<QLineEdit>(dialog, "firmaAdi");
        firma->setFocus();
        // Return moves focus to the address box and does not close the dialog.
        QTest::keyClick(firma, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(dialog, "adres"));
        QVERIFY(dialog.isVisible());
    }

private:
    static QStringList statusBar(const InvoiceIssueDialog &d)
    {
        // The labels are read in the order Tutar, İsk, Kdv, Toplam, matching the test data.
        QStringList out;
        for (const char *n : {"tutar", "isk", "kdv", "toplam"})
            out << child<QLabel>(d, n)->text();
        return out;
    }
    qint64 siraNoOf(const char *number)
    {
        // The invoice number is bound as a parameter.
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT sira_no FROM faturalar WHERE fatura_no = ?"),
                           {QString::fromLatin1(number)})
            .toLongLong();
    }
    QString column(qint64 siraNo, const char *name)
    {
        // The column name is put into the SQL text and must name a column of faturalar; the row
        // number is bound.
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT %1 FROM faturalar WHERE sira_no = ?")
                               .arg(QLatin1String(name)),
                           {siraNo})
            .toString();
    }

    test::BlankWorld world;
};

ZOZIR_TEST_MAIN(InvoiceIssueDialogTest)
#include "InvoiceIssueDialogTest.moc"
