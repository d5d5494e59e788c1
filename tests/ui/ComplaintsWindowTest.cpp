/*
 * Tests the complaints window against a blank world plus the rows test::addCallers adds. Complaint
 * kinds come from sikayet_tanimlama, and each complaint in sikayet_abone has thirty flag columns,
 * sikayet1 to sikayet30. The first test checks that only defined kinds get a visible tick box and
 * list column, and that moving in the list loads a row's date and ticks. The second walks new,
 * save, edit, cancel and delete through the enabled state of the widgets. Helpers seed both tables
 * by SQL and read the single stored complaint back.
 */
#include "subscribers/ComplaintsWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::click;
using test::showActive;

class ComplaintsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        test::addCallers(*dm);
    }
    void cleanup() { world.close(); }

    // Four definitions: four boxes and four tick columns, the headings that hold none hidden.
    void complaintsShowOnlyDefinedKinds()
    {
        // The four texts become kinds 1 to 4 in insertion order; tick box 3 is labelled "Geç
        // teslimat", as checked below.
        addDefinitions({"Su bulanık", "Kötü koku", "Geç teslimat", "Eksik su"});
        addComplaint(12, "2026-12-01 09:30:00", {2});
        addComplaint(12, "2026-11-20 14:05:00", {1, 4});
        dm->currentSubscriber().select(12);
        ComplaintsWindow w(*dm);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Abone Şikayetleri - [AYŞE YILMAZ]"));
        // Of the thirty boxes only the first four are visible, each visible column header matches
        // its box's text, and flag columns 7 to 32, for flags 5 to 30, are hidden.
        for (int n = 1; n <= 30; ++n) {
            QCOMPARE(tick(w, n)->isVisibleTo(&w), n <= 4);
            if (n <= 4)
                QCOMPARE(list(w)->model()->headerData(flagColumn(w, n), Qt::Horizontal),
                         tick(w, n)->text());
            QCOMPARE(list(w)->isColumnHidden(flagColumn(w, n)), n > 4);
        }
        QCOMPARE(tick(w, 3)->text(), QStringLiteral("Geç teslimat"));
        QVERIFY(w.findChild<QGroupBox *>(QStringLiteral("grupSu"))->isVisibleTo(&w));
        QVERIFY(!w.findChild<QGroupBox *>(QStringLiteral("grupAmbalaj"))->isVisibleTo(&w));
        // This collects the visible headers in order; sira_no and abone_no are hidden, leaving the
        // date and the four kinds.
        QStringList shown;
        const auto *model = list(w)->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!list(w)->isColumnHidden(c))
                shown << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown,
                 (QStringList{"Tarih", "Su bulanık", "Kötü koku", "Geç teslimat", "Eksik su"}));

        // Oldest first; moving in the list brings the row's date and ticks.
        QCOMPARE(date(w)->dateTime(), QDateTime(QDate(2026, 11, 20), QTime(14, 5)));
        // The list opens on its first row, the older complaint with flags 1 and 4.
        QVERIFY(tick(w, 1)->isChecked() && tick(w, 4)->isChecked() && !tick(w, 2)->isChecked());
        // Any column of row 1 makes that row current; the date and the ticks follow the current
        // row.
        list(w)->setCurrentIndex(model->index(1, flagColumn(w, 1)));
        QCOMPARE(date(w)->dateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        QVERIFY(!tick(w, 1)->isChecked() && tick(w, 2)->isChecked());
    }

    void complaintCommands()
    {
        addDefinitions({"Su bulanık", "Kötü koku"});
        dm->currentSubscriber().select(12);
        ComplaintsWindow w(*dm);
        showActive(&w);
        QCOMPARE(list(w)->model()->rowCount(), 0);
        // With no complaint stored, the date editor shows exactly Clock::now().
        QCOMPARE(date(w)->dateTime(), Clock::now());
        // Without a row, edit and delete stay off, and the entry area stays locked until New is
        // pressed.
        QCOMPARE(enabled(w), QStringLiteral("liste yeni kapat"));

        click(w, "yeni");
        // While entering, the list and the New, Edit and Delete buttons are off, leaving the entry
        // area with save, cancel and close.
        QCOMPARE(enabled(w), QStringLiteral("giris kaydet iptal kapat"));
        date(w)->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(16, 45)));
        click(w, "kaydet");
        QCOMPARE(enabled(w), QStringLiteral("liste yeni duzenle sil kapat"));
        QSqlRecord r = onlyComplaint();
        QCOMPARE(r.value("abone_no").toInt(), 12);
        QCOMPARE(r.value("tarih").toString(), QStringLiteral("2026-12-14 16:45:00"));
        // A complaint saved with no ticks has every flag at 0, and web stays null.
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(r.value(QStringLiteral("sikayet%1").arg(n)).toInt(), 0);
        QVERIFY(r.value("web").isNull());

        click(w, "duzenle");
        // The click lands 6 pixels from the left at half the height, on the box's indicator, the
        // way a user would toggle it.
        QTest::mouseClick(tick(w, 2), Qt::LeftButton, {}, QPoint(6, tick(w, 2)->height() / 2));
        click(w, "iptal");
        // Cancel puts the tick back as stored and writes nothing to the table.
        QVERIFY(!tick(w, 2)->isChecked());
        QVERIFY(onlyComplaint().value("web").isNull());

        click(w, "duzenle");
        QTest::mouseClick(tick(w, 2), Qt::LeftButton, {}, QPoint(6, tick(w, 2)->height() / 2));
        click(w, "kaydet");
        r = onlyComplaint();
        // With flag 2 ticked and saved, web holds "2", sikayet2 is 1 and sikayet1 stays 0.
        QCOMPARE(r.value("web").toString(), QStringLiteral("2"));
        QCOMPARE(r.value("sikayet2").toInt(), 1);
        QCOMPARE(r.value("sikayet1").toInt(), 0);

        click(w, "sil");
        QCOMPARE(
            Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM sikayet_abone")).toInt(), 0);
        QCOMPARE(list(w)->model()->rowCount(), 0);
        // Deleting here asks no question; no message was shown at any point in the run.
        QVERIFY(messages.shown.isEmpty());
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");

        // Fourteen kinds and three complaints fill the window for pictures of its normal state and
        // its edit state.
        addDefinitions({"Su bulanık", "Kötü koku", "Tortulu", "Tadı farklı", "Soğuk değil",
                        "Az dolu", "Damacana kirli", "Kapak bozuk", "Etiket yok", "Geç teslimat",
                        "Kaba davranış", "Yanlış ürün", "Fatura hatalı", "Para üstü eksik"});
        addComplaint(12, "2026-11-20 14:05:00", {1, 4});
        addComplaint(12, "2026-12-01 09:30:00", {2, 8, 10});
        addComplaint(12, "2026-12-14 17:40:00", {10, 13});
        dm->currentSubscriber().select(12);
        ComplaintsWindow complaints(*dm);
        showActive(&complaints);
        QVERIFY(complaints.grab().save(folder + QStringLiteral("/sikayet.png")));
        click(complaints, "duzenle");
        QVERIFY(complaints.grab().save(folder + QStringLiteral("/sikayet_duzenle.png")));
    }

