/*
 * Drives the main window through test::BlankWorld, which opens a database and records message
 * boxes in FakeMessages, whose queued answers settle yes/no prompts. The tests cover commands
 * gated by user rights, the exit prompt and what a confirmed exit starts, release notes shown once
 * after a version change, and the status bar's modem and waiting-call labels. QSettings is cleared
 * before and after each test, and QStandardPaths test mode with its own organization name keeps
 * settings apart from a real install. The Session is built after the world opens and reset before
 * it closes, because it holds the database by reference.
 */
#include "shell/MainWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "callerid/CallerIdDevice.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "shell/AboutDialog.h"
#include "shell/AppSettings.h"
#include "shell/ProcessLauncher.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using namespace zozir;
using test::child;

class MainWindowTest : public QObject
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
        // Must come after world.open(), which fills dm; the Session is built on *dm.
        session = std::make_unique<Session>(*dm);
    }
    void cleanup()
    {
        session.reset();
        world.close();
        QSettings().clear();
    }

    // A command without its right does nothing and says nothing; with it, its window opens.
    void toolbarCommandsAreGatedSilently()
    {
        // The user holds only the 'kasa_ana' right, so 'kasa' should open its window and 'ayarlar'
        // should not.
        test::addUser(*dm, QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")),
                      {QStringLiteral("kasa_ana")});
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        QWidget settings, cash;
        // With Hidden placement both widgets stay invisible until a command shows them, so
        // isVisible tells whether the command went through.
        windows.add(WindowId::Settings, WindowRegistry::Placement::Hidden,
                    [&] { return &settings; });
        windows.add(WindowId::Cash, WindowRegistry::Placement::Hidden, [&] { return &cash; });
        windows.createAll(nullptr);

        form.command(QStringLiteral("ayarlar"))->trigger();
        QVERIFY(!settings.isVisible());
        form.command(QStringLiteral("kasa"))->trigger();
        QVERIFY(cash.isVisible());
        // A refused command shows no message box at all.
        QVERIFY(messages.shown.isEmpty());
        // A command whose window is not registered ("Hatırlatmalar" here): nothing happens.
        form.command(QStringLiteral("hatirlatmalar"))->trigger();
        QVERIFY(messages.shown.isEmpty());

        // The right counts as it stands when the command starts.
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET ayarlar = '1'"));
        // The right is granted in the table and reloaded into the session; the next trigger must
        // honour it without rebuilding the window.
        session->reload();
        form.command(QStringLiteral("ayarlar"))->trigger();
        QVERIFY(settings.isVisible());

        // Captions as the dealer reads them, in their order.
        QStringList captions;
        // Separators are skipped so only captions are compared; "&&" is Qt's escaped ampersand in
        // action text.
        for (QAction *a : child<QToolBar>(form, "ToolBar2")->actions())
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

    void exitAnsweredNoStartsNothing()
    {
        test::addUser(*dm, QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        // Turns on the backup at exit, which the dated copy checked at the end depends on.
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET yedek = 'True'"));
        const QString marker = world.dir->filePath(QStringLiteral("kaydedici.txt"));
        // The call-logger setting points at a script that creates the marker file, so the file's
        // existence shows the program was started.
        ProcessLauncher::setting(ProcessLauncher::Program::CallLogger)
            .setValue(writeScript(QStringLiteral("kaydedici.sh"), marker));
        const QString backups = world.dir->filePath(QStringLiteral("yedekler"));
        AppSettings::setBackup(backups, QStringLiteral("bayi"));

        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        int quits = 0;
        // quit is replaced by a counter so a confirmed exit does not end the test process.
        form.quit = [&] { ++quits; };
        form.show();

        // The prompt gets one queued "no".
        messages.answers = {false};
        form.close(); // the title bar's close asks too
        // FakeMessages records each message as "title|text".
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Program kapatılacaktır. Emin misiniz ?\n"
                                "Düzenli olarak yedek almayı unutmayınız."));
        QVERIFY(form.isVisible());
        QCOMPARE(quits, 0);
        // Gives a wrongly started process time to create the marker before its absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));
        QVERIFY(!QDir(backups).exists());

        messages.answers = {true};
        QVERIFY(form.exitProcedure());
        QCOMPARE(quits, 1);
        // The launched script runs on its own, so the check is retried until the file appears.
        QTRY_VERIFY(QFile::exists(marker)); // the companion logger keeps logging calls
        // No backup program configured: the program's own dated copy.
        QVERIFY(QFile::exists(backups + QStringLiteral("/bayi_2026-12-15.db")));
    }

    void releaseNotesShownOnceAfterAnUpdate()
    {
        test::addUser(*dm, QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
        QVERIFY(session->login(QStringLiteral("op"), QStringLiteral("x")));
        QFile notes(world.dir->filePath(QStringLiteral("versiyon.rtf")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("{\\rtf1\\ansi\\ansicpg1254 S\\'fcr\\'fcm notlar\\'fd\\par}");
        notes.close();
        // An older stored version followed by noteRunningVersion sets up the after-update state;
        // the notes should pop up on the first run only.
        QSettings().setValue(QStringLiteral("Versiyon"), QStringLiteral("0.0.1"));
        AppSettings::noteRunningVersion();

        // Each run builds a fresh window; run 0 expects the About dialog on page 1, and run 1
        // expects no dialog.
        for (int run = 0; run < 2; ++run) {
            WindowRegistry windows;
            MainWindow form(*dm, *session, windows);
            windows.add(WindowId::About, WindowRegistry::Placement::Hidden,
                        [&] { return new AboutDialog(*dm, form, &form); });
            windows.createAll(nullptr);
            auto *about = qobject_cast<AboutDialog *>(windows.window(WindowId::About));
            connect(&form, &MainWindow::aboutRequested, about, &AboutDialog::showPage);
            QCOMPARE(child<QLabel>(form, "SBar1")->text(),
                     QStringLiteral("Versiyon : ") + AppSettings::builtVersion());
            QCOMPARE(about->releaseNotes(), QStringLiteral("Sürüm notları"));
            int shownOnPage = -1;
            // Polls every 20 ms for a modal widget, notes which About page is current and closes
            // the modal so the wait is not blocked; shownOnPage stays -1 if no modal appears.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    shownOnPage = child<QTabWidget>(*about, "pages")->currentIndex();
                    modal->close();
                }
            });
            closer.start(20);
            form.show();
            QTest::qWait(300);
            QCOMPARE(shownOnPage, run == 0 ? 1 : -1);
            QCOMPARE(child<QLabel>(form, "SBar0")->text(), QStringLiteral("Kullanıcı : op"));
        }
    }

    // What the operator must not miss stays at the end of the status bar: a modem that is gone
    // (until it is back) and calls the database could not take yet (until they are written).
    void statusBarShowsTheModemAndTheCallsThatWait()
    {
        WindowRegistry windows;
        MainWindow form(*dm, *session, windows);
        CallerIntake intake(*dm);
        // The third field is made unique by process id so that concurrent test processes use
        // different values.
        CallerIdHost host(
            *dm, intake,
            {{}, {}, QStringLiteral("zozir-ui-%1").arg(QCoreApplication::applicationPid())});
        form.watchModem(host);
        connect(&intake, &CallerIntake::waitingChanged, &form, &MainWindow::showWaitingCalls);
        form.show();
        QLabel *modem = child<QLabel>(form, "modemDurumu");
        QLabel *waiting = child<QLabel>(form, "bekleyenAramalar");
        QVERIFY(!modem->isVisible());
        QVERIFY(!waiting->isVisible());

        const QString lost = QStringLiteral("Modem bağlantısı koptu; yeniden bağlanmayı deniyor…");
        // Emitting the host's signal directly drives the form without a device.
        emit host.modemStateChanged(false, lost);
        QVERIFY(modem->isVisible());
        QCOMPARE(modem->text(), QStringLiteral("Modem: bağlantı yok"));
        QCOMPARE(form.statusBar()->currentMessage(), lost);
        emit host.modemStateChanged(true, QStringLiteral("Modem yeniden bağlandı."));
        QCOMPARE(modem->text(), QStringLiteral("Modem: bağlı"));
        QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("Modem yeniden bağlandı."));
        // A false state with an empty message should hide the modem label and clear the status
        // message.
        emit host.modemStateChanged(false, {}); // switched off in the settings
        QVERIFY(!modem->isVisible());
        QVERIFY(form.statusBar()->currentMessage().isEmpty());

        // Makes every insert into arayanlar abort with 'disk dolu', so incoming calls cannot be
        // written.
        Sql::exec(dm->db(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar "
                                           "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        // receive returns an empty string here, and the call is expected to be kept waiting rather
        // than lost.
        QCOMPARE(
            host.receive({DeviceCall::Kind::SingleLine, QStringLiteral("05321234567"), {}, {}}),
            QString());
        QVERIFY(waiting->isVisible());
        QCOMPARE(waiting->text(), QStringLiteral("1 arama yazılmayı bekliyor"));
        // The tooltip carries the database error text.
        QVERIFY(waiting->toolTip().contains(QStringLiteral("disk dolu")));
        Sql::exec(dm->db(), QStringLiteral("DROP TRIGGER refuse"));
        // With the trigger dropped, the waiting call is written; the count of 1 shows it was
        // stored exactly once.
        QVERIFY(intake.writeWaiting());
        QVERIFY(!waiting->isVisible());
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(),
                 1);
    }

private:
    // Writes an owner-executable shell script that only touches the marker path.
    QString writeScript(const QString &name, const QString &marker)
    {
        const QString path = world.dir->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\ntouch \"%1\"\n").arg(marker).toUtf8());
        f.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    test::BlankWorld world;
    // References into world so the tests can use dm and messages directly; they are declared after
    // world, so they bind to a member that is already constructed.
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
    std::unique_ptr<Session> session;
};

ZOZIR_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
