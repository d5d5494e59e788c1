/*
 * Checks the about box that is built over a demo world and its main window. The version page must
 * carry the built version and the release notes, taken either from the program itself or from an
 * RTF file left by an update. The contact area must show only contact details that hold real text.
 * Each test starts from cleared settings and a freshly opened world, and tears the main window
 * down before the world it refers to.
 */
#include "DemoWorld.h"
#include "TestMain.h"
#include "data/Settings.h"
#include "shell/AboutDialog.h"
#include "shell/AppSettings.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

using namespace zozir;

// "Hakkında": what the box says about the program, and nothing it does not know.
class AboutDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends standard paths, and so any file the dialog reads, to test locations
        // instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // Cleared before each test so contact values set by one test cannot leak into the next.
        QSettings().clear();
        QVERIFY(world.open(3));
        main = std::make_unique<MainWindow>(*world.dm, *world.session, windows);
    }
    void cleanup()
    {
        // The main window holds references into the world, so it is destroyed first.
        main.reset();
        world.close();
        QSettings().clear();
    }

    void versionPageShowsTheVersionAndTheNotes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("notes");
        // An empty RTF means no file is written, so the dialog must fall back to the program's own
        // notes.
        QTest::newRow("the program's own notes") << QByteArray() << AppSettings::releaseNotes();
        QTest::newRow("notes an update brought")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1254 Yeni s\\'fcr\\'fcm\\par}")
            << QStringLiteral("Yeni sürüm");
    }
    void versionPageShowsTheVersionAndTheNotes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, notes);
        if (!rtf.isEmpty()) {
            // Written where the dialog looks for an update's notes; the expected text is this
            // RTF's readable content.
            QFile file(AppPaths::file(QStringLiteral("versiyon.rtf")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(rtf);
        }
        AboutDialog about(*world.dm, *main);
        auto *page = about.findChild<QTextEdit *>(QStringLiteral("versiyonBilgisi"));
        QVERIFY(page);
        const QString text = page->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Program sürümü : ") + AppSettings::builtVersion()),
                 qPrintable(text));
        // Guards the check below, since an empty notes string would be contained in any text.
        QVERIFY(!notes.trimmed().isEmpty());
        QVERIFY2(text.contains(notes), qPrintable(text));
        QCOMPARE(about.releaseNotes(), notes);

        // One button, Qt's own "OK" in Turkish, that closes the box.
        const auto buttons = about.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        // The ampersand is Qt's shortcut marker, which the translated text may or may not carry.
        QCOMPARE(buttons.first()->text().remove(QLatin1Char('&')), QStringLiteral("Tamam"));
        about.show();
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void onlyTheContactsThatAreKnownAreShown()
    {
        Settings::Contact::phone.setValue(QStringLiteral("0850 000 00 00"));
        // Blank-only text must count as unknown, just like the web address that is never set.
        Settings::Contact::email.setValue(QStringLiteral("   ")); // nothing but blanks
        AboutDialog about(*world.dm, *main);
        auto *phone = about.findChild<QLabel *>(QStringLiteral("telefon"));
        QVERIFY(phone);
        QCOMPARE(phone->text(), QStringLiteral("0850 000 00 00"));
        QVERIFY(!about.findChild<QLabel *>(QStringLiteral("eposta")));
        QVERIFY(!about.findChild<QLabel *>(QStringLiteral("web")));
        QStringList texts;
        for (const QLabel *l : about.findChildren<QLabel *>())
            texts << l->text();
        // No dash placeholder or caption is left for an unknown entry, while the phone keeps its
        // caption.
        QVERIFY2(!texts.contains(QStringLiteral("-")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("E-posta :")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("Web :")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Telefon :")), qPrintable(texts.join(u'|')));
    }

private:
    test::DemoWorld world;
    WindowRegistry windows;
    std::unique_ptr<MainWindow> main;
};

ZOZIR_TEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
