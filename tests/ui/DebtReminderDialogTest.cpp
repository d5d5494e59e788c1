/*
 * Checks DebtReminderDialog, which turns a chosen calendar day into a debt reminder row in
 * satislar for one subscriber. Before each test, init opens a DemoWorld, prepares subscriber 3
 * with test::prepareAyseKaya and selects it. The dialog is pointed at the same number with
 * setSubscriber before it is shown. The reminder text follows the calendar's selected date, and
 * only "tamam" writes a row.
 */
#include "sales/DebtReminderDialog.h"
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace zozir;
using test::click;

class DebtReminderDialogTest : public QObject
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
        QVERIFY(world.open(10));
        test::prepareAyseKaya(*dm);
        dm->currentSubscriber().select(3);
    }
    void cleanup() { world.close(); }

    void reminderGoesOnTheChosenDay()
    {
        DebtReminderDialog w(*dm, *session);
        w.setSubscriber(3);
        test::showActive(&w);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Günü Gelince Borç Ödemesini Hatırlat - 3: AYŞE KAYA"));
        auto *text = w.findChild<QLineEdit *>(QStringLiteral("yazi"));
        // The day is printed as dd.MM.yyyy inside the reminder text.
        QCOMPARE(text->text(), QStringLiteral("AYŞE KAYA 15.12.2026 tarihinde Borç ödeyecek."));
        // The month in Turkish whatever the machine speaks (the default locale).
        QCOMPARE(w.findChild<QCalendarWidget *>(QStringLiteral("takvim"))
                     ->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))
                     ->text(),
                 QStringLiteral("Aralık"));
        w.findChild<QCalendarWidget *>(QStringLiteral("takvim"))
            ->setSelectedDate(QDate(2026, 12, 22));
        // Changing the selected date rewrites the text at once.
        QCOMPARE(text->text(), QStringLiteral("AYŞE KAYA 22.12.2026 tarihinde Borç ödeyecek."));
        click(w, "tamam");
        QVERIFY(!w.isVisible());
        // The stored row has verildi "H" and the chosen day in ISO form; "||" joins them, so one
        // scalar checks both.
        QCOMPARE(
            value("SELECT verildi || '|' || tarih FROM satislar WHERE urun = 'Borç Hatırlatma'")
                .toString(),
            QStringLiteral("H|2026-12-22"));

        // "İptal" and Esc write nothing.
        test::showActive(&w);
        // The dialog is shown again to cancel by button, and then again to cancel with Esc.
        click(w, "iptal");
        test::showActive(&w);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // Still only the one row written by "tamam".
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Hatırlatma'"), 1);
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        // Fills extra address fields so the picture shows a complete record.
        Sql::exec(dm->db(),
                  QStringLiteral("UPDATE abone SET mahalle = 'İNÖNÜ', cadde = 'ATATÜRK', "
                                 "no1 = '12', kat = '3', abonelik = '7' WHERE abone_no = 3"));
        DebtReminderDialog b(*dm, *session);
        b.setSubscriber(3);
        test::showActive(&b);
        QVERIFY(b.grab().save(folder + QStringLiteral("/borc_hatirlat.png")));
    }

private:
    // Reads the single value a query returns; count converts it with toInt, which gives 0 when
    // there is no value.
    QVariant value(const char *sql) { return Sql::scalar(dm->db(), QString::fromUtf8(sql)); }
    int count(const char *sql) { return value(sql).toInt(); }

    test::DemoWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(DebtReminderDialogTest)
#include "DebtReminderDialogTest.moc"
