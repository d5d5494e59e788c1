/*
 * Drives InvoiceDesignerDialog with synthetic mouse and key events against the database held by
 * test::BlankWorld, which is opened before each test and closed after it. The tests cover dragging
 * a caption with its edge limits and guide lines, arrow-key nudging, marking by double click and
 * aligning on the last caption marked, saving and reading back through InvoiceLayout::load and a
 * second dialog, and the confirmed reset. The press and drag helpers send raw QMouseEvents
 * straight to a caption, so the grab offset inside it is exact. dm is a reference into world, so
 * it is only usable after init has opened it.
 */
#include "invoices/InvoiceDesignerDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "invoices/InvoiceLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace zozir;
using test::child;
using E = InvoiceLayout::Element;

class InvoiceDesignerDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test-only locations, so anything the dialog stores
        // there stays apart from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    // A failed open fails the test here, before any dialog is built on a null database.
    void init() { QVERIFY(world.open()); }
    void cleanup() { world.close(); }

    // Pressing a caption and moving the pointer drags it, keeping where it was grabbed; over
    // the top or left edge it stops at y = 10 and x = 1; guide lines follow and go with the
    // pointer.
    void dragFollowsThePointerAndStopsAtTheEdges()
    {
        InvoiceDesignerDialog d(*dm);
        test::showActive(&d);
        // The Tarih caption's default place is (464, 104); the drag steps below are traced from
        // it.
        InvoiceDesignCaption *c = d.caption(E::Tarih);
        QCOMPARE(c->pos(), QPoint(464, 104));
        // The grab point is inside the caption, so the caption moves by the pointer's delta from
        // it: (464, 104) + (30, -20) = (494, 84).
        const QPoint grab(5, 4);
        press(c, grab);
        drag(c, grab + QPoint(30, -20));
        QCOMPARE(c->pos(), QPoint(494, 84));
        // The guides carry the dragged caption's top-left corner while the pointer is over it.
        QCOMPARE(d.sheet()->guides(), std::optional<QPoint>(QPoint(494, 84)));
        // This delta takes both coordinates far past the limits, so the result is the limit values
        // themselves.
        drag(c, grab + QPoint(-600, -200)); // beyond the top-left corner
        QCOMPARE(c->pos(), QPoint(1, 10));
        drag(c, grab + QPoint(0, -100), Qt::ShiftModifier); // Shift held: no drag
        QCOMPARE(c->pos(), QPoint(1, 10));
        // Leaving the caption clears the guides, whatever the last drag left in them.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
        QCOMPARE(d.sheet()->guides(), std::nullopt);

        // The arrows move the last caption pressed by one pixel, stopping at the edges too.
        c->setFocus();
        // From (1, 10), one step right and two down give (2, 12).
        QTest::keyClick(c, Qt::Key_Right);
        QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->pos(), QPoint(2, 12));
        // The first Left reaches x = 1; the second is held at the edge, so x stays 1.
        QTest::keyClick(c, Qt::Key_Left);
        QTest::keyClick(c, Qt::Key_Left);
        QCOMPARE(c->pos(), QPoint(1, 12));
        InvoiceDesignCaption *other = d.caption(E::Saat);
        // Pressing Saat makes it the caption the arrows act on, even though the key below goes to
        // the dialog rather than to the caption.
        press(other, {1, 1});
        QTest::keyClick(&d, Qt::Key_Up);
        // One pixel up gives y 119, so Saat started at y 120; Tarih keeps its place because it is
        // no longer the last caption pressed.
        QCOMPARE(other->pos(), QPoint(464, 119));
        QCOMPARE(c->pos(), QPoint(1, 12));
    }

    // Marking 6, 7 and 8 (8 last) and aligning gives all three 8's y ("Yatay Hizala") or
    // 8's x ("Dikey Hizala"); a mark is red and aligning turns every caption black again. A
    // note line aligns like any other element.
    void markingAndAligning()
    {
        // One alignment button (by object name) with the three positions expected after clicking
        // it.
        struct Case
        {
            const char *button;
            QPoint urun, miktar, birim;
        };
        // Horizontal gives all three Birim's y 300 and keeps each x; vertical gives all three
        // Birim's x 192 and keeps each y.
        const Case cases[] = {
            {"alignHorizontal", {48, 300}, {144, 300}, {192, 300}},
            {"alignVertical", {192, 240}, {192, 260}, {192, 300}},
        };
        for (const Case &k : cases) {
            InvoiceDesignerDialog d(*dm);
            test::showActive(&d);
            // Distinct starting places make every coordinate that alignment changes visible.
            d.caption(E::Urun)->move(48, 240);
            d.caption(E::Miktar)->move(144, 260);
            d.caption(E::Birim)->move(192, 300);
            // The order of the double clicks matters: Birim, clicked last, is the reference the
            // others align to.
            for (E e : {E::Urun, E::Miktar, E::Birim})
                QTest::mouseDClick(d.caption(e), Qt::LeftButton);
            QVERIFY(d.caption(E::Miktar)->isMarked());
            QCOMPARE(d.caption(E::Miktar)->palette().color(QPalette::WindowText), QColor(Qt::red));
            QVERIFY(!d.caption(E::Tutar)->isMarked());
            test::click(d, k.button);
            QCOMPARE(d.caption(E::Urun)->pos(), k.urun);
            QCOMPARE(d.caption(E::Miktar)->pos(), k.miktar);
            QCOMPARE(d.caption(E::Birim)->pos(), k.birim);
            for (E e : {E::Urun, E::Miktar, E::Birim}) {
                QVERIFY(!d.caption(e)->isMarked());
                QVERIFY(d.caption(e)->palette().color(QPalette::WindowText) != QColor(Qt::red));
            }
            QCOMPARE(d.caption(E::Tutar)->pos(), QPoint(376, 248)); // not marked, not moved
        }

        // Unmarking keeps the reference; the note line follows it and turns black.
        InvoiceDesignerDialog d(*dm);
        test::showActive(&d);
        // Only the note line stays marked; Kdv is marked and then unmarked, yet it remains the
        // reference.
        QTest::mouseDClick(d.caption(E::Aciklama2), Qt::LeftButton);
        QTest::mouseDClick(d.caption(E::Kdv), Qt::LeftButton); // the reference (344, 368)
        QTest::mouseDClick(d.caption(E::Kdv), Qt::LeftButton); // unmarked, still the reference
        QVERIFY(d.caption(E::Aciklama2)->isMarked());
        test::click(d, "alignHorizontal");
        // Horizontal aligning gives the note line Kdv's y 368 and keeps its own x 664.
        QCOMPARE(d.caption(E::Aciklama2)->pos(), QPoint(664, 368));
        QVERIFY(!d.caption(E::Aciklama2)->isMarked());
        QCOMPARE(d.caption(E::Aciklama2)->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Aciklama1 was never marked and keeps its place, so only marked captions move.
        QCOMPARE(d.caption(E::Aciklama1)->pos(), QPoint(664, 128));
    }

    // "Kaydet" writes every caption's place and the panel's options and says so; the next
    // opening shows them. "Satır Yüksekliği" takes digits only.
    void saveStoresWhatTheWindowShows()
    {
        {
            // The scope destroys the dialog before InvoiceLayout::load, so the checks below read
            // the database and not the window.
            InvoiceDesignerDialog d(*dm);
            // The spy is attached before the dialog is shown, so it sees every saved signal.
            QSignalSpy saved(&d, &InvoiceDesignerDialog::saved);
            test::showActive(&d);
            d.caption(E::Tarih)->move(470, 110);
            d.caption(E::Aciklama3)->move(600, 700);
            child<QComboBox>(d, "font")->setCurrentIndex(2);
            child<QComboBox>(d, "punto")->setCurrentText(QStringLiteral("14"));
            child<QCheckBox>(d, "bold")->setChecked(true);
            child<QCheckBox>(d, "yanliz")->setChecked(true);
            child<QComboBox>(d, "printerType")->setCurrentIndex(2);
            auto *pitch = child<QLineEdit>(d, "satirArasi");
            pitch->clear();
            // Typed keys go through the box's input filter: "3a0x" loses its letters and leaves
            // "30".
            QTest::keyClicks(pitch, QStringLiteral("3a0x"));
            QCOMPARE(pitch->text(), QStringLiteral("30"));
            child<QLineEdit>(d, "aciklama2")->setText(QStringLiteral("Vade: 30 gün"));
            // Choosing font index 2 and punto 14 changes the captions at once, before any save.
            QCOMPARE(d.caption(E::Gtoplam)->font().family(), QStringLiteral("Courier New"));
            QCOMPARE(d.caption(E::Gtoplam)->font().pointSize(), 14);
            QCOMPARE(d.caption(E::Aciklama1)->font().pointSize(), 8); // notes keep the form's face
            test::click(d, "save");
            QCOMPARE(saved.count(), 1);
            test::screenshot(d, QStringLiteral("fatura_dizayn"));
        }
        // The layout is read back from the database after the dialog is gone.
        const InvoiceLayout l = InvoiceLayout::load(dm->db());
        QVERIFY(l.positioned);
        QCOMPARE(l.position(E::Tarih), QPoint(470, 110));
        QCOMPARE(l.position(E::Aciklama3), QPoint(600, 700));
        // Unvan was not moved, yet it is stored at its default (40, 56), so saving writes every
        // caption and not only the moved ones.
        QCOMPARE(l.position(E::Unvan), QPoint(40, 56));
        QCOMPARE(l.font, 2);
        QCOMPARE(l.punto, QStringLiteral("14"));
        // Only bold and yanliz were checked; irsaliye and tutarYaz must stay off.
        QVERIFY(l.bold && l.yanliz && !l.irsaliye && !l.tutarYaz);
        QCOMPARE(l.satirArasi, QStringLiteral("30"));
        QCOMPARE(l.yaziciTuru, 2);
        // The box named aciklama2 is stored in the second slot, aciklama[1].
        QCOMPARE(l.aciklama[1], QStringLiteral("Vade: 30 gün"));

        InvoiceDesignerDialog again(*dm);
        test::showActive(&again);
        QCOMPARE(again.caption(E::Tarih)->pos(), QPoint(470, 110));
        QCOMPARE(child<QComboBox>(again, "printerType")->currentIndex(), 2);
        QCOMPARE(child<QLineEdit>(again, "satirArasi")->text(), QStringLiteral("30"));
        QCOMPARE(child<QLineEdit>(again, "aciklama2")->text(), QStringLiteral("Vade: 30 gün"));
        // The reopened dialog applies the saved font index to its captions as well as to the combo
        // box.
        QCOMPARE(again.caption(E::Unvan)->font().family(), QStringLiteral("Courier New"));
    }

    // "İlk Ayarlarına Dön" asks first; on Yes the record loses its title position, the
    // captions stay where they are, and a new window shows the defaults until "Kaydet".
    void resetEmptiesTheTitlePosition()
    {
        // world.messages records each message as title and text joined by "|"; this is the
        // expected confirmation.
        const QString question = QStringLiteral(
            "Dikkat|Fatura dizaynı iptal edilerek, dizayn ayarları ilk haline dönecektir. Emin "
            "misiniz?\nAyarların etkin olması için programı tekrar kapatıp açınız.");
        // A saved layout with Unvan moved off its default makes the effect of the reset visible.
        InvoiceLayout moved = InvoiceLayout::defaults();
        moved.positions[E::Unvan] = QPoint(70, 60);
        moved.save(dm->db());

        InvoiceDesignerDialog d(*dm);
        test::showActive(&d);
        QCOMPARE(d.caption(E::Unvan)->pos(), QPoint(70, 60));
        // The queued answer No leaves the record positioned.
        world.messages.answers = {false};
        test::click(d, "reset");
        QCOMPARE(world.messages.shown, QStringList{question});
        QVERIFY(InvoiceLayout::load(dm->db()).positioned);

        world.messages.answers = {true};
        test::click(d, "reset");
        QVERIFY(!InvoiceLayout::load(dm->db()).positioned);
        // Reset clears only the positioned flag; the stored coordinate itself stays 70.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT unvan_left FROM fatura_dizayn"))
                     .toString(),
                 QStringLiteral("70"));
        // The open window keeps the caption where it is; only a new window is affected.
        QCOMPARE(d.caption(E::Unvan)->pos(), QPoint(70, 60));

        InvoiceDesignerDialog restarted(*dm);
        test::showActive(&restarted);
        // An unpositioned record makes a new window show the default (40, 56) instead of the
        // stored 70, 60.
        QCOMPARE(restarted.caption(E::Unvan)->pos(), QPoint(40, 56));
        // Saving from that window sets the record positioned again.
        test::click(restarted, "save");
        QVERIFY(InvoiceLayout::load(dm->db()).positioned);
    }

private:
    static void press(QWidget *w, QPoint at)
    {
        // The global position is mapped from the local one, so code that reads either gets a
        // consistent point.
        QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void drag(QWidget *w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The button that caused the event is none while the held buttons include the left one,
        // which is what a drag with the left button down looks like to the widget.
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      mods);
        QApplication::sendEvent(w, &e);
    }

    test::BlankWorld world;
    // A reference to world's pointer, so it sees the database that init opens for each test.
    std::unique_ptr<Database> &dm = world.dm;
};

ZOZIR_TEST_MAIN(InvoiceDesignerDialogTest)
#include "InvoiceDesignerDialogTest.moc"
