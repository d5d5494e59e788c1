/*
 * Tests StockReportWindow: its option buttons show or hide the firm, number and product boxes. Its
 * show command writes every box into the rapor table and starts a report named by the chosen
 * option. The init step prepares products, two subscribers with firm names and an installed report
 * program that records the report names it is started with. The firm box is filled through
 * FirmPickerDialog, a modal picker driven from a zero-delay timer. The tests click each option by
 * its round mark, then compare started() and the rapor columns after each show.
 */
#include "reports/StockReportWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "subscribers/FirmPickerDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;

class StockReportWindowTest : public QObject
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
        // Settings are cleared around each test so the window's saved state cannot leak between
        // tests.
        QSettings().clear();
        QVERIFY(world.open());
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO urunler (urun_adi) VALUES "
                                           "('Tüp 12 kg'), ('Damacana 19 lt')"));
        // Two firms, so that typing in the picker has to choose between them.
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO abone (abone_no, adi, firma_adi) VALUES "
                                           "(7, 'X', 'İSTANBUL GAZ'), (8, 'Y', 'ÇAMLICA SU')"));
        // The stand-in report program: it notes the report names it is started with.
        QVERIFY(reportProgram.install());
    }
    void cleanup()
    {
        world.close();
        reportProgram.remove();
        QSettings().clear();
    }

    // Each option shows only its own box; all three are hidden at first.
    void optionsShowTheirBoxes_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("product");
        QTest::newRow("stock") << "stock" << false << false << false;
        QTest::newRow("firm") << "byFirm" << true << false << false;
        QTest::newRow("note") << "byDeliveryNote" << false << true << false;
        QTest::newRow("invoice") << "byInvoice" << false << true << false;
        QTest::newRow("product") << "byProduct" << false << false << true;
    }
    void optionsShowTheirBoxes()
    {
        QFETCH(QString, option);
        StockReportWindow window(*dm);
        test::showActive(&window);
        QVERIFY(child<QRadioButton>(window, "stock")->isChecked());
        // The window offers no title-bar close button; its close command is tested in the next
        // test.
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
        for (const char *box : {"firm", "number", "product"})
            QVERIFY2(!child<QWidget>(window, box)->isVisible(), box);
        // byDeliveryNote and byInvoice share one number box, as their rows show.
        choose(window, option.toLatin1().constData());
        QTEST(child<QWidget>(window, "firm")->isVisible(), "firm");
        QTEST(child<QWidget>(window, "number")->isVisible(), "number");
        QTEST(child<QWidget>(window, "product")->isVisible(), "product");
        if (option == QLatin1String("stock"))
            test::screenshot(window, QStringLiteral("stok_raporlari"));
    }

    // "Göster" writes every box into `rapor`, hidden ones included, and starts the option's
    // report; the firm comes from the firm picker opened by a click on the firm box.
    void showWritesRaporAndStartsTheOptionsReport()
    {
        StockReportWindow window(*dm);
        test::showActive(&window);
        choose(window, "byFirm");
        // The click below opens a modal picker and does not return until it closes. The timer is
        // queued first so that it runs inside the picker's event loop. A failing QVERIFY in the
        // lambda returns from the lambda only.
        QTimer::singleShot(0, this, [] {
            auto *picker = qobject_cast<FirmPickerDialog *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            // Typing "is" leaves İSTANBUL GAZ as the pick; the firm box then shows it.
            QTest::keyClicks(child<QLineEdit>(*picker, "firm"), QStringLiteral("is"));
            test::click(*picker, "ok");
        });
        QTest::mouseClick(child<QLineEdit>(window, "firm"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(window, "firm")->text(), QStringLiteral("İSTANBUL GAZ"));

        const struct
        {
            const char *option;
            const char *report;
        } cases[] = {{"byFirm", "stok_firma"},
                     {"byDeliveryNote", "stok_irsaliyeno"},
                     {"byInvoice", "stok_fatura"},
                     {"byProduct", "stok_urunalimi"},
                     {"stock", "stok"}};
        // started() lists every report started so far, so the expected list grows by one name per
        // case.
        QStringList expected;
        for (const auto &c : cases) {
            choose(window, c.option);
            if (QLatin1String(c.option) == QLatin1String("byDeliveryNote"))
                QTest::keyClicks(child<QLineEdit>(window, "number"),
                                 QStringLiteral("A-12345678901")); // longer than `dolum` keeps
            if (QLatin1String(c.option) == QLatin1String("byProduct"))
                child<QComboBox>(window, "product")->setCurrentText(QStringLiteral("Tüp 12 kg"));
            test::click(window, "show");
            expected << QString::fromLatin1(c.report);
            // QTRY waits because the report program is started outside this thread of events.
            QTRY_COMPARE(started(), expected);
            // The firm chosen first stays with every later report, hidden or not.
            QCOMPARE(rapor("firma_adi"), QStringLiteral("İSTANBUL GAZ"));
            QCOMPARE(rapor("detay"), QStringLiteral("True"));
        }
        // One typed number fills both irsaliye_no and fatura_no, each cut to 10 characters.
        QCOMPARE(rapor("irsaliye_no"), QStringLiteral("A-12345678"));
        QCOMPARE(rapor("fatura_no"), QStringLiteral("A-12345678"));
        QCOMPARE(rapor("urun_adi"), QStringLiteral("Tüp 12 kg"));
        // Setting the product text chose an existing entry rather than adding a third one.
        QCOMPARE(child<QComboBox>(window, "product")->count(), 2);

        test::click(window, "close");
        QVERIFY(!window.isVisible());
    }

private:
    // A click on the option's round mark, where a dealer clicks.
    static void choose(StockReportWindow &window, const char *option)
    {
        auto *b = child<QRadioButton>(window, option);
        // The point is six pixels in and halfway down the button.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    QStringList started() const { return reportProgram.started(); }
    QString rapor(const char *column) const
    {
        // scalar returns one value, which assumes rapor holds one row after each show.
        return Sql::scalar(dm->db(),
                           QStringLiteral("SELECT %1 FROM rapor").arg(QLatin1String(column)))
            .toString();
    }

    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    // Installed in init and removed in cleanup, so each test starts with no report names recorded.
    test::StandInReportProgram reportProgram;
};

ZOZIR_TEST_MAIN(StockReportWindowTest)
#include "StockReportWindowTest.moc"
