/*
 * Qt Test UI tests for the shell: the login dialog and its growing wait after failures, the
 * first-administrator dialog, main-window commands gated by rights, the exit question with its
 * backup and logger start, release notes after an update, the status-bar modem and waiting-call
 * panels, and the window registry's creation order. Every test starts from init's fresh state: a
 * temporary data directory, a fixed clock, empty QSettings, a fake message sink and a newly opened
 * database with its session. The fake records each message as "title|text" and gives queued
 * answers to questions. cleanup tears this down again.
 */
#include "FakeMessages.h"
#include "TestMain.h"
#include "callerid/CallerIdDevice.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "shell/AboutDialog.h"
#include "shell/AppSettings.h"
#include "shell/FirstAdministratorDialog.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProcessLauncher.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace zozir;

class ShellWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real locations, and the organization
    // name gives every QSettings() in these tests the same scope.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    // The data directory is set before the database is opened inside it. The session is built on
    // that open database, so it must come last.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setDataDir(dir->path());
        // The fixed date decides the name of the dated backup copy that
        // exitAnsweredNoStartsNothing expects, bayi_2026-12-15.db.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        QSettings().clear();
        // With the fake installed, dialogs record their messages and take their answers from
        // messages.answers instead of waiting for a person.
        Messages::install(&messages);
        messages.shown.clear();
        messages.answers.clear();
        dm = std::make_unique<Database>();
        QVERIFY(dm->open(dir->filePath(QStringLiteral("zurudu.db"))));
        session = std::make_unique<Session>(*dm);
    }
    // The session was built on *dm, so it is released before the database. Settings, clock and
    // paths are reset so that no test's changes reach the next one.
    void cleanup()
    {
        session.reset();
        dm.reset();
        Messages::install(nullptr);
        QSettings().clear();
        Clock::reset();
        AppPaths::reset();
    }

    // The user name holds a quote, and the password holds a quote and non-ASCII letters, so both
    // must pass through storage and lookup unchanged.
    void loginRefusesThenAccepts()
    {
        addUser(QStringLiteral("O'Neil"), PasswordHash::hash(QStringLiteral("şi'fre")));
        LoginDialog login(*dm, *session);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.windowTitle(), QStringLiteral("Zozir - Kullanıcı Girişi"));
        // The stored program name keeps its doubled ampersand.
        QCOMPARE(dm->setting(QStringLiteral("prg_adi")).toString(),
                 QStringLiteral("Zozir - Tüp && Su Abone Takip Programı"));

        // Enter in the name box moves to the password box; Enter there logs in.
        login.userName()->setFocus();
        QTest::keyClicks(login.userName(), QStringLiteral("O'Neil"));
        QTest::keyClick(login.userName(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login.password());
        QTest::keyClicks(login.password(), QStringLiteral("yanlis"));
        QTest::keyClick(login.password(), Qt::Key_Return);
        // A wrong password gives exactly one warning, keeps the dialog open and sends focus back
        // to the name box for another try.
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Uyarı|Kullanıcı Adı ve Şifrenizi Kontrol Ediniz!")});
        QVERIFY(login.isVisible());
        QCOMPARE(QApplication::focusWidget(), login.userName());

        // Esc and the title bar cannot close it before a login.
        QTest::keyClick(&login, Qt::Key_Escape);
        QVERIFY(login.isVisible());
        // close() is refused just like Esc, which is why the dialog is still visible afterwards.
        login.close();
        QVERIFY(login.isVisible());

        login.password()->setText(QStringLiteral("şi'fre"));
        QTest::mouseClick(login.loginButton(), Qt::LeftButton);
        // The mouse path through the login button reaches the same result as Enter in the password
        // box.
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        QCOMPARE(session->loginName(), QStringLiteral("O'Neil"));
        // The pseudo-subscriber is there after the login.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 0"))
                     .toString(),
                 QStringLiteral("Kayıtlı Değil"));
    }

    // The stored password "1234" is clear text. After a successful login the same column holds a
    // value that PasswordHash::isHash accepts.
    void loginUpgradesClearTextAndExitEnds()
    {
        addUser(QStringLiteral("kasiyer"), QStringLiteral("1234"));
        LoginDialog login(*dm, *session);
        login.show();
        login.userName()->setText(QStringLiteral("kasiyer"));
        login.password()->setText(QStringLiteral("1234"));
        login.tryLogin();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(PasswordHash::isHash(
            Sql::scalar(dm->db(), QStringLiteral("SELECT sifre FROM kullanicilar")).toString()));

        // A second dialog on the same session shows that the exit button rejects the dialog and
        // hides it.
        LoginDialog again(*dm, *session);
        again.show();
        QTest::mouseClick(again.exitButton(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(!again.isVisible());
    }

    // After the third wrong password the window refuses every attempt, the right password
    // included, until the wait is over, and says so; a correct login starts over.
    void loginWaitsAfterRepeatedFailures()
    {
        addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("doğru")));
        LoginDialog login(*dm, *session);
        // The delay reads this variable instead of the real time, in milliseconds, so the test
        // moves time by hand: adding 1000 is one second.
        qint64 clock = 0;
        login.delay().setClock([&] { return clock; });
        login.show();
        login.userName()->setText(QStringLiteral("op"));
        auto attempt = [&](const QString &password) {
            login.password()->setText(password);
            QTest::keyClick(login.password(), Qt::Key_Return);
        };
        const QString wrongOnce =
            QStringLiteral("Uyarı|Kullanıcı Adı ve Şifrenizi Kontrol Ediniz!");
        // Each of the first three wrong attempts is made with the button enabled and draws one
        // warning, giving three identical entries.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(login.loginButton()->isEnabled());
            attempt(QStringLiteral("yanlış"));
        }
        QCOMPARE(messages.shown, QStringList(3, wrongOnce));

        // After the third failure the wait is 1 second. The label states it, and the button is
        // disabled.
        QVERIFY(!login.loginButton()->isEnabled());
        QVERIFY(login.waitLabel()->isVisible());
        QCOMPARE(login.waitLabel()->text(),
                 QStringLiteral("Çok sayıda hatalı giriş. Lütfen 1 saniye bekleyin."));
        // The right password is refused during the wait, and no fourth message is added.
        attempt(QStringLiteral("doğru"));
        QVERIFY(!session->loggedIn());
        QVERIFY(login.isVisible());
        QCOMPARE(messages.shown.size(), 3); // refused without a word more

        clock += 1000;
        // QTRY_VERIFY keeps the event loop running until the dialog notices that the clock has
        // moved past the wait.
        QTRY_VERIFY(login.loginButton()->isEnabled());
        QVERIFY(!login.waitLabel()->isVisible());
        // The fourth failure doubles the wait from 1 to 2 seconds.
        attempt(QStringLiteral("yanlış")); // the fourth: twice as long
        QCOMPARE(login.waitLabel()->text(),
                 QStringLiteral("Çok sayıda hatalı giriş. Lütfen 2 saniye bekleyin."));
        // 1999 ms is still inside the 2000 ms wait, so this try fails. One more millisecond
        // reaches the end of the wait.
        clock += 1999;
        attempt(QStringLiteral("doğru"));
        QVERIFY(!session->loggedIn());
        clock += 1;
        QTRY_VERIFY(login.loginButton()->isEnabled());
        attempt(QStringLiteral("doğru"));
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        // A successful login sets the failure count back to 0.
        QCOMPARE(login.delay().failures(), 0);
    }

    // On an empty database, mismatched passwords give a warning and create no user. Matching ones
    // create the user, log in and grant every right from Rights::all(). Each right's column name
    // is the failure text if that right is missing.
    void firstAdministratorOnAnEmptyDatabase()
    {
        QVERIFY(!session->hasUsers());
        FirstAdministratorDialog first(*session);
        first.show();
        first.userName()->setText(QStringLiteral("Yönetici"));
        first.password()->setText(QStringLiteral("gizli1"));
        first.repeat()->setText(QStringLiteral("gizli2"));
        first.save();
        QCOMPARE(messages.shown.last(), QStringLiteral("Uyarı|Şifreler birbirini tutmuyor."));
        QVERIFY(!session->hasUsers());
        first.repeat()->setText(QStringLiteral("gizli1"));
        first.save();
        QCOMPARE(first.result(), int(QDialog::Accepted));
        QVERIFY(session->loggedIn());
        for (const RightEntry &r : Rights::all())
            QVERIFY2(session->can(r.right), qPrintable(r.column));
    }

    // A command without its right does nothing and says nothing; with it, its window opens.
    void toolbarCommandsAreGatedSilently()
    {
        // The user gets only the kasa_ana right, so "kasa" may open its window but "ayarlar" may
        // not.
        addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")),
                {QStringLiteral("kasa_ana")});
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        QWidget settings, cash;
        // The factories return widgets owned by the test, and createAll builds them without a
        // parent. Whether a window became visible then shows whether its command ran.
        windows.add(WindowId::Settings, WindowRegistry::Placement::Hidden,
                    [&] { return &settings; });
        windows.add(WindowId::Cash, WindowRegistry::Placement::Hidden, [&] { return &cash; });
        windows.createAll(nullptr);

        form.command(QStringLiteral("ayarlar"))->trigger();
        QVERIFY(!settings.isVisible());
        form.command(QStringLiteral("kasa"))->trigger();
        QVERIFY(cash.isVisible());
        QVERIFY(messages.shown.isEmpty());
        // A command whose window is not registered ("Hatırlatmalar" here): nothing happens.
        form.command(QStringLiteral("hatirlatmalar"))->trigger();
        QVERIFY(messages.shown.isEmpty());

        // The right counts as it stands when the command starts.
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET ayarlar = '1'"));
        session->reload();
        form.command(QStringLiteral("ayarlar"))->trigger();
        QVERIFY(settings.isVisible());

        // Captions as the dealer reads them, in their order.
        QStringList captions;
        for (QAction *a : form.toolBar()->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"Aboneler", "Arama&&Satış", "Ürün && Stok", "Kasa",
                                        "Ayarlar", "Hatırlatmalar", "SMS", "Diğer", "Araçlar",
                                        "Destek İste", "Yardım", "Kapat"}));
        QCOMPARE(form.command(QStringLiteral("aboneler"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(form.command(QStringLiteral("aramaSatis"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(form.command(QStringLiteral("aboneler"))->toolTip(),
                 QStringLiteral("Abone bilgileri formunu açar."));
    }

    // The "no" answer to the exit question starts nothing. The "yes" answer quits once, starts the
    // configured call logger and writes the program's own dated backup.
    void exitAnsweredNoStartsNothing()
    {
        addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        // With admin.yedek set, a "yes" at exit produces the dated copy checked at the end.
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET yedek = 'True'"));
        const QString marker = dir->filePath(QStringLiteral("kaydedici.txt"));
        // The call-logger program is a shell script that only creates the marker file, so a start
        // of the program shows up as that file.
        ProcessLauncher::setting(ProcessLauncher::Program::CallLogger)
            .setValue(writeScript(QStringLiteral("kaydedici.sh"), marker));
        const QString backups = dir->filePath(QStringLiteral("yedekler"));
        AppSettings::setBackup(backups, QStringLiteral("bayi"));

        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        int quits = 0;
        // form.quit is replaced by a counter, so the test can count quits and check the form's
        // state afterwards.
        form.quit = [&] { ++quits; };
        form.show();

        // The single queued "false" answers the exit question triggered by the title-bar close.
        messages.answers = {false};
        form.close(); // the title bar's close asks too
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Program kapatılacaktır. Emin misiniz ?\n"
                                "Düzenli olarak yedek almayı unutmayınız."));
        QVERIFY(form.isVisible());
        QCOMPARE(quits, 0);
        // The 200 ms wait gives a wrongly started logger time to create its marker before its
        // absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));
        QVERIFY(!QDir(backups).exists());

        messages.answers = {true};
        // exitProcedure returns true on a "yes" answer and calls quit exactly once.
        QVERIFY(form.exitProcedure());
        QCOMPARE(quits, 1);
        QTRY_VERIFY(QFile::exists(marker)); // the companion logger keeps logging calls
        // No backup program configured: the program's own dated copy.
        QVERIFY(QFile::exists(backups + QStringLiteral("/bayi_2026-12-15.db")));
    }

    void releaseNotesShownOnceAfterAnUpdate()
    {
        addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        QFile notes(dir->filePath(QStringLiteral("versiyon.rtf")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("{\\rtf1\\ansi\\ansicpg1254 S\\'fcr\\'fcm notlar\\'fd\\par}");
        notes.close();
        // A stored version older than the built one makes the first main window count as the first
        // run after an update.
        QSettings().setValue(QStringLiteral("Versiyon"), QStringLiteral("0.0.1"));
        AppSettings::noteRunningVersion();

        // Two runs against the same settings: the first shows the About dialog on page 1 by
        // itself, and the second shows no modal dialog at all.
        for (int run = 0; run < 2; ++run) {
            WindowRegistry windows;
            MainWindow form(*dm, *session, windows);
            windows.add(WindowId::About, WindowRegistry::Placement::Hidden,
                        [&] { return new AboutDialog(*dm, form, &form); });
            windows.createAll(nullptr);
            auto *about = qobject_cast<AboutDialog *>(windows.window(WindowId::About));
            connect(&form, &MainWindow::aboutRequested, about, &AboutDialog::showPage);
            QCOMPARE(form.statusPanel(1)->text(),
                     QStringLiteral("Versiyon : ") + AppSettings::builtVersion());
            QCOMPARE(about->releaseNotes(), QStringLiteral("Sürüm notları"));
            int shownOnPage = -1;
            // Every 20 ms the timer closes any active modal widget and records the About page
            // showing at that moment. shownOnPage stays -1 if nothing was opened during the 300 ms
            // wait.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    shownOnPage = about->pages()->currentIndex();
                    modal->close();
                }
            });
            closer.start(20);
            form.show();
            QTest::qWait(300);
            QCOMPARE(shownOnPage, run == 0 ? 1 : -1);
            QCOMPARE(form.statusPanel(0)->text(), QStringLiteral("Kullanıcı : op"));
        }
    }

    // What the operator must not miss stays at the end of the status bar: a modem that is gone
    // (until it is back) and calls the database could not take yet (until they are written).
    void statusBarShowsTheModemAndTheCallsThatWait()
    {
        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        CallerIntake intake(*dm);
        CallerIdHost host(
            *dm, intake,
            {{}, {}, QStringLiteral("zozir-ui-%1").arg(QCoreApplication::applicationPid())});
        form.watchModem(host);
        connect(&intake, &CallerIntake::waitingChanged, &form, &MainWindow::showWaitingCalls);
        form.show();
        QLabel *modem = form.modemStatePanel();
        QLabel *waiting = form.waitingCallsPanel();
        QVERIFY(!modem->isVisible());
        QVERIFY(!waiting->isVisible());

        const QString lost = QStringLiteral("Modem bağlantısı koptu; yeniden bağlanmayı deniyor…");
        emit host.modemStateChanged(false, lost);
        QVERIFY(modem->isVisible());
        QCOMPARE(modem->text(), QStringLiteral("Modem: bağlantı yok"));
        QCOMPARE(form.statusBar()->currentMessage(), lost);
        emit host.modemStateChanged(true, QStringLiteral("Modem yeniden bağlandı."));
        QCOMPARE(modem->text(), QStringLiteral("Modem: bağlı"));
        QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("Modem yeniden bağlandı."));
        // A false state with an empty text hides the panel and clears the status message, instead
        // of reporting a lost modem.
        emit host.modemStateChanged(false, {}); // switched off in the settings
        QVERIFY(!modem->isVisible());
        QVERIFY(form.statusBar()->currentMessage().isEmpty());

        // The trigger makes every insert into arayanlar fail with "disk dolu". The received call
        // then waits in the intake, and the panel shows the count and the error.
        Sql::exec(dm->db(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar "
                                           "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        QCOMPARE(
            host.receive({DeviceCall::Kind::SingleLine, QStringLiteral("05321234567"), {}, {}}),
            QString());
        QVERIFY(waiting->isVisible());
        QCOMPARE(waiting->text(), QStringLiteral("1 arama yazılmayı bekliyor"));
        QVERIFY(waiting->toolTip().contains(QStringLiteral("disk dolu")));
        Sql::exec(dm->db(), QStringLiteral("DROP TRIGGER refuse"));
        // After the trigger is dropped, writeWaiting stores the waiting call, hides the panel and
        // leaves exactly one row.
        QVERIFY(intake.writeWaiting());
        QVERIFY(!waiting->isVisible());
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(),
                 1);
    }

    // The factories run in the order the ids were added, and created() reports that same order.
    // Showing an id that was never added returns false.
    void registryKeepsTheCreationOrder()
    {
        WindowRegistry windows;
        QList<WindowId> made;
        for (WindowId id : {WindowId::SubscriberRecord, WindowId::Settings, WindowId::Cash})
            windows.add(id, WindowRegistry::Placement::Hidden, [&made, id] {
                made << id;
                return new QWidget;
            });
        windows.createAll(nullptr);
        QCOMPARE(made,
                 (QList<WindowId>{WindowId::SubscriberRecord, WindowId::Settings, WindowId::Cash}));
        QCOMPARE(windows.created(), made);
        QVERIFY(!windows.show(WindowId::Stock));
        // createAll was given no parent, so the test deletes the widgets it made.
        for (WindowId id : made)
            delete windows.window(id);
    }

private:
    // Builds an INSERT with one placeholder per column. Each right becomes an extra column set to
    // '1'. For example, name, password and one right give the columns
    // "kullanici_adi,sifre,kasa_ana" and the values "?,?,?".
    void addUser(const QString &name, const QString &stored, const QStringList &rights = {})
    {
        QStringList cols = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
        QVariantList vals = {name, stored};
        for (const QString &r : rights) {
            cols << r;
            vals << QStringLiteral("1");
        }
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                      .arg(cols.join(QLatin1Char(',')),
                           QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                  vals);
    }
    // Writes a shell script into the temporary directory that only creates the marker file, then
    // sets owner read, write and execute permissions so it can be started.
    QString writeScript(const QString &name, const QString &marker)
    {
        const QString path = dir->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\ntouch \"%1\"\n").arg(marker).toUtf8());
        f.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    // Replaced in each init. Destroying the previous QTemporaryDir removes its directory together
    // with the database inside.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> dm;
    std::unique_ptr<Session> session;
    test::FakeMessages messages;
};

ZOZIR_TEST_MAIN(ShellWindowsTest)
#include "ShellWindowsTest.moc"
