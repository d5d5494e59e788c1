/*
 * Checks that the order date dialog moves the day and time of a waiting sale line and leaves a
 * delivered one as it was. For each state, the test inserts one line, then calls redate, which
 * holds its own event loop while the dialog is open. A zero-delay timer queued just before that
 * call reads the form and types from inside the loop. Each test opens a fresh demo world in init
 * and closes it in cleanup.
 */
#include "sales/OrderDateDialog.h"
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zozir;
using test::child;

class OrderDateDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init() { QVERIFY(world.open(5)); }
    void cleanup() { world.close(); }

    void redatingMovesAWaitingLineOnly()
    {
        OrderDateDialog dated(*dm);
        auto *time = child<QLineEdit>(dated, "time");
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
            // The timer fires only once redate's loop runs, so the form is already filled from the
            // row: the stored 10:30:00 is expected to show as 10:30.
            QTimer::singleShot(0, this, [&] {
                shownTime = time->text();
                shoot("siparis_tarih");
                child<QCalendarWidget>(dated, "calendar")->setSelectedDate(QDate(2026, 12, 18));
                time->selectAll();
                // Typing 0905 over the selected text gives 09:05, and the waiting line is expected
                // to be stored with it, without seconds.
                QTest::keyClicks(time, QStringLiteral("0905"));
                QTest::mouseClick(child<QPushButton>(dated, "order"), Qt::LeftButton);
                if (dated.isVisible())
                    dated.reject(); // a delivered line: the dialog stays and is closed by hand
            });
            const bool delivered = QByteArray(state) == "E";
            // redate is expected to return true only for the waiting line; for the delivered one
            // it returns false and the row keeps its day and time.
            QCOMPARE(dated.redate(no), !delivered);
            QCOMPARE(shownTime, QStringLiteral("10:30"));
            const QString tarih =
                Sql::scalar(
                    dm->db(),
                    QStringLiteral("SELECT tarih || ' ' || saati FROM satislar WHERE satis_no = ?"),
                    {no})
                    .toString();
            QCOMPARE(tarih, delivered ? QStringLiteral("2026-12-15 10:30:00")
                                      : QStringLiteral("2026-12-18 09:05"));
        }
    }

private:
    // Saves a picture only when ZOZIR_SCREENSHOTS names a folder and a modal dialog is open;
    // otherwise it does nothing.
    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        if (QWidget *w = QApplication::activeModalWidget())
            w->grab().save(
                QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    test::DemoWorld world;
    // A reference to the world's pointer rather than a copy, so it sees whichever database the
    // current init opened.
    std::unique_ptr<Database> &dm = world.dm;
};

ZOZIR_TEST_MAIN(OrderDateDialogTest)
#include "OrderDateDialogTest.moc"
