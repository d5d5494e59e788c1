#include "subscribers/FirmPickerDialog.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zozir;
using test::child;

class FirmPickerDialogTest : public QObject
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
        QSettings().clear();
        QVERIFY(world.open());
        for (const auto &[no, firma] :
             std::initializer_list<std::pair<int, const char *>>{{1, "İSTANBUL GAZ"},
                                                                 {2, "ÇAMLICA SU"},
                                                                 {3, ""},
                                                                 {4, "istasyon büfe"},
                                                                 {5, "CADDE GAZ"}})
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO abone (abone_no, adi, firma_adi) "
                                     "VALUES (?, 'X', ?)"),
                      {no, QString::fromUtf8(firma)});
    }
    void cleanup()
    {
        world.close();
        QSettings().clear();
    }

    // Opening lists every firm with an empty box; typing narrows the list with Turkish case
    // folding; the small button and a click into the box start over.
    void typingNarrowsAndClearingListsEveryFirm()
    {
        FirmPickerDialog picker(*dm);
        auto *box = child<QLineEdit>(picker, "firm");
        box->setText(QStringLiteral("ÇAM")); // left over from before
        test::showActive(&picker);
        QCOMPARE(box->text(), QString());
        QCOMPARE(names(picker),
                 (QStringList{"CADDE GAZ", "ÇAMLICA SU", "İSTANBUL GAZ", "istasyon büfe"}));
        QCOMPARE(QApplication::focusWidget(), box);

        box->insert(QStringLiteral("İST")); // as typed: every letter narrows the list
        QCOMPARE(names(picker), (QStringList{"İSTANBUL GAZ", "istasyon büfe"}));
        QTest::mouseClick(child<QToolButton>(picker, "clear"), Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(names(picker).size(), 4);

        QTest::keyClicks(box, QStringLiteral("yok"));
        QCOMPARE(names(picker), QStringList());
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(names(picker).size(), 4);
        test::screenshot(picker, QStringLiteral("firma_ara"));
    }

    // A click on a row copies its name into the box; "Tamam" hands back that row's firm with
    // its number. Esc, or "Tamam" on an empty list, hands back nothing.
    void tamamHandsBackTheClickedFirm()
    {
        FirmPickerDialog picker(*dm);
        test::showActive(&picker);
        auto *grid = child<QTableWidget>(picker, "grid");
        const QRect cell = grid->visualItemRect(grid->item(2, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(child<QLineEdit>(picker, "firm")->text(), QStringLiteral("İSTANBUL GAZ"));
        QCOMPARE(names(picker).size(), 4); // the list stays, so the clicked row stays current
        test::click(picker, "ok");
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosen(), (FirmSearch::Firm{1, QStringLiteral("İSTANBUL GAZ")}));

        FirmPickerDialog empty(*dm);
        test::showActive(&empty);
        QTest::keyClicks(child<QLineEdit>(empty, "firm"), QStringLiteral("yok"));
        test::click(empty, "ok");
        QCOMPARE(empty.result(), int(QDialog::Rejected));
        QVERIFY(!empty.chosen());
    }

    // The one way callers open it: modal over the caller, the firm back to that caller.
    void pickOpensModallyAndAnswersTheCaller()
    {
        QWidget caller;
        test::showActive(&caller);
        QTimer::singleShot(0, this, [] {
            auto *picker = qobject_cast<FirmPickerDialog *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Firma Ara"));
            child<QLineEdit>(*picker, "firm")->insert(QStringLiteral("ç"));
            test::click(*picker, "ok");
        });
        QCOMPARE(FirmPickerDialog::pick(*dm, &caller),
                 (std::optional<FirmSearch::Firm>{{2, QStringLiteral("ÇAMLICA SU")}}));

        QTimer::singleShot(0, this, [] {
            QWidget *picker = QApplication::activeModalWidget();
            QVERIFY(picker);
            QTest::keyClick(picker, Qt::Key_Escape);
        });
        QCOMPARE(FirmPickerDialog::pick(*dm, &caller), std::nullopt);
    }

private:
    static QStringList names(const FirmPickerDialog &picker)
    {
        auto *grid = child<QTableWidget>(picker, "grid");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text();
        return out;
    }

    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
};

ZOZIR_TEST_MAIN(FirmPickerDialogTest)
#include "FirmPickerDialogTest.moc"
