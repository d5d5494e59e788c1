/*
 * Drives the call history window, the customer phones dialog and the complaints window through
 * real key and mouse events, against a database created fresh for each test in a temporary
 * directory. init points the data paths at that directory, pins the clock to a fixed moment,
 * routes message boxes into the `messages` recorder and seeds four subscribers; cleanup undoes
 * these steps in reverse order. Each test seeds calls, complaint definitions or complaints through
 * the private helpers. It shows the window with showActive so that focus-dependent keys arrive,
 * then reads results back through the widgets' object names and the database. Shown messages
 * arrive as "title|text" strings in messages.shown, and booleans queued in messages.answers answer
 * the questions the windows ask.
 */
#include "FakeMessages.h"
#include "TestMain.h"
#include "callerid/CallHistoryWindow.h"
#include "callerid/CustomerPhonesDialog.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/SortToggle.h"
#include "data/Sql.h"
#include "subscribers/ComplaintsWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

// QtTest runs each private slot as a test, calling init before it and cleanup after it, on this
// same object, so any member state carries over from one test to the next unless init resets it.
class CallsComplaintsWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new temporary directory for each test; assigning it destroys the previous one, which
        // removes the previous test's database file with it.
        dir = std::make_unique<QTemporaryDir>();
        // The data directory has to be set before the Database below is created and before any
        // window reads paths.
        AppPaths::setDataDir(dir->path());
        // Windows that default to "today" read this fixed moment, which is why the call history
        // picker and the complaint date can be compared with exact values.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        Messages::install(&messages);
        // The recorder is a member that outlives each test, so both lists are emptied here or
        // earlier tests' messages and unused answers would leak in.
        messages.shown.clear();
        messages.answers.clear();
        dm = std::make_unique<Database>();
        QVERIFY(dm->open(dir->filePath(QStringLiteral("zurudu.db"))));
        // Subscribers 12 and 27 are active with phones that the duplicate checks find; 31 has a
        // phone but aktif "0"; 40 gets only the defaults and serves as the subscriber with empty
        // phone boxes.
        addSubscriber(12, "AYŞE", "YILMAZ", {{"telefon", "02125551234"}});
        addSubscriber(27, "MEHMET", "ÖZTÜRK",
                      {{"telefon", "02164443322"}, {"telefon2", "05321112233"}});
        addSubscriber(31, "HASAN", "ÇELİK", {{"telefon", "02169998877"}, {"aktif", "0"}});
        addSubscriber(40, "FATMA", "DEMİR", {});
    }
    void cleanup()
    {
        // The database is closed first, while the recorder, the clock and the data paths it was
        // opened under are still in place.
        dm.reset();
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }

    // The opener's list stays when the window shows; the picker shows today and lists the day
    // it is set to.
    void callHistoryListsSubscriberThenDay()
    {
        // The seeded calls are two on the day before the fixed day (09:00 from 12, 17:20 from 27)
        // and three on the fixed day, one of them from 12.
        addCalls();
        CallHistoryWindow w(*dm);
        w.loadSubscriber(12);
        // The window is shown after loadSubscriber so the test can check that showing does not
        // replace the opener's list with the picker's day.
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Müşteri Telefon Aramalarını Sorgula"));
        auto *date = w.findChild<QDateEdit *>(QStringLiteral("tarih"));
        QCOMPARE(date->date(), QDate(2026, 12, 15));
        // Column 2 is "A. No"; both of subscriber 12's calls are listed even though they fall on
        // different days.
        QCOMPARE(listColumn(w, 2), (QStringList{"12", "12"}));
        QStringList titles;
        for (int c = 0; c < list(w)->model()->columnCount(); ++c)
            titles << list(w)->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Tarih", "Saat", "A. No", "Adı Soyadı", "Telefon"}));

        // Picking the previous day lists that day's two calls, with 17:20 before 09:00.
        date->setDate(QDate(2026, 12, 14));
        QCOMPARE(listColumn(w, 1), (QStringList{"17:20", "09:00"}));
        // A day without calls gives an empty list and no message, as the final check confirms.
        date->setDate(QDate(2026, 12, 13));
        QCOMPARE(list(w)->model()->rowCount(), 0);

        // Clicking a title: latest first, then earliest first.
        date->setDate(QDate(2026, 12, 14));
        QHeaderView *header = list(w)->horizontalHeader();
        // The point is 5 pixels into the "Saat" section and halfway down the header, so the click
        // lands on column 1's title.
        const QPoint onSaat(header->sectionViewportPosition(1) + 5, header->height() / 2);
        // SortToggle is reset so that the first click starts from a known state, which gives the
        // latest-first order checked next.
        SortToggle::reset();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onSaat);
        QCOMPARE(listColumn(w, 1), (QStringList{"17:20", "09:00"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onSaat);
        QCOMPARE(listColumn(w, 1), (QStringList{"09:00", "17:20"}));
        // None of the loads or sorts above may raise a message.
        QVERIFY(messages.shown.isEmpty());
    }

    void callHistorySearchBoxes()
    {
        addCalls();
        // No subscriber is loaded here; the list is filled only by the searches below.
        CallHistoryWindow w(*dm);
        showActive(&w);
        QLineEdit *aNo = edit(w, "aNo");
        QLineEdit *tel = edit(w, "telefonu");
        aNo->setFocus();
        // The quote and the letter are refused as they are typed, so the box keeps only "12".
        QTest::keyClicks(aNo, QStringLiteral("1a2'"));
        QCOMPARE(aNo->text(), QStringLiteral("12"));
        QTest::keyClicks(tel, QStringLiteral("0532"));
        // Return in the phone box runs the search; the one call from 05321112233 matches.
        QTest::keyClick(tel, Qt::Key_Return);
        QCOMPARE(listColumn(w, 4), QStringList{"05321112233"});

        // "Temizle" empties the boxes and leaves the list alone.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("temizle")), Qt::LeftButton);
        // The boxes are cleared, but the list is not searched again, so the previous result stays.
        QVERIFY(aNo->text().isEmpty() && tel->text().isEmpty());
        QCOMPARE(listColumn(w, 4), QStringList{"05321112233"});

        QLineEdit *adi = edit(w, "adi");
        // The seed holds "O'NEIL %20 SU" and "O'NEIL 20 SU"; only the first matches, so the quote
        // does not break the query and "%" is matched as a plain character. Enter, like Return,
        // runs the search.
        QTest::keyClicks(adi, QStringLiteral("O'NEIL %"));
        QTest::keyClick(adi, Qt::Key_Enter);
        QCOMPARE(listColumn(w, 3), QStringList{"O'NEIL %20 SU"});

        // A broken database: the standard warning and an empty list.
        Sql::exec(dm->db(), QStringLiteral("DROP TABLE arayanlar"));
        QTest::keyClick(adi, Qt::Key_Return);
        // Exactly one message, titled "Dikkat", and the list is left empty rather than stale.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].startsWith(QStringLiteral("Dikkat|")));
        QCOMPARE(list(w)->model()->rowCount(), 0);
    }

    void orderFontSize_data()
    {
        // Each row pairs the stored "font" setting with the point size both labels must get; an
        // empty value and a non-number both fall back to 10.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("points");
        QTest::newRow("set") << QStringLiteral("14") << 14;
        QTest::newRow("empty") << QString() << 10;
        QTest::newRow("not a number") << QStringLiteral("on") << 10;
    }
    void orderFontSize()
    {
        QFETCH(QString, stored);
        QFETCH(int, points);
        // The setting is written before the call, because applyOrderFontSize reads it from the
        // database it is given.
        dm->setSetting(QStringLiteral("font"), stored);
        QLabel address, balance;
        CallHistoryWindow::applyOrderFontSize(*dm, {&address, &balance});
        QCOMPARE(address.font().pointSize(), points);
        QCOMPARE(balance.font().pointSize(), points);
    }

    // While the record window browses the boxes only show; while it edits, typing goes into
    // its draft and nowhere else.
    void phonesReachTheDraftOnlyWhileEditing()
    {
        // Subscriber 27 is made current before the dialog is built; its telefon and telefon2 fill
        // boxes 1 and 2.
        dm->currentSubscriber().select(27);
        CustomerPhonesDialog w(*dm);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Müşteri Telefonları"));
        QCOMPARE(phone(w, 1)->text(), QStringLiteral("02164443322"));
        QCOMPARE(phone(w, 2)->text(), QStringLiteral("05321112233"));
        // Each of the ten boxes must have a QLabel buddy whose caption is its own number.
        for (int n = 1; n <= 10; ++n) {
            auto *caption = qobject_cast<QLabel *>(labelFor(w, phone(w, n)));
            QVERIFY(caption);
            QCOMPARE(caption->text(), QString::number(n));
        }

        phone(w, 4)->setFocus();
        // While the current record is not being edited, typing changes neither the box nor the
        // record's telefon4.
        QTest::keyClicks(phone(w, 4), QStringLiteral("4445566"));
        QVERIFY(phone(w, 4)->text().isEmpty());
        QVERIFY(dm->currentSubscriber().value(QStringLiteral("telefon4")).toString().isEmpty());

        dm->currentSubscriber().beginEdit();
        phone(w, 4)->setFocus();
        // Once editing, non-digits are dropped as they are typed: "44x4-55" becomes "44455".
        QTest::keyClicks(phone(w, 4), QStringLiteral("44x4-55"));
        QCOMPARE(phone(w, 4)->text(), QStringLiteral("44455"));
        // Return moves focus to box 5 and puts the text into the record's draft; the abone row in
        // the database stays empty until the record is saved.
        QTest::keyClick(phone(w, 4), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone(w, 5));
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("telefon4")).toString(),
                 QStringLiteral("44455"));
        QVERIFY(Sql::scalar(dm->db(), QStringLiteral("SELECT telefon4 FROM abone WHERE "
                                                     "abone_no = 27"))
                    .toString()
                    .isEmpty());
        QVERIFY(messages.shown.isEmpty());

        // Cancelling the edit drops the draft, empties the box again and makes it read-only.
        dm->currentSubscriber().cancel();
        QVERIFY(phone(w, 4)->text().isEmpty());
        QVERIFY(phone(w, 4)->isReadOnly());
    }

    // Leaving box "3" with another active subscriber's number asks; No keeps the cursor
    // there, Yes moves on, and from "10" Yes leaves the boxes.
    void duplicatePhoneQuestion()
    {
        // Subscriber 40 has no phones of its own, so any question can only come from the seeded
        // subscribers.
        dm->currentSubscriber().select(40);
        dm->currentSubscriber().beginEdit();
        CustomerPhonesDialog w(*dm);
        showActive(&w);
        const QString question =
            QStringLiteral("Uyarı|Bu telefon numarası daha önce 12 no`lu,\rAYŞE YILMAZ adına "
                           "kaydedilmiş.\r\rTekrar kaydetmek istiyor musunuz?");

        phone(w, 3)->setFocus();
        // The typed number differs in its area code from subscriber 12's stored 02125551234, yet
        // the question below names subscriber 12.
        QTest::keyClicks(phone(w, 3), QStringLiteral("02165551234"));
        // The answer is queued before the key that triggers the question; false stands for "No".
        messages.answers = {false};
        QTest::keyClick(phone(w, 3), Qt::Key_Tab);
        QCOMPARE(messages.shown, QStringList{question});
        // After "No", focus stays on box 3 so the number can be corrected.
        QCOMPARE(QApplication::focusWidget(), phone(w, 3));

        messages.answers = {true};
        QTest::keyClick(phone(w, 3), Qt::Key_Return);
        // Leaving the box again asks again; "Yes" lets focus move on to box 4.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), phone(w, 4));

        // A number only an inactive subscriber has: no question.
        messages.shown.clear();
        // Only inactive subscriber 31 has this number, so no question is asked.
        QTest::keyClicks(phone(w, 4), QStringLiteral("02169998877"));
        QTest::keyClick(phone(w, 4), Qt::Key_Tab);
        QVERIFY(messages.shown.isEmpty());

        phone(w, 10)->setFocus();
        QTest::keyClicks(phone(w, 10), QStringLiteral("05321112233"));
        messages.answers = {true};
        // Box 10 holds subscriber 27's second phone; after "Yes" from the last box, focus goes to
        // the dialog itself instead of wrapping around.
        QTest::keyClick(phone(w, 10), Qt::Key_Return);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Uyarı|Bu telefon numarası daha önce 27 no`lu,\r"
                                            "MEHMET ÖZTÜRK adına kaydedilmiş.\r\rTekrar "
                                            "kaydetmek istiyor musunuz?")});
        QCOMPARE(QApplication::focusWidget(), &w);
        // The number accepted with "Yes" in box 3 is kept in the draft.
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("telefon3")).toString(),
                 QStringLiteral("02165551234"));
    }

    // Four definitions: four boxes and four tick columns, the headings that hold none hidden.
    void complaintsShowOnlyDefinedKinds()
    {
        // Definitions are inserted in this order, and tick n takes the n-th text, so tick 3 reads
        // "Geç teslimat".
        addDefinitions({"Su bulanık", "Kötü koku", "Geç teslimat", "Eksik su"});
        // The later complaint ticks kind 2; the earlier one ticks kinds 1 and 4.
        addComplaint(12, "2026-12-01 09:30:00", {2});
        addComplaint(12, "2026-11-20 14:05:00", {1, 4});
        dm->currentSubscriber().select(12);
        ComplaintsWindow w(*dm);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Abone Şikayetleri - [AYŞE YILMAZ]"));
        // Of the 30 ticks and flag columns, only the first four show, and each shown column's
        // heading equals its tick's text.
        for (int n = 1; n <= 30; ++n) {
            QCOMPARE(tick(w, n)->isVisibleTo(&w), n <= 4);
            if (n <= 4)
                QCOMPARE(list(w)->model()->headerData(flagColumn(w, n), Qt::Horizontal),
                         tick(w, n)->text());
            QCOMPARE(list(w)->isColumnHidden(flagColumn(w, n)), n > 4);
        }
        QCOMPARE(tick(w, 3)->text(), QStringLiteral("Geç teslimat"));
        // With four kinds, the grupSu box stays visible and grupAmbalaj is hidden.
        QVERIFY(w.findChild<QGroupBox *>(QStringLiteral("grupSu"))->isVisibleTo(&w));
        QVERIFY(!w.findChild<QGroupBox *>(QStringLiteral("grupAmbalaj"))->isVisibleTo(&w));
        QStringList shown;
        const auto *model = list(w)->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!list(w)->isColumnHidden(c))
                shown << model->headerData(c, Qt::Horizontal).toString();
        // The sira_no and abone_no columns are hidden too, which leaves the date and the four flag
        // columns.
        QCOMPARE(shown,
                 (QStringList{"Tarih", "Su bulanık", "Kötü koku", "Geç teslimat", "Eksik su"}));

        // Oldest first; moving in the list brings the row's date and ticks.
        QCOMPARE(date(w)->dateTime(), QDateTime(QDate(2026, 11, 20), QTime(14, 5)));
        QVERIFY(tick(w, 1)->isChecked() && tick(w, 4)->isChecked() && !tick(w, 2)->isChecked());
        // Moving to row 1, in any column, loads that complaint's date and ticks into the entry
        // area.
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
        // Subscriber 12 has no complaints yet, so the list is empty and the date box falls back to
        // Clock::now.
        QCOMPARE(list(w)->model()->rowCount(), 0);
        QCOMPARE(date(w)->dateTime(), Clock::now());
        // In browse mode with no rows, only the list, "yeni" and "kapat" are usable.
        QCOMPARE(enabled(w), QStringLiteral("liste yeni kapat"));

        click(w, "yeni");
        // "yeni" switches to entry mode: the list is locked and only the entry area, "kaydet",
        // "iptal" and "kapat" are usable.
        QCOMPARE(enabled(w), QStringLiteral("giris kaydet iptal kapat"));
        date(w)->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(16, 45)));
        click(w, "kaydet");
        // After saving there is a row, so "duzenle" and "sil" become usable as well.
        QCOMPARE(enabled(w), QStringLiteral("liste yeni duzenle sil kapat"));
        QSqlRecord r = onlyComplaint();
        QCOMPARE(r.value("abone_no").toInt(), 12);
        QCOMPARE(r.value("tarih").toString(), QStringLiteral("2026-12-14 16:45:00"));
        // A new complaint stores all 30 flags as 0 and leaves web NULL.
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(r.value(QStringLiteral("sikayet%1").arg(n)).toInt(), 0);
        QVERIFY(r.value("web").isNull());

        click(w, "duzenle");
        // The click lands 6 pixels in, halfway down, which is on the check indicator, so it
        // toggles the box.
        QTest::mouseClick(tick(w, 2), Qt::LeftButton, {}, QPoint(6, tick(w, 2)->height() / 2));
        click(w, "iptal");
        // "iptal" discards the tick both on screen and in the row.
        QVERIFY(!tick(w, 2)->isChecked());
        QVERIFY(onlyComplaint().value("web").isNull());

        click(w, "duzenle");
        QTest::mouseClick(tick(w, 2), Qt::LeftButton, {}, QPoint(6, tick(w, 2)->height() / 2));
        click(w, "kaydet");
        r = onlyComplaint();
        // After saving, web holds "2" along with sikayet2 = 1.
        QCOMPARE(r.value("web").toString(), QStringLiteral("2"));
        QCOMPARE(r.value("sikayet2").toInt(), 1);
        QCOMPARE(r.value("sikayet1").toInt(), 0);

        // "sil" deletes without a question, as the empty message list at the end confirms, and
        // empties the list.
        click(w, "sil");
        QCOMPARE(
            Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM sikayet_abone")).toInt(), 0);
        QCOMPARE(list(w)->model()->rowCount(), 0);
        QVERIFY(messages.shown.isEmpty());
    }

    void screenshots()
    {
        // Runs only when ZOZIR_SCREENSHOTS names a folder; otherwise it is skipped, so normal runs
        // write no image files.
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        addCalls();

        CallHistoryWindow calls(*dm);
        calls.loadSubscriber(12);
        showActive(&calls);
        edit(calls, "aNo")->setText(QStringLiteral("12"));
        QVERIFY(calls.grab().save(folder + QStringLiteral("/aramalar.png")));
        calls.findChild<QDateEdit *>(QStringLiteral("tarih"))->setDate(QDate(2026, 12, 14));
        QVERIFY(calls.grab().save(folder + QStringLiteral("/aramalar_gun.png")));

        dm->currentSubscriber().select(27);
        dm->currentSubscriber().beginEdit();
        // The draft value is set before the dialog is built, so the picture shows an edited box 3.
        dm->currentSubscriber().setValue(QStringLiteral("telefon3"), QStringLiteral("02164443323"));
        CustomerPhonesDialog phones(*dm);
        showActive(&phones);
        QVERIFY(phones.grab().save(folder + QStringLiteral("/telefonlar.png")));
        // Cancelling drops the draft so that it does not carry into the complaints window below.
        dm->currentSubscriber().cancel();

        // Fourteen kinds fill more of the tick groups than the four used in the other tests.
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
        // A second picture is taken in edit mode.
        click(complaints, "duzenle");
        QVERIFY(complaints.grab().save(folder + QStringLiteral("/sikayet_duzenle.png")));
    }

private:
    // Builds an abone INSERT from five default columns. An entry in `more` that names one of them
    // replaces its value (31's {"aktif", "0"} replaces "1"); any other entry adds a column. One
    // "?" per column, with values bound in column order.
    void addSubscriber(int no, const char *adi, const char *soyadi,
                       const QList<std::pair<const char *, const char *>> &more)
    {
        QStringList cols = {"abone_no", "adi", "soyadi", "grup", "aktif"};
        QVariantList vals = {no, QString::fromUtf8(adi), QString::fromUtf8(soyadi),
                             QStringLiteral("Ev"), QStringLiteral("1")};
        for (const auto &[c, v] : more) {
            // indexOf gives -1 when the column is not among those listed so far.
            const int at = int(cols.indexOf(QLatin1String(c)));
            if (at >= 0) {
                vals[at] = QString::fromUtf8(v);
                continue;
            }
            cols << QLatin1String(c);
            vals << QString::fromUtf8(v);
        }
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO abone (%1) VALUES (%2)")
                      .arg(cols.join(QLatin1Char(',')),
                           QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                  vals);
    }
    void addCalls()
    {
        // Each row is zaman, saat, abone_no, adi, tel; kayit and kacinci are fixed in the INSERT.
        // The two O'NEIL rows differ only by "%20" versus "20", for the literal-match check.
        const char *calls[][5] = {
            {"14.12.2026", "09:00", "12", "AYŞE YILMAZ", "02125551234"},
            {"14.12.2026", "17:20", "27", "MEHMET ÖZTÜRK", "02164443322"},
            {"15.12.2026", "10:05", "12", "AYŞE YILMAZ", "05321112233"},
            {"15.12.2026", "10:40", "0", "O'NEIL %20 SU", "02163334455"},
            {"15.12.2026", "10:52", "0", "O'NEIL 20 SU", "02163334456"},
        };
        for (const auto &c : calls)
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO arayanlar (zaman, saat, abone_no, adi, tel, "
                                     "kayit, kacinci) VALUES (?, ?, ?, ?, ?, 'E', '1')"),
                      {QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]),
                       QString::fromUtf8(c[3]), QString::fromUtf8(c[4])});
    }
    // One row per text, inserted in list order, which the tests rely on to number the kinds.
    void addDefinitions(const QStringList &texts)
    {
        for (const QString &t : texts)
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO sikayet_tanimlama (sikayet) VALUES (?)"), {t});
    }
    // Each ticked number n adds a sikayetN column set to 1, and untouched flags keep the table
    // default; {1, 4} gives abone_no, tarih, sikayet1, sikayet4 and four placeholders.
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
    // Returns the one row of sikayet_abone. QVERIFY returns from the function it is written in, so
    // it is wrapped in void lambdas: a failure is recorded and only the lambda returns, which lets
    // this function still return a record.
    QSqlRecord onlyComplaint()
    {
        QSqlQuery q = Sql::exec(dm->db(), QStringLiteral("SELECT * FROM sikayet_abone"));
        [&] { QVERIFY(q.next()); }();
        QSqlRecord r = q.record();
        [&] { QVERIFY(!q.next()); }();
        return r;
    }
    // Shows and activates the window and waits until it is active, so key clicks reach the focused
    // widget. A failed wait is recorded and returns from here only.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    static QTableView *list(QWidget &w)
    {
        return w.findChild<QTableView *>(QStringLiteral("liste"));
    }
    // Display text of one column, read row by row from top to bottom of the current model.
    static QStringList listColumn(QWidget &w, int column)
    {
        QStringList out;
        const auto *m = list(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Q_ASSERT checks the lookup only in debug builds.
    static QLineEdit *edit(QWidget &w, const char *name)
    {
        auto *e = w.findChild<QLineEdit *>(QLatin1String(name));
        Q_ASSERT(e);
        return e;
    }
    static QLineEdit *phone(QWidget &w, int n)
    {
        // The dialog's own column(n) gives the object name of box n, so the test follows whatever
        // naming the dialog uses.
        auto *e = w.findChild<QLineEdit *>(CustomerPhonesDialog::column(n));
        Q_ASSERT(e);
        return e;
    }
    // Returns the first label whose buddy is the widget, or null if there is none.
    static QWidget *labelFor(QWidget &w, QWidget *buddy)
    {
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy() == buddy)
                return l;
        return nullptr;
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
    static void click(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QLatin1String(name));
        Q_ASSERT(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The enabled ones among the list, the entry area and the buttons, in that order.
    static QString enabled(QWidget &w)
    {
        // Names are joined by single spaces, so each whole state compares as one string.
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

    // Declared before dm, so dm is destroyed first and the database closes while its directory
    // still exists.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> dm;
    test::FakeMessages messages;
};

ZOZIR_TEST_MAIN(CallsComplaintsWindowsTest)
#include "CallsComplaintsWindowsTest.moc"
