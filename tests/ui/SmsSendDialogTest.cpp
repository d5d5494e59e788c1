/*
 * Drives SmsSendDialog against a FakeGsmModem reached through a pseudo-terminal path. The path is
 * written into the admin table before the SmsOutbox is built on the same database. The tests fill
 * the message and number boxes, either through fill() or by key clicks, and press the dialog's
 * buttons. They then check the dialog's state, the commands the modem received and the
 * bekleyen_sms table. Warnings and yes/no questions go through world.messages: each shown box is
 * recorded as "title|text", and queued answers decide the questions.
 */
#include "messaging/SmsSendDialog.h"
#include "FakeGsmModem.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "messaging/SmsOutbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;
using test::FakeGsmModem;

class SmsSendDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode and the organization name keep settings and standard paths away from a real
        // user's.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QVERIFY(world.open());
        fake = std::make_unique<FakeGsmModem>();
        // An empty slave path means the fake modem has no terminal; the tests would then have no
        // port to write into the settings.
        QVERIFY(!fake->slavePath().isEmpty());
        // The port is set before the outbox is built on this database, and bekleyen_suresi is
        // zeroed in the same statement.
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET sms_port = ?, bekleme_suresi = '0'"),
                  {fake->slavePath()});
        outbox = std::make_unique<SmsOutbox>(dm->db());
        // Two seconds for a modem answer stays well inside the five-second waits the tests use.
        outbox->modem().setAnswerTimeout(2000);
    }
    void cleanup()
    {
        // The outbox goes before the modem it talks to, and both go before the database closes.
        outbox.reset();
        fake.reset();
        world.close();
    }

    // Filled by the caller, "Gönder" waits for the modem without blocking and closes once
    // the message went out; the number keeps its digits only.
    void sendsAndCloses()
    {
        SmsSendDialog d(*dm, *outbox);
        test::showActive(&d);
        d.fill(QStringLiteral("0532 111 22-33"), QStringLiteral("12 - AYŞE : Merkez"));
        QCOMPARE(child<QLineEdit>(d, "telefon")->text(), QStringLiteral("05321112233"));
        // Worked example: the filled text "12 - AYŞE : Merkez" has 18 characters, and 160 − 18
        // leaves 142.
        QCOMPARE(child<QLabel>(d, "kalan")->text(), QStringLiteral("142"));
        test::screenshot(d, QStringLiteral("sms_gonder"));

        test::click(d, "gonder");
        // Sending has started yet the dialog is still up and the button off: the modem is waited
        // for asynchronously, not in a blocking call.
        QVERIFY(d.isSending());
        QVERIFY(!child<QPushButton>(d, "gonder")->isEnabled());
        QVERIFY(child<QProgressBar>(d, "mesgul")->isVisible());
        QCOMPARE(child<QLabel>(d, "durum")->text(), QStringLiteral("Gönderiliyor…"));
        QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 5000);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fake->messages(), 1);
        // The AT+CMGS command carries the number as cleaned by fill(), not as typed.
        QVERIFY(fake->received().contains("AT+CMGS=\"05321112233\"\r"));
        // A sent message leaves nothing behind in bekleyen_sms.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms")).toInt(),
                 0);
        QVERIFY(world.messages.shown.isEmpty());
    }

    // An empty message or number is refused with a warning; nothing is queued.
    void emptyBoxesRefused()
    {
        const struct
        {
            const char *phone, *text, *warning;
        } cases[] = {
            {"05321112233", "  ", "SMS Gönder|Mesaj boş."},
            {"", "Tüp geldi", "SMS Gönder|Telefon numarasını giriniz."},
        };
        for (const auto &c : cases) {
            // Cleared for each case so the comparison sees only that case's warning.
            world.messages.shown.clear();
            SmsSendDialog d(*dm, *outbox);
            test::showActive(&d);
            d.fill(QString::fromUtf8(c.phone), QString::fromUtf8(c.text));
            test::click(d, "gonder");
            QCOMPARE(world.messages.shown, QStringList{QString::fromUtf8(c.warning)});
            QVERIFY(d.isVisible());
            QVERIFY(!d.isSending());
        }
        // Neither refusal queued anything.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms")).toInt(),
                 0);
    }

    // The modem refuses: the window stays open with its text and says why; the message is
    // listed as not sent, "Tekrar Gönder" sends it and "Sil" (after asking) drops it.
    void failureKeptRetriedRemoved()
    {
        fake->setMode(FakeGsmModem::Mode::CmsError);
        SmsSendDialog d(*dm, *outbox);
        test::showActive(&d);
        d.fill(QStringLiteral("05321112233"), QStringLiteral("Su geldi"));
        test::click(d, "gonder");
        QTRY_VERIFY_WITH_TIMEOUT(!d.isSending(), 5000);
        QVERIFY(d.isVisible());
        QCOMPARE(world.messages.shown.size(), 1);
        QVERIFY(world.messages.shown[0].startsWith(QStringLiteral("SMS Gönder|Hata oluştu")));
        // The warning passes the modem's own error line through to the dealer.
        QVERIFY(world.messages.shown[0].contains(QStringLiteral("+CMS ERROR: 500")));
        QCOMPARE(child<QPlainTextEdit>(d, "mesaj")->toPlainText(), QStringLiteral("Su geldi"));
        QCOMPARE(child<QLineEdit>(d, "telefon")->text(), QStringLiteral("05321112233"));
        QVERIFY(child<QPushButton>(d, "gonder")->isEnabled());
        QVERIFY(!child<QProgressBar>(d, "mesgul")->isVisible());
        auto *list = child<QTableView>(d, "gonderilemeyenler");
        // The refused message is listed: column 1 holds the number, column 2 the text, and column
        // 4 exists but is hidden.
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("05321112233"));
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("Su geldi"));
        QVERIFY(list->isColumnHidden(4));
        test::screenshot(d, QStringLiteral("sms_gonder_hata"));

        fake->setMode(FakeGsmModem::Mode::Sent);
        test::click(d, "tekrar");
        QTRY_COMPARE_WITH_TIMEOUT(fake->messages(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 0, 5000);
        // Retrying the listed message sends only that one; the dialog stays open because its own
        // boxes still hold their message.
        QVERIFY(d.isVisible()); // the window's own text is still to be sent
        QTRY_COMPARE(child<QLabel>(d, "durum")->text(), QStringLiteral("Mesaj gönderildi."));
        // A successful retry reports through the durum label, not a message box, so the count
        // stays at one.
        QCOMPARE(world.messages.shown.size(), 1);

        fake->setMode(FakeGsmModem::Mode::Error);
        test::click(d, "gonder");
        // A second failure puts a message back into the list for the delete checks.
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, 5000);
        // One queued No: the question is asked and the row survives.
        world.messages.answers = {false};
        test::click(d, "sil");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("SMS Gönder|Seçili mesaj silinsin mi?"));
        world.messages.answers = {true};
        test::click(d, "sil");
        // Yes removes the row from the list and from bekleyen_sms.
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms")).toInt(),
                 0);
    }

    // The message holds 160 characters, the number 11 digits; Enter in "Mesaj" moves on to
    // "Telefon", Enter there sends.
    void limitsAndEnter()
    {
        SmsSendDialog d(*dm, *outbox);
        test::showActive(&d);
        auto *message = child<QPlainTextEdit>(d, "mesaj");
        auto *phone = child<QLineEdit>(d, "telefon");
        // The dialog opens with focus in the message box.
        QCOMPARE(QApplication::focusWidget(), message);
        message->setPlainText(QString(150, QLatin1Char('a')));
        // 150 + 20 characters are offered, but typing stops at 160 and the counter shows 0.
        QTest::keyClicks(message, QStringLiteral("bbbbbbbbbbbbbbbbbbbb"));
        QCOMPARE(message->toPlainText().size(), 160);
        QCOMPARE(child<QLabel>(d, "kalan")->text(), QStringLiteral("0"));
        QTest::keyClick(message, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), phone);
        // Return moves the focus instead of inserting a line break.
        QVERIFY(!message->toPlainText().contains(QLatin1Char('\n')));
        QTest::keyClicks(phone, QStringLiteral("05a32-1112233999"));
        // "05a32-1112233999" drops the letter and the dash, giving "05321112233999", and stops at
        // 11 digits: "05321112233".
        QCOMPARE(phone->text(), QStringLiteral("05321112233"));
        QTest::keyClick(phone, Qt::Key_Return);
        QVERIFY(d.isSending());
        QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 5000);
        QCOMPARE(fake->messages(), 1);
    }

private:
    test::BlankWorld world;
    // A reference into world, so it must stay declared after world to be bound once world exists.
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<FakeGsmModem> fake;
    std::unique_ptr<SmsOutbox> outbox;
};

ZOZIR_TEST_MAIN(SmsSendDialogTest)
#include "SmsSendDialogTest.moc"
