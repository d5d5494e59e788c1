/*
 * Drives the sale dialog through its object-named child widgets and checks the sale lines it
 * writes. Each test starts from a demo world opened in init, in which the product with the
 * greatest name gets a known barcode, and a dialog is built on that world's database and session.
 * Scripted clicks run from zero-delay timers that fire inside openFor's event loop. The tests
 * check the single-sale setting, the sale right, the barcode setting and the Enter key, counting
 * rows in satislar to see what was stored.
 */
#include "sales/OrderDialog.h"
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;

class OrderDialogTest : public QObject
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
        // The barcode test looks this product up again by the same barcode, so the value here and
        // there must match.
        Sql::exec(dm->db(), QStringLiteral("UPDATE urunler SET barkod = '8690001' WHERE urun_adi = "
                                           "(SELECT MAX(urun_adi) FROM urunler)"));
        form = std::make_unique<OrderDialog>(*dm, *session);
    }
    void cleanup()
    {
        // The dialog was built on *dm and *session, so it is destroyed before the world closes
        // them.
        form.reset();
        world.close();
    }

    void singleSaleClosesAfterOneOrderElseOneLinePerClick()
    {
        QFETCH(bool, single);
        dm->setSetting(QStringLiteral("tek_satis"),
                       single ? QStringLiteral("True") : QStringLiteral("False"));
        QList<qint64> taken;
        // Each taken order reports its sale number, and every one must carry the same day.
        connect(form.get(), &OrderDialog::orderTaken, this, [&](qint64 no, QDate day) {
            taken << no;
            QCOMPARE(day, QDate(2026, 12, 15));
        });
        int open = 0;
        // Runs only once openFor's loop is running, so open records whether the dialog actually
        // appeared.
        QTimer::singleShot(0, this, [&] {
            open = form->isVisible();
            // With tek_satis on, the dialog closes after the first order and the loop stops at 1;
            // with it off all 3 clicks land and the close button ends the dialog.
            for (int i = 0; i < 3 && form->isVisible(); ++i)
                QTest::mouseClick(child<QPushButton>(*form, "order"), Qt::LeftButton);
            if (form->isVisible())
                QTest::mouseClick(child<QPushButton>(*form, "close"), Qt::LeftButton);
        });
        form->openFor(1);
        QVERIFY(open);
        QCOMPARE(taken.size(), single ? 1 : 3);
        // Each order must write exactly one line to satislar, no more.
        QCOMPARE(lineCount(), qint64(taken.size()));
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
        // A timer still pending means no event loop ran inside openFor, so the dialog never
        // opened.
        QVERIFY(guard.isActive());
        guard.stop();
        // prepare is refused as well, so neither path to the dialog works without the right.
        QVERIFY(!form->prepare(1));
        QCOMPARE(lineCount(), qint64(0));
    }

    void barcodeBoxOnlyWithTheSettingAndItChoosesTheProduct()
    {
        for (const bool on : {false, true}) {
            dm->setSetting(QStringLiteral("barkod"),
                           on ? QStringLiteral("True") : QStringLiteral("False"));
            // A fresh dialog each pass, made after the setting changed, so the check does not
            // depend on a dialog built before it.
            form = std::make_unique<OrderDialog>(*dm, *session);
            QVERIFY(form->prepare(1));
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QCOMPARE(barcode()->isVisible(), on);
            // The window is expected to be 121 pixels wider when the barcode box is shown.
            QCOMPARE(form->width(), on ? 724 : 603);
            shoot(on ? "satis_yap_barkod" : "satis_yap");
        }
        const QString wanted =
            Sql::scalar(dm->db(),
                        QStringLiteral("SELECT urun_adi FROM urunler WHERE barkod = '8690001'"))
                .toString();
        // Clearing the choice first makes sure the product below comes from the barcode and not
        // from the default selection.
        product()->setCurrentIndex(-1);
        barcode()->setFocus();
        QTest::keyClicks(barcode(), QStringLiteral("8690001"));
        QTest::keyClick(barcode(), Qt::Key_Return);
        QCOMPARE(product()->currentText(), wanted);
    }

    void enterMovesToTheNextFieldAndTakesNoOrder()
    {
        QVERIFY(form->prepare(1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        child<QComboBox>(*form, "paymentType")->setFocus();
        // Return on the payment type must move focus to the note instead of taking an order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*form, "note"));
        QTest::keyClick(child<QLineEdit>(*form, "note"), Qt::Key_Return);
        QCOMPARE(lineCount(), qint64(0));
        // The quantity box takes no letters.
        auto *quantity = child<QComboBox>(*form, "quantity");
        quantity->setFocus();
        quantity->lineEdit()->selectAll();
        QTest::keyClicks(quantity->lineEdit(), QStringLiteral("2a,5"));
        // The letter is dropped while the digits and the comma stay, so 2a,5 becomes 2,5.
        QCOMPARE(quantity->currentText(), QStringLiteral("2,5"));
    }

private:
    // Lookups by object name into the current dialog, so they follow form when it is rebuilt.
    QLineEdit *barcode() const { return child<QLineEdit>(*form, "barkod"); }
    QComboBox *product() const { return child<QComboBox>(*form, "product"); }
    qint64 lineCount() const
    {
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM satislar")).toLongLong();
    }
    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // Falls back to the sale dialog itself when it is shown without a modal loop.
        QWidget *w =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : form.get();
        w->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    test::DemoWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
    std::unique_ptr<OrderDialog> form;
};

ZOZIR_TEST_MAIN(OrderDialogTest)
#include "OrderDialogTest.moc"
