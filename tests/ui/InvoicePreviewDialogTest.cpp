/*
 * Drives InvoicePreviewDialog on a blank test database to check five things: how an invoice sheet
 * is painted, that it grows to fit its lines, that an unusable layout shows a warning instead,
 * that it prints to PDF, and that it loads a subscriber's waiting sales. init saves the default
 * layout, so each test begins with a complete one. A test builds the dialog with a WindowRegistry,
 * fills it from header() and lines() and shows it. It then inspects the grabbed page image, child
 * widgets found by object name, or the sheet's placed texts. MovingDesigner is registered as the
 * design window, so a click on the preview's design button changes and saves the layout while the
 * preview stays open.
 */
#include "invoices/InvoicePreviewDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "invoices/InvoiceLayout.h"
#include "shell/WindowRegistry.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;
using E = InvoiceLayout::Element;

namespace {

// Turns the UTF-8 literals of these tests, which hold Turkish letters, into QString.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Stands in for "Fatura Dizayn": while open it moves "Tarih" and saves, as the dealer would.
class MovingDesigner : public QDialog
{
public:
    MovingDesigner(Database &dm, QPoint to) : m_dm(dm), m_to(to) {}
    // Counts shows, so a test can check that the design button opened this dialog exactly once.
    int opened = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        ++opened;
        // Reads the stored layout, moves only the Tarih entry to m_to and writes the layout back,
        // so the preview finds a changed layout once this dialog closes.
        InvoiceLayout layout = InvoiceLayout::load(m_dm.db());
        layout.positions[E::Tarih] = m_to;
        layout.save(m_dm.db());
        // The accept is queued for the next event-loop pass rather than made inside showEvent, so
        // the show completes first; the dialog then closes by itself and its opener gets control
        // back.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    Database &m_dm;
    QPoint m_to;
};

InvoiceHeader header()
{
    InvoiceHeader h;
    h.faturaNo = s("A-1");
    h.firmaAdi = s("ÖZTÜRK GAZ");
    h.faturaTarih = QDate(2026, 12, 15);
    return h;
}

// Builds count identical lines of one item at 100 lira with 18 percent VAT; two lines give 200
// lira net, 36 lira VAT and 236 lira in all.
QList<InvoiceLine> lines(int count)
{
    QList<InvoiceLine> out;
    for (int i = 0; i < count; ++i) {
        InvoiceLine l;
        l.urun = s("TÜP");
        l.miktar = 1;
        l.birimFiyat = Money::lira(100);
        l.tutar = l.iskTutar = Money::lira(100);
        l.kdv = s("18");
        out << l;
    }
    return out;
}

// Whether anything is drawn in the rectangle of the page.
bool inked(const QImage &page, const QRect &area)
{
    // The loops run up to bottom() and right(), which QRect counts inclusively, so every pixel of
    // the area is tested; the first pixel darker than mid-grey counts as ink and ends the scan.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

QPoint placeOf(const InvoiceSheet &sheet, E e)
{
    // Only the element's Value text is matched, and other texts for the same element are skipped;
    // with no match the point (-1, -1) is returned, which never equals a place the tests expect.
    for (const PlacedText &t : sheet.previewTexts())
        if (t.element == e && t.kind == PlacedText::Kind::Value)
            return t.at;
    return {-1, -1};
}

} // namespace

class InvoicePreviewDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths locations to test folders; the organization name selects
        // the settings store that init clears.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // Every test starts with empty settings and a freshly opened database that holds the
        // default layout, so positions exist unless a test resets them.
        QSettings().clear();
        QVERIFY(world.open());
        dm = world.dm.get();
        InvoiceLayout::defaults().save(dm->db());
    }
    void cleanup() { world.close(); }

    // The sheet is painted one layout pixel to one screen pixel: the date's ink lies at the
    // layout's place for it; "Fatura Dizayn" moving "Tarih" and saving moves it on the open
    // preview.
    void designerMovesTheDateOnTheOpenPreview()
    {
        WindowRegistry windows;
        MovingDesigner *designer = nullptr;
        // The factory keeps a pointer to the designer it builds, so the test can read its counter
        // after the click.
        windows.add(WindowId::InvoiceDesign, WindowRegistry::Placement::Hidden, [&] {
            designer = new MovingDesigner(*dm, QPoint(600, 200));
            return designer;
        });
        windows.createAll(nullptr);
        InvoicePreviewDialog preview(*dm, windows);
        preview.setInvoice(header(), lines(3));
        test::showActive(&preview);
        QVERIFY(preview.sheet());
        auto *page = child<QWidget>(preview, "sayfa");
        // The page widget is exactly the sheet's size, so layout coordinates equal screen pixels
        // and a stored position can be checked against ink in the grabbed image.
        QCOMPARE(page->size(), QSize(InvoiceSheet::SheetWidth, InvoiceSheet::SheetHeight));
        // The default layout puts the date value at (464, 104); the 60 by 16 areas below check for
        // ink there and for none at the designer's target (600, 200).
        QCOMPARE(placeOf(*preview.sheet(), E::Tarih), QPoint(464, 104));
        QImage before = page->grab().toImage();
        QVERIFY(inked(before, QRect(464, 104, 60, 16)));
        QVERIFY(!inked(before, QRect(600, 200, 60, 16)));
        test::screenshot(preview, QStringLiteral("fatura_onizleme"));

        // The click opens the designer, whose showEvent saves the new place and then accepts; the
        // preview is expected to have reloaded and repainted by the time the click returns.
        test::click(preview, "faturaDizayn");
        QCOMPARE(designer->opened, 1);
        QCOMPARE(placeOf(*preview.sheet(), E::Tarih), QPoint(600, 200));
        QImage after = page->grab().toImage();
        QVERIFY(!inked(after, QRect(464, 104, 60, 16)));
        QVERIFY(inked(after, QRect(600, 200, 60, 16)));
    }

    // More lines than the form's eight: every line is shown, the sheet grows and scrolls.
    void everyLineShowsOnAGrowingSheet()
    {
        WindowRegistry windows;
        InvoicePreviewDialog preview(*dm, windows);
        preview.setInvoice(header(), lines(100));
        test::showActive(&preview);
        auto *page = child<QWidget>(preview, "sayfa");
        // With 100 lines the page must be taller than 248 + 15 * 100 = 1748 pixels.
        QVERIFY(page->height() > 248 + 15 * 100);
        QImage image = page->grab().toImage();
        QVERIFY(inked(image, QRect(48, 248 + 15 * 100, 30, 14))); // the hundredth line
        QVERIFY(child<QScrollArea>(preview, "kaydirma")->verticalScrollBar()->maximum() > 0);
    }

    // A layout without positions shows why instead of the sheet and prints nothing; once saved
    // again the sheet comes back.
    void incompleteLayoutShowsAMessage()
    {
        // Reset stores a layout without positions, which the preview must refuse to draw.
        InvoiceLayout::reset(dm->db());
        WindowRegistry windows;
        windows.add(WindowId::InvoiceDesign, WindowRegistry::Placement::Hidden,
                    [&] { return new MovingDesigner(*dm, QPoint(464, 104)); });
        windows.createAll(nullptr);
        InvoicePreviewDialog preview(*dm, windows);
        const QString pdf = world.dir->filePath(s("f.pdf"));
        // A PDF target lets the test see whether print() wrote anything.
        preview.setPdfTarget(pdf);
        preview.setInvoice(header(), lines(2));
        test::showActive(&preview);
        QVERIFY(!preview.sheet());
        auto *why = child<QLabel>(preview, "uyari");
        QVERIFY(why->isVisible());
        QVERIFY2(why->text().contains(s("Fatura Dizayn")), qPrintable(why->text()));
        QVERIFY(!child<QScrollArea>(preview, "kaydirma")->isVisible());
        QVERIFY(!child<QPushButton>(preview, "yazdir")->isEnabled());
        // print() is called directly, past the disabled button, to show that the dialog itself
        // refuses to print.
        preview.print();
        QVERIFY(!QFile::exists(pdf));

        // The designer's "Kaydet" stores positions again.
        InvoiceLayout saved = InvoiceLayout::defaults();
        // Storing the defaults restores the positions; the designer opened by the next click saves
        // once more, and after it closes the sheet, hidden warning and enabled print button are
        // expected back.
        saved.save(dm->db());
        test::click(preview, "faturaDizayn");
        QVERIFY(preview.sheet());
        QVERIFY(!why->isVisible());
        QVERIFY(child<QPushButton>(preview, "yazdir")->isEnabled());
    }

    // "Yazdır" writes the print; the words of the grand total are kept for it.
    void yazdirWritesThePrint()
    {
        WindowRegistry windows;
        InvoicePreviewDialog preview(*dm, windows);
        const QString pdf = world.dir->filePath(s("fatura.pdf"));
        preview.setPdfTarget(pdf);
        preview.setInvoice(header(), lines(2));
        test::showActive(&preview);
        // Two lines of 100 lira at 18 percent give 200 + 36 = 236 lira, the grand total whose
        // words are kept for the print.
        QCOMPARE(preview.amountInWords(), s("İkiYüzOtuzAltı TL  "));
        QSignalSpy printed(&preview, &InvoicePreviewDialog::printed);
        test::click(preview, "yazdir");
        QCOMPARE(printed.count(), 1);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes %PDF-, so reading five bytes shows the print went to
        // the target as a PDF.
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(world.messages.shown.isEmpty());
        test::click(preview, "kapat");
        QVERIFY(!preview.isVisible());
    }

    // "Fatura (F10)": the day's waiting lines of the line's subscriber, with his name and
    // address, at the desk's invoice price (without VAT for a subscriber billed so).
    void saleLinesShowTheSubscribersWaitingLines()
    {
        test::addSubscriber(*dm, 7, "AYŞE", "KAYA",
                            {{"mahalle", "ÇİÇEK"}, {"sokak", "GÜL"}, {"kdv", "True"}});
        test::addSubscriber(*dm, 8, "ALİ", "ÖZ", {});
        const char *insert = "INSERT INTO satislar (satis_no, abone_no, tarih, urun, miktar, "
                             "verildi, birim_fiyati, birim, kdv_orani) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'Adet', ?)";
        // Sale 2 belongs to subscriber 7. On that day only rows 1 and 2 are waiting (verildi H)
        // for that subscriber: row 3 is delivered, row 4 is dated another day and row 5 belongs to
        // subscriber 8.
        const QList<QVariantList> rows = {
            {1, 7, s("2026-12-15 09:00:00"), s("12 Kg Tüp"), 2, s("H"), 118, 18},
            {2, 7, s("2026-12-15 10:00:00"), s("Su"), 3, s("H"), 10.8, 8},
            {3, 7, s("2026-12-15 11:00:00"), s("Su"), 1, s("E"), 10.8, 8}, // delivered
            {4, 7, s("2026-12-14 11:00:00"), s("Su"), 1, s("H"), 10.8, 8}, // another day
            {5, 8, s("2026-12-15 11:00:00"), s("Su"), 1, s("H"), 10.8, 8}, // another subscriber
        };
        for (const QVariantList &r : rows)
            Sql::exec(dm->db(), QString::fromUtf8(insert), r);

        WindowRegistry windows;
        InvoicePreviewDialog preview(*dm, windows);
        QList<InvoiceLine> seen;
        InvoiceHeader seenHeader;
        // showSaleLines returns only after the dialog closes, so the check is queued beforehand;
        // it runs inside the dialog's event loop, copies the sheet's lines and header, and accepts
        // to end the call.
        QTimer::singleShot(0, &preview, [&] {
            QVERIFY(preview.isVisible());
            if (preview.sheet()) {
                seen = preview.sheet()->lines();
                seenHeader = preview.sheet()->header();
            }
            preview.accept();
        });
        preview.showSaleLines(2, QDate(2026, 12, 15));
        QCOMPARE(seenHeader.firmaAdi, s("AYŞE KAYA"));
        QVERIFY2(seenHeader.adres.startsWith(s("ÇİÇEK Mh. GÜL Sk.")), qPrintable(seenHeader.adres));
        QCOMPARE(seenHeader.faturaTarih, QDate(2026, 12, 15));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].urun, s("12 Kg Tüp"));
        // Subscriber 7 is billed without VAT. The stored price 118 at 18 percent becomes 118 /
        // 1.18 = 100, so two units total 200; water's 10.8 at 8 percent becomes 10.
        QCOMPARE(seen[0].birimFiyat, Money::lira(100));
        QCOMPARE(seen[0].tutar, Money::lira(200));
        QCOMPARE(seen[1].birimFiyat, Money::lira(10));
        QCOMPARE(seen[1].kdv, s("8"));
    }

private:
    test::BlankWorld world;
    Database *dm = nullptr;
};

ZOZIR_TEST_MAIN(InvoicePreviewDialogTest)
#include "InvoicePreviewDialogTest.moc"
