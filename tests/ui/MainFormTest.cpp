/*
 * Checks that the main form's list of today's calls updates as calls arrive, using a fresh
 * database in a temporary directory and a clock pinned to one date so "today" stays the same. init
 * opens the database and seeds a dealer name and two subscribers. cleanup releases the database
 * before unpinning the clock. The test feeds two calls through CallerIntake and checks the table
 * rows and the count label without any explicit refresh.
 */
#include "callerid/CallerIntake.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/DM.h"
#include "data/Obscure.h"
#include "data/Sql.h"
#include "shell/Session.h"
#include "shell/TMainForm.h"
#include "shell/WindowRegistry.h"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

class MainFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        // The pinned date equals the date of both calls below, so both count as today's calls.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        dm = std::make_unique<DM>();
        QVERIFY(dm->open(dir.filePath(QStringLiteral("zurudu.db"))));
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET bayi_adi = ?"),
                  {Obscure::dealerHide(QStringLiteral("ÖZKARDEŞLER TÜP & SU"))});
        // Subscriber 0 is an inactive row named 'Kayıtlı Değil', the name expected for an unknown
        // number; subscriber 4 has the first caller's number.
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO abone (abone_no, adi, soyadi, cep_tel, grup, aktif) "
                                 "VALUES (0, 'Kayıtlı Değil', '', '', 'Ev', '0'), "
                                 "(4, 'HASAN', 'KOÇ', '05321234567', 'Ev', '1')"));
    }
    void cleanup()
    {
        // Undoes init in reverse order: the database goes first, then the clock is unpinned.
        dm.reset();
        Clock::reset();
    }

    // The list of today's calls follows every call at once, newest on top.
    void callListFollowsCalls()
    {
        Session session(*dm);
        WindowRegistry windows;
        TMainForm form(*dm, session, windows);
        form.show();
        QTableView *list = form.callList();
        QCOMPARE(list->model()->rowCount(), 0);

        CallerIntake intake(*dm);
        intake.take({QStringLiteral("05321234567"),
                     QDate(2026, 12, 15),
                     QStringLiteral("10:20"),
                     {},
                     true});
        // This number matches no subscriber, so the list should show it under subscriber 0's name.
        intake.take({QStringLiteral("05999999999"),
                     QDate(2026, 12, 15),
                     QStringLiteral("10:25"),
                     {},
                     true});
        QCOMPARE(list->model()->rowCount(), 2);
        // Row 0 holds the 10:25 call and row 1 the 10:20 call, which shows the newest call on top.
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Kayıtlı Değil"));
        QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("HASAN KOÇ"));
        // Any label with exactly this text passes; the label is not looked up by name.
        const auto labels = form.findChildren<QLabel *>();
        const bool counted = std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
            return l->text() == QStringLiteral("Bugün arayan: 2");
        });
        QVERIFY(counted);
        // A screenshot is taken only when the variable is set and non-empty, and it is saved as
        // main.png in that directory.
        if (!qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            form.grab().save(qEnvironmentVariable("ZOZIR_SCREENSHOTS") +
                             QStringLiteral("/main.png"));
    }

private:
    QTemporaryDir dir;
    std::unique_ptr<DM> dm;
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
