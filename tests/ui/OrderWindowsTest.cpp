/*
 * Runs the sale dialog and the order date dialog through their own widget accessors instead of
 * object-name lookups. init opens a demo world with five as its argument and gives the product
 * with the greatest name a known barcode. It then builds a sale dialog on the world's database and
 * session, and cleanup destroys that dialog before closing the world. Tests that need an open
 * dialog queue a zero-delay timer before the call that opens it. The timer then clicks and types
 * from inside that call's event loop. Results are checked through signals, the FakeMessages record
 * and row counts in satislar.
 */
#include "DemoWorld.h"
#include "FakeMessages.h"
#include "TestMain.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "sales/OrderDateDialog.h"
#include "sales/OrderDialog.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zozir;

class OrderWindowsTest : public QObject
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
        QVERIFY(world.open(5));
        // This barcode is typed back in the barcode test, which expects it to select this same
        // product.
        Sql::exec(dm->db(), QStringLiteral("UPDATE urunler SET barkod = '8690001' WHERE urun_adi = "
                                           "(SELECT MAX(urun_adi) FROM urunler)"));
        form = std::make_unique<OrderDialog>(*dm, *session);
    }
    void cleanup()
    {
        // The dialog holds references to *dm and *session, so it must go before world.close
        // releases them.
        form.reset();
        world.close();
    }

    void singleSaleClosesAfterOneOrderElseOneLinePerClick()
    {
        QFETCH(bool, single);
        dm->setSetting(QStringLiteral("tek_satis"),
                       single ? QStringLiteral("True") : QStringLiteral("False"));
        QList<qint64> taken;
        // Every taken order is collected by sale number and must report the same day.
        connect(form.get(), &OrderDialog::orderTaken, this, [&](qint64 no, QDate day) {
            taken << no;
            QCOMPARE(day, QDate(2026, 12, 15));
        });
        int open = 0;
        // Fires from inside openFor's loop; open stays 0 if the dialog never became visible.
        QTimer::singleShot(0, this, [&] {
            open = form->isVisible();
            // Stops early when the dialog closes: 1 order with tek_satis on, 3 orders and then the
            // close button with it off.
            for (int i = 0; i < 3 && form->isVisible(); ++i)
                QTest::mouseClick(form->orderButton(), Qt::LeftButton);
            if (form->isVisible())
                QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        });
        form->openFor(1);
        QVERIFY(open);
        QCOMPARE(taken.size(), single ? 1 : 3);
        QCOMPARE(lineCount(), qint64(taken.size()));
        // No message box may appear in either mode.
        QVERIFY(messages.shown.isEmpty());
    }
    void singleSaleClosesAfterOneOrderElseOneLinePerClick_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("tek_satis") << true;
        QTest::newRow("several") << false;
    }

    void withoutTheSaleRightNothingOpens()
    {
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET satis = '0'"));
        session->reload();
        QTimer guard; // closes the dialog should it open anyway
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, form.get(), &QDialog::reject);
        guard.start(0);
        form->openFor(1);
        // Had openFor shown the dialog, its loop would have fired the guard; a still-active timer
        // means it returned at once.
        QVERIFY(guard.isActive());
        guard.stop();
        QVERIFY(!form->prepare(1));
        QCOMPARE(lineCount(), qint64(0));
    }

    void barcodeBoxOnlyWithTheSettingAndItChoosesTheProduct()
    {
        for (const bool on : {false, true}) {
            dm->setSetting(QStringLiteral("barkod"),
                           on ? QStringLiteral("True") : QStringLiteral("False"));
            // Rebuilt after each setting change so the barcode setting is in force for the dialog
            // under test.
            form = std::make_unique<OrderDialog>(*dm, *session);
            QVERIFY(form->prepare(1));
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QCOMPARE(form->barcodeBox()->isVisible(), on);
            // The barcode box is expected to add 121 pixels to the width, 724 against 603.
            QCOMPARE(form->width(), on ? 724 : 603);
            shoot(on ? "satis_yap_barkod" : "satis_yap");
        }
        const QString wanted =
            Sql::scalar(dm->db(),
                        QStringLiteral("SELECT urun_adi FROM urunler WHERE barkod = '8690001'"))
                .toString();
        // With no product chosen, only the barcode lookup can set the product text checked below.
        form->productBox()->setCurrentIndex(-1);
        form->barcodeBox()->setFocus();
        QTest::keyClicks(form->barcodeBox(), QStringLiteral("8690001"));
        QTest::keyClick(form->barcodeBox(), Qt::Key_Return);
        QCOMPARE(form->productBox()->currentText(), wanted);
    }

    void enterMovesToTheNextFieldAndTakesNoOrder()
    {
        QVERIFY(form->prepare(1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        form->paymentTypeBox()->setFocus();
        // Return in the payment type acts as a move to the note field, not an order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->noteBox());
        QTest::keyClick(form->noteBox(), Qt::Key_Return);
        // A Return in the note must not take an order either.
        QCOMPARE(lineCount(), qint64(0));
        // The quantity box takes no letters.
        form->quantityBox()->setFocus();
        form->quantityBox()->lineEdit()->selectAll();
        QTest::keyClicks(form->quantityBox()->lineEdit(), QStringLiteral("2a,5"));
        // Letters are refused while digits and the comma pass, so typing 2a,5 leaves 2,5.
        QCOMPARE(form->quantityBox()->currentText(), QStringLiteral("2,5"));
    }

    void redatingMovesAWaitingLineOnly()
    {
        // One dialog for both passes: after the delivered pass it is closed by reject and can be
        // used again.
        OrderDateDialog dated(*dm);
        for (const char *state : {"H", "E"}) {
            Sql::exec(
                dm->db(),
                QStringLiteral("INSERT INTO satislar (abone_no, tarih, saati, verildi) VALUES "
                               "(1, '2026-12-15', '10:30:00', ?)"),
                {QString::fromLatin1(state)});
            const qint64 no =
                Sql::scalar(dm->db(), QStringLiteral("SELECT MAX(satis_no) FROM satislar"))
                    .toLongLong();
            QString shownTime;
            QTimer::singleShot(0, this, [&] {
                // The form was filled from the row before the timer fired, so the stored 10:30:00
                // should read 10:30 here.
                shownTime = dated.timeBox()->text();
                shoot("siparis_tarih");
                dated.calendar()->setSelectedDate(QDate(2026, 12, 18));
                dated.timeBox()->selectAll();
                // Replaces the selected time with 0905, read as 09:05.
                QTest::keyClicks(dated.timeBox(), QStringLiteral("0905"));
                QTest::mouseClick(dated.orderButton(), Qt::LeftButton);
                if (dated.isVisible())
                    dated.reject(); // a delivered line: the dialog stays and is closed by hand
            });
            const bool delivered = QByteArray(state) == "E";
            // True only for the line in state H; the E line is refused and keeps its stored day
            // and time.
            QCOMPARE(dated.redate(no), !delivered);
            QCOMPARE(shownTime, QStringLiteral("10:30"));
            const QString tarih =
                Sql::scalar(
                    dm->db(),
                    QStringLiteral("SELECT tarih || ' ' || saati FROM satislar WHERE satis_no = ?"),
                    {no})
                    .toString();
            // The waiting line is expected back as the new day with 09:05, the time stored without
            // seconds.
            QCOMPARE(tarih, delivered ? QStringLiteral("2026-12-15 10:30:00")
                                      : QStringLiteral("2026-12-18 09:05"));
        }
    }

private:
    test::DemoWorld world;
    std::unique_ptr<QTemporaryDir> &dir = world.dir;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
    qint64 lineCount() const
    {
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM satislar")).toLongLong();
    }
    // Writes a picture only when ZOZIR_SCREENSHOTS is set, grabbing the open modal dialog or else
    // the sale dialog.
    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QWidget *w =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : form.get();
        w->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    std::unique_ptr<OrderDialog> form;
};

ZOZIR_TEST_MAIN(OrderWindowsTest)
#include "OrderWindowsTest.moc"
