#include "tasks/TasksWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Sql.h"
#include "tasks/ReminderDialog.h"
#include "tasks/TaskEntryDialog.h"
#include "tasks/Tasks.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using namespace zozir;
using test::child;
using test::click;
using test::showActive;

// The clock of the world stands at 15.12.2026 11:00.
class TasksWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(world.open()); }
    void cleanup() { world.close(); }

    // Activation lists every active task by date and stops the check; the calendar lists a day;
    // a double click shows the note until "Kapat".
    void listCalendarAndNote()
    {
        add("Ocak tüpleri", QDate(2027, 1, 5), "08:00");
        add("Kasa sayımı", QDate(2026, 12, 15), "17:30", "Akşam\nkasa ve çek sayımı");
        add("Su siparişi", QDate(2026, 12, 15), "09:15");
        add("Depo", QDate(2026, 12, 20), "10:00");
        TasksWindow w(*dm);
        QVERIFY(w.reminder().isRunning()); // from its creation, shown or not
        showActive(&w);
        QVERIFY(!w.reminder().isRunning());
        QCOMPARE(w.windowTitle(), QStringLiteral("Görevler"));
        QCOMPARE(rows(w),
                 (QStringList{"15.12.2026 09:15 Su siparişi", "15.12.2026 17:30 Kasa sayımı",
                              "20.12.2026 10:00 Depo", "05.01.2027 08:00 Ocak tüpleri"}));
        const auto *model = list(w)->model();
        QCOMPARE((QStringList{model->headerData(0, Qt::Horizontal).toString(),
                              model->headerData(1, Qt::Horizontal).toString(),
                              model->headerData(2, Qt::Horizontal).toString()}),
                 (QStringList{"Tarih", "Saat", "Konu"}));
        QCOMPARE(child<QLabel>(w, "ipucu")->text(),
                 QStringLiteral("İçeriği görmek için çift tıklayınız."));
        QCOMPARE(child<QCalendarWidget>(w, "takvim")->selectedDate(), QDate(2026, 12, 15));
        test::screenshot(w, QStringLiteral("gorevler"));

        Q_EMIT child<QCalendarWidget>(w, "takvim")->clicked(QDate(2026, 12, 20));
        QCOMPARE(rows(w), QStringList{"20.12.2026 10:00 Depo"});
        Q_EMIT child<QCalendarWidget>(w, "takvim")->clicked(QDate(2026, 12, 16));
        QCOMPARE(rows(w), QStringList{});

        w.activated();
        list(w)->selectRow(1);
        Q_EMIT list(w)->doubleClicked(list(w)->model()->index(1, 2));
        auto *panel = w.findChild<QWidget *>(QStringLiteral("notPaneli"));
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(child<QPlainTextEdit>(*panel, "notMetni")->toPlainText(),
                 QStringLiteral("Akşam\nkasa ve çek sayımı"));
        click(*panel, "notKapat");
        QVERIFY(!panel->isVisible());
    }

    // "&Yeni": the check stops; the dialog refuses a task without a picked day and stays;
    // a picked day and time are stored and listed, and the check runs again.
    void newTask()
    {
        TasksWindow w(*dm);
        showActive(&w);
        click(w, "yeni");
        TaskEntryDialog &d = w.entryDialog();
        QTRY_VERIFY(d.isVisible());
        QVERIFY(d.isModal());
        QVERIFY(!w.reminder().isRunning());
        QCOMPARE(d.windowTitle(), QStringLiteral("Görev tanımla"));
        QCOMPARE(child<QLineEdit>(d, "tarih")->text(), QString());
        QCOMPARE(child<QDateEdit>(d, "tarihSec")->date(), QDate(2026, 12, 15));
        QCOMPARE(child<QTimeEdit>(d, "saat")->time(), QTime(11, 0));

        // Enter moves on from the subject.
        auto *konu = child<QLineEdit>(d, "konu");
        konu->setFocus();
        konu->setText(QStringLiteral("Tüp siparişi ver"));
        QTest::keyClick(konu, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), child<QLineEdit>(d, "tarih"));
        QVERIFY(d.isVisible());

        click(d, "kaydet");
        QCOMPARE(messages.shown, QStringList{"Uyarı|Boşlukları Doldurunuz..."});
        QVERIFY(d.isVisible());
        QCOMPARE(count(), 0);

        // Today itself is a day picked when clicked in the calendar.
        Q_EMIT child<QDateEdit>(d, "tarihSec")->calendarWidget()->clicked(QDate(2026, 12, 15));
        QCOMPARE(child<QLineEdit>(d, "tarih")->text(), QStringLiteral("15.12.2026"));
        child<QDateEdit>(d, "tarihSec")->setDate(QDate(2026, 12, 18));
        QCOMPARE(child<QLineEdit>(d, "tarih")->text(), QStringLiteral("18.12.2026"));
        child<QTimeEdit>(d, "saat")->setTime(QTime(16, 45));
        child<QPlainTextEdit>(d, "not")->setPlainText(QStringLiteral("Ayşe Hanım, 2 tüp"));
        test::screenshot(d, QStringLiteral("gorev_tanimla"));
        click(d, "kaydet");
        QVERIFY(!d.isVisible());
        QCOMPARE(stored(), QStringList{"Tüp siparişi ver|2026-12-18|16:45|Ayşe Hanım, 2 tüp|1"});
        QCOMPARE(rows(w), QStringList{"18.12.2026 16:45 Tüp siparişi ver"});
        QTest::qWait(50); // the window active again is not an activation of its own
        QVERIFY(w.reminder().isRunning());

        // Closing the window lets the check run as well.
        w.activated();
        QVERIFY(!w.reminder().isRunning());
        w.close();
        QVERIFY(w.reminder().isRunning());
    }

    // "&Düzenle" opens the task as it is, its day and time too; "&İptal" writes nothing.
    void editTask()
    {
        const qint64 no = add("Depo", QDate(2026, 12, 20), "09:30", "eski not");
        add("Başka", QDate(2026, 12, 21), "10:00");
        TasksWindow w(*dm);
        showActive(&w);
        QVERIFY(w.selectTask(no));
        click(w, "duzenle");
        TaskEntryDialog &d = w.entryDialog();
        QTRY_VERIFY(d.isVisible());
        QCOMPARE(child<QLineEdit>(d, "konu")->text(), QStringLiteral("Depo"));
        QCOMPARE(child<QLineEdit>(d, "tarih")->text(), QStringLiteral("20.12.2026"));
        QCOMPARE(child<QTimeEdit>(d, "saat")->time(), QTime(9, 30));
        QCOMPARE(child<QPlainTextEdit>(d, "not")->toPlainText(), QStringLiteral("eski not"));
        child<QLineEdit>(d, "konu")->setText(QStringLiteral("Değişmeyecek"));
        click(d, "iptal");
        QVERIFY(!d.isVisible());
        QVERIFY(w.reminder().isRunning());
        QCOMPARE(Tasks(dm->db()).task(no)->konu, QStringLiteral("Depo"));

        QVERIFY(w.selectTask(no));
        click(w, "duzenle");
        QTRY_VERIFY(d.isVisible());
        child<QLineEdit>(d, "konu")->setText(QStringLiteral("Depo sayımı"));
        click(d, "kaydet");
        QVERIFY(!d.isVisible());
        QCOMPARE(stored().first(), QStringLiteral("Depo sayımı|2026-12-20|09:30|eski not|1"));
        QCOMPARE(count(), 2);
    }

    void deleteAsksFirst()
    {
        add("Kalır", QDate(2026, 12, 15), "09:00");
        const qint64 gone = add("Gider", QDate(2026, 12, 16), "09:00");
        TasksWindow w(*dm);
        showActive(&w);
        QVERIFY(w.selectTask(gone));
        messages.answers = {false};
        click(w, "sil");
        QCOMPARE(messages.shown,
                 QStringList{"Uyarı|Bilgiler silinecektir. Devam etmek istiyor musunuz"});
        QCOMPARE(count(), 2);
        messages.answers = {true};
        click(w, "sil");
        QCOMPARE(rows(w), QStringList{"15.12.2026 09:00 Kalır"});
        QCOMPARE(count(), 1);

        // With nothing listed there is nothing to ask about.
        Q_EMIT child<QCalendarWidget>(w, "takvim")->clicked(QDate(2026, 12, 30));
        messages.shown.clear();
        click(w, "sil");
        click(w, "duzenle");
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!w.entryDialog().isVisible());
    }

    // The check finds what fell due today, earlier ones included, and "Anımsat" answers them one
    // by one: snoozed to another time of the day, finished (deleted). The check stops while it is
    // open and runs again when it closes.
    void reminderSnoozesAndFinishes()
    {
        add("Sabah işi", QDate(2026, 12, 15), "09:00", "kaçırılan");
        const qint64 now = add("Tüp siparişi", QDate(2026, 12, 15), "11:00");
        add("Yarın", QDate(2026, 12, 16), "11:00");
        add("Dün", QDate(2026, 12, 14), "11:00");
        TasksWindow w(*dm); // created at start-up, never shown
        w.reminder().check();
        ReminderDialog &r = w.reminderDialog();
        QTRY_VERIFY(r.isVisible());
        QVERIFY(r.isModal());
        QVERIFY(!w.reminder().isRunning());
        QCOMPARE(r.windowTitle(), QStringLiteral("Anımsat"));
        QCOMPARE(rows(r),
                 (QStringList{"15.12.2026 09:00 Sabah işi", "15.12.2026 11:00 Tüp siparişi"}));
        QCOMPARE(child<QTimeEdit>(r, "saat")->time(), QTime(11, 0));
        QCOMPARE(child<QPushButton>(r, "yeniAnimsatma")->text(), QStringLiteral("Yeni Anımsatma"));
        QCOMPARE(child<QPushButton>(r, "bitir")->text(), QStringLiteral("Anımsamayı Bitir"));
        QCOMPARE(child<QLabel>(r, "ipucu")->text(),
                 QStringLiteral("İçeriği görmek için çift tıklayınız."));
        test::screenshot(r, QStringLiteral("animsat"));

        // 16:00 for the task due now: same day, new time; the other stays to be answered.
        list(r)->selectRow(1);
        child<QTimeEdit>(r, "saat")->setTime(QTime(16, 0));
        click(r, "yeniAnimsatma");
        QCOMPARE(Tasks(dm->db()).task(now)->saat, QStringLiteral("16:00"));
        QCOMPARE(Tasks(dm->db()).task(now)->tarih, QDate(2026, 12, 15));
        QVERIFY(r.isVisible());
        QCOMPARE(rows(r), QStringList{"15.12.2026 09:00 Sabah işi"});
        QVERIFY(!w.reminder().isRunning());

        click(r, "bitir");
        QVERIFY(!r.isVisible());
        QVERIFY(w.reminder().isRunning());
        QCOMPARE(stored(), (QStringList{"Tüp siparişi|2026-12-15|16:00||1",
                                        "Yarın|2026-12-16|11:00||1", "Dün|2026-12-14|11:00||1"}));

        // Moved to a time already past, or done: not asked again; the list shows 16:00.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0, 15)));
        QVERIFY(w.reminder().check().isEmpty());
        w.show();
        QTRY_VERIFY(w.isVisible());
        QVERIFY(rows(w).contains(QStringLiteral("15.12.2026 16:00 Tüp siparişi")));
    }

    // Closed without an answer in the task's minute: asked again at the next check; once the
    // minute has passed, not any more.
    void reminderClosedUnansweredAsksAgain()
    {
        add("Tüp siparişi", QDate(2026, 12, 15), "11:00");
        TasksWindow w(*dm);
        w.reminder().check();
        ReminderDialog &r = w.reminderDialog();
        QTRY_VERIFY(r.isVisible());
        r.reject();
        QVERIFY(w.reminder().isRunning());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0, 15)));
        w.reminder().check();
        QTRY_VERIFY(r.isVisible());
        QCOMPARE(rows(r), QStringList{"15.12.2026 11:00 Tüp siparişi"});
        r.reject();
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 1, 0)));
        QVERIFY(w.reminder().check().isEmpty());
        QVERIFY(!r.isVisible());
    }

    // The timer itself: a task due now pops up "Anımsat" within one interval.
    void reminderTimerPopsUp()
    {
        add("Tüp siparişi", QDate(2026, 12, 15), "11:00");
        TasksWindow w(*dm);
        QTRY_VERIFY_WITH_TIMEOUT(w.reminderDialog().isVisible(), TaskReminder::IntervalMs + 10000);
        QCOMPARE(rows(w.reminderDialog()), QStringList{"15.12.2026 11:00 Tüp siparişi"});
    }

private:
    qint64 add(const char *konu, const QDate &day, const char *hhmm, const char *note = "")
    {
        return Tasks(dm->db()).add(
            {QString::fromUtf8(konu), day,
             QTime::fromString(QString::fromLatin1(hhmm), QStringLiteral("HH:mm")),
             QString::fromUtf8(note)});
    }
    int count()
    {
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM gorevler")).toInt();
    }
    QStringList stored()
    {
        QSqlQuery q = Sql::exec(dm->db(), QStringLiteral("SELECT konu, tarih, saat, aciklama, "
                                                         "durum FROM gorevler ORDER BY sira_no"));
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
    static QTableView *list(QWidget &w) { return child<QTableView>(w, "liste"); }
    // The list's rows as "Tarih Saat Konu".
    static QStringList rows(QWidget &w)
    {
        const auto *m = list(w)->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << QStringList{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                               m->index(r, 2).data().toString()}
                       .join(QLatin1Char(' '));
        return out;
    }

    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(TasksWindowTest)
#include "TasksWindowTest.moc"
