// Qt's own texts in Turkish on a machine that speaks another language: the test runs under the
// C locale (LANG, LC_ALL in tests/ui/CMakeLists.txt), set up as the program is (ZOZIR_TEST_MAIN).
#include "TestMain.h"
#include "shell/FormHelpers.h"
#include "shell/MessageBoxMessages.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace zozir;

namespace {

// Removes every '&' shortcut mark, so "&Kopyala" becomes "Kopyala"; an escaped "&&" disappears
// entirely.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Every text a window shows on its buttons, labels and frames, without the shortcut marks.
QStringList textsOf(const QWidget &window)
{
    // The title comes first, then texts from the whole child tree, because findChildren searches
    // recursively. Duplicates are kept.
    QStringList texts{plain(window.windowTitle())};
    for (const auto *b : window.findChildren<QAbstractButton *>())
        texts << plain(b->text());
    for (const auto *l : window.findChildren<QLabel *>())
        texts << plain(l->text());
    for (const auto *g : window.findChildren<QGroupBox *>())
        texts << plain(g->title());
    return texts;
}

// Returns the expected texts that have no exact match in shown, in expected order. "Kopyalar:"
// must therefore match with its colon.
QStringList missing(const QStringList &shown, const QStringList &expected)
{
    QStringList lost;
    for (const QString &e : expected)
        if (!shown.contains(e))
            lost << e;
    return lost;
}

QString monthShown(const QCalendarWidget &calendar)
{
    // This is Qt's own object name for the month button. If no button has that name, a readable
    // placeholder makes the comparison fail with a clear message.
    const auto *month =
        calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    return month ? month->text() : QStringLiteral("(no month button)");
}

} // namespace

class TurkishQtTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The machine does not speak Turkish: whatever is Turkish below came from the program.
        QVERIFY2(QLocale::system().language() != QLocale::Turkish,
                 qPrintable(QLocale::system().name()));
    }

    void textBoxMenusAreTurkish_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("QLineEdit") << QStringLiteral("QLineEdit");
        QTest::newRow("QPlainTextEdit") << QStringLiteral("QPlainTextEdit");
    }
    void textBoxMenusAreTurkish()
    {
        QFETCH(QString, box);
        // The menu belongs to its box.
        QLineEdit line(QStringLiteral("AYŞE KAYA"));
        // Both boxes are built; the row's name decides which one supplies the menu.
        QPlainTextEdit text(QStringLiteral("AYŞE KAYA"));
        QMenu *menu = nullptr;
        if (box == QLatin1String("QLineEdit")) {
            line.selectAll();
            menu = line.createStandardContextMenu();
        } else {
            text.selectAll();
            menu = text.createStandardContextMenu();
        }
        QStringList shown;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator())
                shown << plain(a->text()).section(QLatin1Char('\t'), 0, 0);
        const QStringList lost = missing(
            shown, {QStringLiteral("Geri al"), QStringLiteral("Yinele"), QStringLiteral("Kes"),
                    QStringLiteral("Kopyala"), QStringLiteral("Yapıştır"), QStringLiteral("Sil"),
                    QStringLiteral("Tümünü Seç")});
        // On failure it prints everything the menu showed, not only what was lost.
        QVERIFY2(lost.isEmpty(), qPrintable(shown.join(QLatin1String(", "))));
    }

    void datePickersNameTurkishMonths_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("month");
        // The rows cover months whose names use Turkish letters (Ş, ğ) as well as a plain one.
        QTest::newRow("Ocak") << QDate(2026, 1, 5) << QStringLiteral("Ocak");
        QTest::newRow("Şubat") << QDate(2026, 2, 10) << QStringLiteral("Şubat");
        QTest::newRow("Ağustos") << QDate(2026, 8, 31) << QStringLiteral("Ağustos");
    }
    void datePickersNameTurkishMonths()
    {
        QFETCH(QDate, day);
        QFETCH(QString, month);
        QCalendarWidget calendar;
        // The selected date decides which month the button names.
        calendar.setSelectedDate(day);
        QCOMPARE(monthShown(calendar), month);

        // The program's day picker: its popup calendar, and its text stays "dd.MM.yyyy".
        QWidget form;
        // The program's own picker helper; its popup calendar must agree with the plain widget.
        QDateEdit *picker = dayPicker(&form);
        picker->setDate(day);
        QCOMPARE(monthShown(*picker->calendarWidget()), month);
        // The edit's text keeps the numeric format whatever language the month names use.
        QCOMPARE(picker->text(), day.toString(QStringLiteral("dd.MM.yyyy")));

        // The days' heads: the week starts on Monday, "Pzt".
        const auto *days =
            calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // Row 0 holds the day names and column 0 the week numbers, so index (0, 1) is the first
        // weekday's head.
        QCOMPARE(days->model()->index(0, 1).data().toString(), QStringLiteral("Pzt"));
    }

    void printDialogIsTurkish()
    {
        QPrinter printer;
        // The dialog is never shown; its texts are read from its widget tree.
        QPrintDialog dialog(&printer);
        const QStringList shown = textsOf(dialog);
        const QStringList lost =
            missing(shown, {QStringLiteral("Yazdır"), QStringLiteral("İptal"),
                            QStringLiteral("Özellikler"), QStringLiteral("Kopyalar:")});
        // The message lists what was lost, then, after " | ", everything shown.
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1String(", ")) + QLatin1String(" | ") +
                                            shown.join(QLatin1String(", "))));
    }

    void fileDialogIsTurkish_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // The accept mode is stored as an int and cast back in the test.
        QTest::newRow("photo") << int(QFileDialog::AcceptOpen)
                               << QStringList{QStringLiteral("Aç"), QStringLiteral("İptal"),
                                              QStringLiteral("Dosya adı:")};
        QTest::newRow("PDF") << int(QFileDialog::AcceptSave)
                             << QStringList{QStringLiteral("Kaydet"), QStringLiteral("İptal"),
                                            QStringLiteral("Dosya adı:")};
    }
    void fileDialogIsTurkish()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        // Qt's own dialog, as on a machine without a desktop's file chooser.
        QFileDialog dialog(nullptr, QStringLiteral("Dosya"), QDir::tempPath());
        // Without this option the dialog would be a platform chooser with no Qt widgets to read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The accept mode switches the accept button between "Aç" and "Kaydet".
        dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
        const QStringList shown = textsOf(dialog);
        const QStringList lost = missing(shown, expected);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1String(", ")) + QLatin1String(" | ") +
                                            shown.join(QLatin1String(", "))));
    }

    // The message boxes set no button texts of their own: Qt's Turkish is what the dealer reads,
    // and a question still defaults to "Hayır".
    void messageBoxesAnswerInTurkish_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("preferred");
        // An empty preferred value means the default button is not checked for that box.
        QTest::newRow("warning") << QStringLiteral("warning")
                                 << QStringList{QStringLiteral("Tamam")} << QString();
        QTest::newRow("information")
            << QStringLiteral("information") << QStringList{QStringLiteral("Tamam")} << QString();
        QTest::newRow("question") << QStringLiteral("question")
                                  << QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}
                                  << QStringLiteral("Hayır");
        QTest::newRow("input") << QStringLiteral("input")
                               << QStringList{QStringLiteral("Tamam"), QStringLiteral("İptal")}
                               << QString();
    }
    void messageBoxesAnswerInTurkish()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, buttons);
        QFETCH(QString, preferred);
        QStringList shown;
        QString preferredShown;
        // Read the box while it waits for the dealer, then close it.
        QTimer::singleShot(0, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            // With no modal box, nothing is read: shown stays empty and the comparison below
            // fails.
            if (!box)
                return;
            for (const auto *b : box->findChildren<QPushButton *>()) {
                shown << plain(b->text());
                // The button marked as default is the one Enter would press.
                if (b->isDefault())
                    preferredShown = plain(b->text());
            }
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->reject();
        });
        MessageBoxMessages boxes;
        if (kind == QLatin1String("warning"))
            boxes.warning(QStringLiteral("Dikkat"), QStringLiteral("Metin"));
        else if (kind == QLatin1String("information"))
            boxes.information(QStringLiteral("Bilgi"), QStringLiteral("Metin"));
        else if (kind == QLatin1String("question"))
            QVERIFY(!boxes.question(QStringLiteral("Soru"), QStringLiteral("Metin")));
        else {
            // ok starts as true, so a false shows the input box set it on rejection.
            bool ok = true;
            boxes.input(QStringLiteral("Giriş"), QStringLiteral("Metin"), &ok);
            QVERIFY(!ok);
        }
        // Sorting both lists makes the comparison independent of the order the buttons are found
        // in.
        shown.sort();
        buttons.sort();
        QCOMPARE(shown, buttons);
        if (!preferred.isEmpty())
            QCOMPARE(preferredShown, preferred);
    }
};

ZOZIR_TEST_MAIN(TurkishQtTest)
#include "TurkishQtTest.moc"