private:
    void addDefinitions(const QStringList &texts)
    {
        for (const QString &t : texts)
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO sikayet_tanimlama (sikayet) VALUES (?)"), {t});
    }
    // Builds one INSERT with a placeholder per column. For example, ticks {1, 4} give columns
    // abone_no,tarih,sikayet1,sikayet4 with four ?s; each ticked flag gets 1 and the other flags
    // are left to the table.
    void addComplaint(int aboneNo, const char *tarih, const QList<int> &ticked)
    {
        QStringList cols = {"abone_no", "tarih"};
        QVariantList vals = {aboneNo, QString::fromLatin1(tarih)};
        for (int n : ticked) {
            cols << QStringLiteral("sikayet%1").arg(n);
            vals << 1;
        }
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO sikayet_abone (%1) VALUES (%2)")
                      .arg(cols.join(QLatin1Char(',')),
                           QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                  vals);
    }
    QSqlRecord onlyComplaint()
    {
        QSqlQuery q = Sql::exec(dm->db(), QStringLiteral("SELECT * FROM sikayet_abone"));
        // QVERIFY returns from the function it sits in, and this function returns a record, so
        // each check runs in a lambda of its own. A failure is recorded, but the function goes on.
        [&] { QVERIFY(q.next()); }();
        QSqlRecord r = q.record();
        [&] { QVERIFY(!q.next()); }();
        return r;
    }
    // list, tick and date find the window's widgets by object name; tick also asserts that the box
    // exists.
    static QTableView *list(QWidget &w)
    {
        return w.findChild<QTableView *>(QStringLiteral("liste"));
    }
    static QCheckBox *tick(QWidget &w, int n)
    {
        auto *b = w.findChild<QCheckBox *>(QStringLiteral("sikayet%1").arg(n));
        Q_ASSERT(b);
        return b;
    }
    // The list column of flag n: the window lists sira_no, abone_no and tarih before the flags.
    static int flagColumn(QWidget &, int n) { return 2 + n; }
    static QDateTimeEdit *date(QWidget &w)
    {
        return w.findChild<QDateTimeEdit *>(QStringLiteral("tarih"));
    }
    // The enabled ones among the list, the entry area and the buttons, in that order.
    static QString enabled(QWidget &w)
    {
        // A freshly opened window with no complaints gives "liste yeni kapat".
        QStringList on;
        if (list(w)->isEnabled())
            on << QStringLiteral("liste");
        if (w.findChild<QWidget *>(QStringLiteral("giris"))->isEnabled())
            on << QStringLiteral("giris");
        for (const char *b : {"yeni", "duzenle", "kaydet", "iptal", "sil", "kapat"})
            if (w.findChild<QPushButton *>(QLatin1String(b))->isEnabled())
                on << QLatin1String(b);
        return on.join(QLatin1Char(' '));
    }

    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(ComplaintsWindowTest)
#include "ComplaintsWindowTest.moc"
