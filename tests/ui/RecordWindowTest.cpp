/*
 * Tests the subscriber record window end to end against a demo database that is opened fresh for
 * every test. init opens the demo world and builds a shown window over its Database, Session,
 * window registry and listing; cleanup tears both down, so each slot starts from the same data.
 * Tests press buttons by object name through click, fill fields through type and choose, then
 * check the stored rows with Sql scalar queries. FakeMessages records every box the window shows
 * and supplies canned answers and inputs, which the tests set before the step that asks.
 */
#include "DemoWorld.h"
#include "FakeMessages.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "sales/Collections.h"
#include "sales/Deposits.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include "subscribers/SubscriberListing.h"

#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;
using test::child;

class RecordWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real folders, and the organisation name
    // gives the default QSettings a scope of its own, which the printing test writes its report
    // program into.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // The window is shown and waited on until exposed because the focus and isVisible checks
        // only hold for a window that is really on screen.
        QVERIFY(world.open(30));
        form = std::make_unique<SubscriberRecordWindow>(*dm, *session, windows, listing);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        // The window holds references to *dm and *session, which the world owns, so it must go
        // before world.close destroys them.
        form.reset();
        world.close();
    }

    void newSubscriberIsSaved()
    {
        QCOMPARE(child<QLabel>(*form, "aboneSayisi")->text(),
                 QStringLiteral("Abone Sayısı : %1").arg(activeCount()));
        // With 30 subscribers opened, the next free number is 31, which the checks below and the
        // SELECT expect.
        click(QStringLiteral("yeni"));
        QCOMPARE(form->mode(), SubscriberRecordWindow::Mode::New);
        QCOMPARE(text(QStringLiteral("abone_no")), QStringLiteral("31")); // the highest number + 1
        QCOMPARE(text(QStringLiteral("il")), QStringLiteral("İSTANBUL"));
        // The list is disabled while a new record is open, so the current subscriber cannot be
        // changed from under the form.
        QVERIFY(!child<QTableView>(*form, "list")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->field(QStringLiteral("adi")));

        // Typing upper-cases the Turkish way; Enter moves on.
        type(form->field(QStringLiteral("adi")), QStringLiteral("şükrü"));
        QCOMPARE(text(QStringLiteral("adi")), QStringLiteral("ŞÜKRÜ"));
        QTest::keyClick(form->field(QStringLiteral("adi")), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->field(QStringLiteral("soyadi")));
        type(form->field(QStringLiteral("soyadi")), QStringLiteral("yıldız"));
        QCOMPARE(text(QStringLiteral("soyadi")), QStringLiteral("YILDIZ"));
        // Letters and separators are dropped as they are typed: "05o5-123 45 67" keeps only
        // 0,5,5,1,2,3,4,5,6,7, ten digits, and the Key_1 below makes the eleven-digit
        // "05512345671" that is stored.
        QTest::keyClicks(form->field(QStringLiteral("cep_tel")), QStringLiteral("05o5-123 45 67"));
        QCOMPARE(text(QStringLiteral("cep_tel")), QStringLiteral("0551234567")); // digits only
        QTest::keyClick(form->field(QStringLiteral("cep_tel")), Qt::Key_1);
        choose(QStringLiteral("grup"), QStringLiteral("Restoran"));
        // Keys typed into the neighbourhood list are upper-cased the Turkish way: "inö" finds
        // İNÖNÜ.
        type(form->field(QStringLiteral("mahalle")), QStringLiteral("inö"));
        QCOMPARE(qobject_cast<QComboBox *>(form->field(QStringLiteral("mahalle")))->currentText(),
                 QStringLiteral("İNÖNÜ"));
        // Saving must succeed and return the window to browsing before the row is read back.
        QVERIFY(form->saveRecord());
        QCOMPARE(form->mode(), SubscriberRecordWindow::Mode::Browsing);
        QSqlQuery q = Sql::exec(
            dm->db(), QStringLiteral("SELECT adi, soyadi, cep_tel, grup, mahalle, aktif, web "
                                     "FROM abone WHERE abone_no = 31"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("YILDIZ"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("05512345671"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Restoran"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("İNÖNÜ"));
        // A new subscriber is stored as active ('1') and with an empty web field.
        QCOMPARE(q.value(5).toString(), QStringLiteral("1"));
        QVERIFY(q.value(6).toString().isEmpty());
        // The new subscriber is the current row, his address under the fields.
        QCOMPARE(form->list()->aboneNoAt(child<QTableView>(*form, "list")->currentIndex().row()),
                 31);
        // Only the neighbourhood is filled, so the address line is just "İNÖNÜ Mh. " with its
        // trailing space.
        QCOMPARE(child<QLabel>(*form, "adres")->text(), QStringLiteral("İNÖNÜ Mh. "));
        QCOMPARE(dm->currentSubscriber().aboneNo(), 31);
    }

    // "Düzenle", a collection and a deposit posted for him elsewhere meanwhile, "Kaydet": the
    // edit lands and the postings stay.
    // In the frame of a 1280 × 800 screen the list beneath the form shows a screenful of
    // subscribers, and the record date is shown as a date.
    void listHasRoomAndTheRecordDateIsADate()
    {
        // At 1280 × 720 the visible rows are the viewport height divided by the default row
        // height; the test asks for at least ten.
        form->resize(1280, 720);
        QApplication::processEvents();
        auto *view = form->findChild<QTableView *>(QStringLiteral("list"));
        QVERIFY(view);
        const int rows = view->viewport()->height() / view->verticalHeader()->defaultSectionSize();
        QVERIFY2(rows >= 10, qPrintable(QString::number(rows)));

        auto *date = form->findChild<QDateTimeEdit *>(QStringLiteral("tarih"));
        QVERIFY(date);
        QVERIFY(date->date().isValid());
        // The editor's text must be its date in dd.MM.yyyy, so no time part is shown.
        QCOMPARE(date->text(), date->date().toString(QStringLiteral("dd.MM.yyyy")));
    }

    void savingAnEditKeepsWhatWasPostedMeanwhile()
    {
        // While the window is in Editing, a payment of 40 and a deposit are written straight to
        // the same database through Collections and Deposits, bypassing the form. The save must
        // keep both: sonbakiye drops by 40 (a balance of 100 ends at 60), and emanet holds the new
        // deposit line.
        select(5);
        const double balance = value("SELECT sonbakiye FROM abone WHERE abone_no = 5").toDouble();
        click(QStringLiteral("duzenle"));
        QCOMPARE(form->mode(), SubscriberRecordWindow::Mode::Editing);
        auto *phone = qobject_cast<QLineEdit *>(form->field(QStringLiteral("telefon")));
        phone->clear();
        QTest::keyClicks(phone, QStringLiteral("2223344"));

        Collections::Payment p;
        p.aboneNo = 5;
        p.amount = QStringLiteral("40");
        p.place = QStringLiteral("Kasa");
        p.paymentType = QStringLiteral("Nakit");
        p.day = QDate(2026, 12, 15);
        QCOMPARE(Collections(dm->db()).collect(p), Collections::Result::Done);
        Deposits(dm->db()).add(5, QStringLiteral("12 Kg Boş Tüp"), 2, Deposits::Given,
                               QDate(2026, 12, 15));

        QVERIFY(form->saveRecord());
        QCOMPARE(value("SELECT telefon FROM abone WHERE abone_no = 5").toString(),
                 QStringLiteral("2223344"));
        QCOMPARE(value("SELECT sonbakiye FROM abone WHERE abone_no = 5").toDouble(), balance - 40);
        QCOMPARE(value("SELECT emanet FROM abone WHERE abone_no = 5").toString(),
                 QStringLiteral("12 Kg Boş Tüp : 2 / "));
    }

    // A ten-digit mobile is refused with a message and focus goes back to the box. Once the
    // seventh key makes eleven digits, the missing group is refused without any message: the group
    // caption flashes instead.
    void missingGroupFlashesAndShortMobileRefuses()
    {
        click(QStringLiteral("yeni"));
        form->field(QStringLiteral("adi"))->setFocus();
        type(form->field(QStringLiteral("adi")), QStringLiteral("ali"));
        QTest::keyClicks(form->field(QStringLiteral("cep_tel")), QStringLiteral("0532123456"));
        QVERIFY(!form->saveRecord());
        QCOMPARE(
            messages.shown.last(),
            QStringLiteral(
                "Dikkat|Lütfen cep telefon numaranızı 11 karakterden oluşacak şekilde giriniz."));
        QCOMPARE(QApplication::focusWidget(), form->field(QStringLiteral("cep_tel")));
        QTest::keyClick(form->field(QStringLiteral("cep_tel")), Qt::Key_7);
        messages.shown.clear();
        QVERIFY(!form->saveRecord());
        QVERIFY(messages.shown.isEmpty()); // no message: the caption flashes
        QVERIFY(form->groupFlashing());
        QCOMPARE(form->mode(), SubscriberRecordWindow::Mode::New);
        // QTRY is needed because the flash changes the caption's style over time, not at once.
        QTRY_COMPARE(child<QLabel>(*form, "groupCaption")->styleSheet(),
                     QStringLiteral("color: red"));
        choose(QStringLiteral("grup"), QStringLiteral("Ev"));
        // Choosing a group stops the flashing straight away, and the save then succeeds with "ali"
        // stored as "ALİ", upper-cased with the Turkish dotted capital I.
        QVERIFY(!form->groupFlashing());
        QVERIFY(form->saveRecord());
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 31"))
                     .toString(),
                 QStringLiteral("ALİ"));
    }

    void duplicatePhoneQuestion()
    {
        // Subscriber 3's own mobile and name are read from the database, so the expected question
        // is built from whatever the demo data holds.
        const int owner = 3;
        const QString phone =
            Sql::scalar(dm->db(), QStringLiteral("SELECT cep_tel FROM abone WHERE abone_no = ?"),
                        {owner})
                .toString();
        const QString name =
            Sql::scalar(dm->db(),
                        QStringLiteral("SELECT adi || ' ' || soyadi FROM abone WHERE abone_no = ?"),
                        {owner})
                .toString();
        click(QStringLiteral("yeni"));
        QLineEdit *mobile = qobject_cast<QLineEdit *>(form->field(QStringLiteral("cep_tel")));
        mobile->setFocus();
        QTest::keyClicks(mobile, phone);
        // Answers are consumed one per question. "No" must send focus back into the mobile box
        // once focus leaves it.
        messages.answers = {false};
        form->field(QStringLiteral("adi2"))->setFocus(); // leaving the box
        // The question comes after focus leaves the box, so the test waits for it rather than
        // checking at once.
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].startsWith(
            QStringLiteral("Uyarı|Bu telefon numarası daha önce %1 no`lu,\r%2 adına")
                .arg(owner)
                .arg(name)));
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(mobile)); // No: back into the box
        // Yes moves on to "2. Adı"; the answer never blocks the save.
        messages.answers = {true};
        form->field(QStringLiteral("adi2"))->setFocus();
        QTRY_COMPARE(messages.shown.size(), 2);
        QTRY_COMPARE(QApplication::focusWidget(), form->field(QStringLiteral("adi2")));
        choose(QStringLiteral("grup"), QStringLiteral("Ev"));
        QVERIFY(form->saveRecord());
    }

    void deletedViewAndRestore()
    {
        // An active sale (durum '1') is added for subscriber 5 so the test can see that deleting
        // him clears its state and restoring him sets it back.
        Sql::exec(dm->db(),
                  QStringLiteral(
                      "INSERT INTO satislar (abone_no, urun, durum) VALUES (5, '12 Kg Tüp', '1')"));
        const int before = activeCount();
        select(5);
        messages.answers = {true};
        click(QStringLiteral("sil"));
        // The confirmation text is checked by prefix only; the "yes" answer set above lets the
        // deletion go ahead.
        QVERIFY(messages.shown.last().startsWith(
            QStringLiteral("Dikkat|Müşteri bilgileri silinen kayıtlar arasına taşınacaktır.")));
        QCOMPARE(activeCount(), before - 1);
        QCOMPARE(
            Sql::scalar(dm->db(), QStringLiteral("SELECT durum FROM satislar WHERE abone_no = 5"))
                .toString(),
            QStringLiteral("0"));

        // The deleted view swaps the buttons: geriAl and tumu appear, silinenler hides, and
        // subscriber 5 is listed there.
        click(QStringLiteral("silinenler"));
        QVERIFY(form->button(QStringLiteral("geriAl"))->isVisible());
        QVERIFY(form->button(QStringLiteral("tumu"))->isVisible());
        QVERIFY(!form->button(QStringLiteral("silinenler"))->isVisible());
        QVERIFY(rowOf(5) >= 0);
        select(5);
        click(QStringLiteral("geriAl"));
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT aktif FROM abone WHERE abone_no = 5"))
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(
            Sql::scalar(dm->db(), QStringLiteral("SELECT durum FROM satislar WHERE abone_no = 5"))
                .toString(),
            QStringLiteral("1"));
        // After a restore the number search box holds his number, so the list narrows to that one
        // row and the normal view's button is back.
        QCOMPARE(form->searchBox(QStringLiteral("araNo"))->text(), QStringLiteral("5"));
        QCOMPARE(form->list()->rowCount(), 1);
        QVERIFY(form->button(QStringLiteral("silinenler"))->isVisible());
    }

    void searchAndRights()
    {
        // The combined search reaches deleted subscribers too.
        Sql::exec(dm->db(),
                  QStringLiteral("UPDATE abone SET aktif = '0', adi = 'ZEKİ' WHERE abone_no = 7"));
        // Subscriber 7 is made inactive and renamed ZEKİ; the typed "zek" is upper-cased to "ZEK"
        // and still finds him, which shows the search is not limited to active rows.
        QTest::keyClicks(form->searchBox(QStringLiteral("araAdi")), QStringLiteral("zek"));
        QCOMPARE(form->searchBox(QStringLiteral("araAdi"))->text(), QStringLiteral("ZEK"));
        QCOMPARE(form->list()->rowCount(), 1);
        QCOMPARE(child<QLabel>(*form, "aboneSayisi")->text(), QStringLiteral("Abone Sayısı : 1"));
        // Clearing the search goes back to the active subscribers only, so the row count equals
        // activeCount.
        click(QStringLiteral("temizle"));
        QCOMPARE(form->list()->rowCount(), activeCount());
        // Dragging the scroll box moves the current subscriber along.
        emit child<QTableView>(*form, "list")->verticalScrollBar()->sliderMoved(4);
        QCOMPARE(child<QTableView>(*form, "list")->currentIndex().row(), 4);
        QCOMPARE(dm->currentSubscriber().aboneNo(), form->list()->aboneNoAt(4));

        // Without `personel` no balance is seen; without `abone` "Yeni" does nothing.
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET personel = '0', abone = '0'"));
        session->reload();
        form->activated();
        QVERIFY(child<QTableView>(*form, "list")->isColumnHidden(15));
        QVERIFY(!form->field(QStringLiteral("sonbakiye"))->isVisible());
        click(QStringLiteral("yeni"));
        QCOMPARE(form->mode(), SubscriberRecordWindow::Mode::Browsing);
        // Without the abone right, "Yeni" stays in browsing mode and shows no message.
        QVERIFY(messages.shown.isEmpty());

        // Screenshots are taken only when the variable names a folder; personel is given back
        // first so the balance shows in the picture.
        if (!qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS")) {
            Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET personel = '1'"));
            session->reload();
            form->resize(1200, 760);
            form->activated();
            select(3);
            QTest::qWait(50);
            form->grab().save(qEnvironmentVariable("ZOZIR_SCREENSHOTS") +
                              QStringLiteral("/abone_kayit.png"));
        }
    }

    // Printing hands the report's parameters over in `rapor` and starts the report program with
    // the report's name.
    void printingHandsOverToTheReportProgram()
    {
        const QString out = dir->filePath(QStringLiteral("rapor_args.txt"));
        const QString script = dir->filePath(QStringLiteral("rapor.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> \"%1\"\n").arg(out).toUtf8());
        f.close();
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        // The window looks the report program up under programlar/rapor in the default QSettings,
        // which the organisation name set in initTestCase scopes.
        QSettings().setValue(QStringLiteral("programlar/rapor"), script);

        select(4);
        // Printing subscriber 4 must leave his number and the date range in the rapor table before
        // the program is started.
        click(QStringLiteral("yazdir"));
        QSqlQuery q = Sql::exec(
            dm->db(), QStringLiteral("SELECT abone_no, basla_tarih, bitis_tarih FROM rapor"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("4"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("01.01.2005"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("15.12.2026"));
        // The query is finished so its open read does not stay active while the print commands
        // below write to the database.
        q.finish();

        // The label command asks for a sequence number; the "12" given here becomes part of the
        // report name, abone_tek_etiket12.
        messages.inputs = {QStringLiteral("12")};
        for (QAction *a : child<QMenu>(*form, "menu")->actions())
            if (a->text() == QStringLiteral("Kargo Etiket") ||
                a->text() == QStringLiteral("Zarf Bas"))
                a->trigger();
        QVERIFY(messages.shown.contains(
            QStringLiteral("Kargo Etiket|Etiket sıra numarasını giriniz.")));
        auto started = [&] {
            QFile args(out);
            if (!args.open(QIODevice::ReadOnly))
                return QStringList();
            QStringList names =
                QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            names.sort(); // three programs started at once finish in any order
            return names;
        };
        // The programs run on their own, so the file is polled until all three names, sorted, are
        // there.
        QTRY_COMPARE(started(), (QStringList{"abone_no", "abone_tek_etiket12", "abone_zarf"}));

        // A report program that cannot start, or none at all: every print command says so.
        QSettings().setValue(QStringLiteral("programlar/rapor"), QStringLiteral("/yok/rapor"));
        // In the first pass the setting points at a path that does not exist, so every start
        // fails. At the end of that pass the setting is removed, so in the second pass no program
        // is configured at all. Each pass runs three print commands, and each one must show the
        // expected message once.
        for (const QString &expected :
             {QStringLiteral("Dikkat|Rapor programı başlatılamadı: /yok/rapor"),
              QStringLiteral("Dikkat|Rapor programı bulunamadı.")}) {
            messages.shown.clear();
            messages.inputs = {QStringLiteral("3")};
            click(QStringLiteral("yazdir"));
            for (QAction *a : child<QMenu>(*form, "menu")->actions())
                if (a->text() == QStringLiteral("Kargo Etiket") ||
                    a->text() == QStringLiteral("Zarf Bas"))
                    a->trigger();
            QCOMPARE(messages.shown.count(expected), 3);
            QSettings().remove(QStringLiteral("programlar/rapor"));
        }
    }

private:
    // These references are bound to the world's own members when the test object is built, so they
    // always see what world.open creates and world.close destroys.
    test::DemoWorld world;
    std::unique_ptr<QTemporaryDir> &dir = world.dir;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
    // Typing as a keyboard does, Turkish letters included (QTest types only ASCII).
    static void type(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            // A key code of 0 with the character as the event's text is enough for line edits and
            // combo boxes, which read the text, and it lets non-ASCII letters through.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    QVariant value(const char *sql) { return Sql::scalar(dm->db(), QString::fromUtf8(sql)); }
    int activeCount()
    {
        // The flag is stored as the text '1', so active subscribers are counted by comparing with
        // '1'.
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '1'"))
            .toInt();
    }
    void click(const QString &name)
    {
        QPushButton *b = form->button(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    QString text(const QString &column)
    {
        return qobject_cast<QLineEdit *>(form->field(column))->text();
    }
    // setCurrentIndex alone does not emit activated, which is a user-only signal, so it is emitted
    // by hand to make the window react as it would to a real pick.
    void choose(const QString &column, const QString &value)
    {
        auto *c = qobject_cast<QComboBox *>(form->field(column));
        const int at = c->findText(value);
        QVERIFY2(at >= 0, qPrintable(value));
        c->setCurrentIndex(at);
        emit c->activated(at);
    }
    int rowOf(int no) { return form->list()->rowOf(no); }
    void select(int no)
    {
        const int row = rowOf(no);
        QVERIFY(row >= 0);
        // Setting the view's current index is enough: the window follows the view's current row.
        child<QTableView>(*form, "list")->setCurrentIndex(form->list()->index(row, 0));
    }

    // The window takes the registry and the listing by reference. form is declared after them, so
    // it is destroyed before them.
    WindowRegistry windows;
    SubscriberListing listing;
    std::unique_ptr<SubscriberRecordWindow> form;
};

ZOZIR_TEST_MAIN(RecordWindowTest)
#include "RecordWindowTest.moc"
