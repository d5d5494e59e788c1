/*
 * Drives the caller card through the program itself. Each test rings a number through the
 * caller-ID host, the desk's own card maker opens a CallerCardWindow, and the test reads its
 * labels, buttons and timers or follows it into the sales table and the subscriber record window.
 * init opens a fresh world for every test, seeds the subscribers and swaps the card maker's SMS
 * sender and booking handler for recorders. The `sent` and `booked` lists and the shown-message
 * list are shared by all tests, so init clears them before each one.
 */
#include "ProgramWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "callerid/CallFollower.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "shell/AppContext.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zozir;
using test::child;

namespace {

// Every literal with Turkish letters goes through this, so SQL text and expected labels are read
// as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The caller's card as the program opens it: a call reported by a device goes through the
// intake, which asks for the card; the record window is the real one.
class CallerCardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode keeps standard paths, and the QSettings written by the other-seat test, away
        // from the user's real locations; the organization name gives the default QSettings its
        // scope.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // A fresh database and window set for every test; if it cannot be opened the test stops
        // here.
        QVERIFY(world.open(6, QStringLiteral("zozir-caller-card-test")));
        Database &dm = *world.dm;
        dm.setSetting(QStringLiteral("adi"), QStringLiteral("1")); // a card for every call
        // Single sale and automatic SMS start off; the tests that need them switch them on
        // themselves.
        dm.setSetting(QStringLiteral("tek_satis"), QStringLiteral("False"));
        dm.setSetting(QStringLiteral("sms_at"), QStringLiteral("False"));
        // Every subscriber gets zero balance, the active flag, the same product, account and
        // quantity 2, so the combo boxes and the SMS text are predictable.
        Sql::exec(dm.db(), s("UPDATE abone SET sonbakiye = 0, aktif = '1', urun_adi = '12 Kg Tüp', "
                             "hesap_adi = 'Araç 1', miktar = 2 WHERE abone_no > 0"));
        // Distinct mobile numbers let a ring of 05551110001 or 05551110002 find subscriber 1 or 2;
        // subscriber 2's balance of 250 is the debt that turns the card red.
        Sql::exec(dm.db(), s("UPDATE abone SET cep_tel = '05551110001' WHERE abone_no = 1"));
        Sql::exec(dm.db(), s("UPDATE abone SET cep_tel = '05551110002', sonbakiye = 250 "
                             "WHERE abone_no = 2"));
        host = world.host.get();
        main = world.main.get();
        // The program's own card maker, which the desk owns.
        cards = world.windows->window(WindowId::CallSale)->findChild<CallerCards *>();
        QVERIFY(cards);
        // Nothing is really sent: each message is kept as "number|text" and reported as delivered.
        cards->smsSender = [this](const QString &number, const QString &text) {
            sent << number + QLatin1Char('|') + text;
            return true;
        };
        // The desk's handler is captured by value before the member is replaced, so the wrapper
        // records the booking and still runs the desk's own work without calling itself.
        cards->orderBooked = [this, desk = cards->orderBooked](qint64 no, QDate day) {
            booked << qMakePair(no, day);
            desk(no, day);
        };
        // The fixture object lives across all tests, so the recorders are emptied here.
        sent.clear();
        booked.clear();
        world.messages.shown.clear();
    }
    // Closes the world after each test so the next init starts clean.
    void cleanup() { world.close(); }

    void aCallerWithoutDebtIsMaroonAndNeverWarned()
    {
        CallerCardWindow *card = ring(s("05551110001"));
        QVERIFY(card);
        QCOMPARE(child<QLabel>(*card, "name")->text(), card->subscriber()->name());
        QCOMPARE(child<QLabel>(*card, "number")->text(), s("1"));
        QCOMPARE(child<QLabel>(*card, "balance")->text(), s("0,00 TL"));
        QCOMPARE(child<QLabel>(*card, "balance")->palette().color(QPalette::WindowText),
                 QColor(128, 0, 0));
        // A caller without debt gets the maroon colour at size 10; the debt case below expects red
        // at size 12.
        QCOMPARE(child<QLabel>(*card, "balance")->font().pointSize(), 10);
        QVERIFY(!card->blinkTimer().isActive());
        QVERIFY(!child<QLabel>(*card, "borcVar")->isVisible());
        QVERIFY(child<QPushButton>(*card, "siparisAl")->isVisible());
        QVERIFY(!child<QPushButton>(*card, "yeni")->isVisible());
        QVERIFY(!child<QLineEdit>(*card, "aboneNo")->isVisible());
        // The caller's number and the line the call came in on.
        QCOMPARE(child<QLabel>(*card, "caller")->text(), s("05551110001   15.12.2026   1 Hat"));
        // No earlier row in the call log for this number, so the card says it is the first call.
        QCOMPARE(child<QLabel>(*card, "lastCall")->text(), s("İlk defa arıyor."));
    }

    void aCallerWithDebtSeesTheWarningBlink()
    {
        // Two earlier calls from subscriber 2; the card must name the later one, 03.12.2026 16:20,
        // as the last call.
        Sql::exec(world.dm->db(),
                  s("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit) VALUES "
                    "('', '05551110002', '28.11.2026', '09:00', '2', ''), "
                    "('', '05551110002', '03.12.2026', '16:20', '2', '')"));
        CallerCardWindow *card = ring(s("05551110002"));
        QCOMPARE(child<QLabel>(*card, "balance")->text(), s("250,00 TL"));
        QCOMPARE(child<QLabel>(*card, "balance")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        QCOMPARE(child<QLabel>(*card, "balance")->font().pointSize(), 12);
        QCOMPARE(child<QLabel>(*card, "lastCall")->text(),
                 s("En son 03.12.2026 16:20 tarihinde aradı"));
        QVERIFY(card->blinkTimer().isActive());
        QLabel *debt = child<QLabel>(*card, "borcVar");
        QCOMPARE(debt->text(), s("Ödenmemiş borcu var"));
        // Waiting for hidden, then visible, then hidden proves the timer keeps toggling the
        // warning rather than showing it once.
        QTRY_VERIFY(!debt->isVisible());
        QTRY_VERIFY(debt->isVisible());
        QTRY_VERIFY(!debt->isVisible());
        card->close();
        // Closing the card must stop the blink timer.
        QVERIFY(!card->blinkTimer().isActive());
    }

    void orderButtonBooksOneWaitingPricedLine()
    {
        QFETCH(bool, single);
        world.dm->setSetting(QStringLiteral("tek_satis"),
                             single ? QStringLiteral("True") : QStringLiteral("False"));
        // A QPointer, because with single sale the card goes away after booking and the pointer
        // must read as null on the last check instead of dangling.
        QPointer<CallerCardWindow> card = ring(s("05551110001"));
        QCOMPARE(child<QComboBox>(*card, "urun")->currentText(), s("12 Kg Tüp"));
        QCOMPARE(child<QComboBox>(*card, "odemeYeri")->currentText(), s("Araç 1"));
        // Quantity 3 overrides the subscriber's stored 2; it shows up below as the deposit
        // quantity and in the total.
        child<QComboBox>(*card, "miktar")->setCurrentText(s("3"));
        child<QLineEdit>(*card, "siparisAciklamasi")->setText(s("zile basmayın"));
        QTest::mouseClick(child<QPushButton>(*card, "siparisAl"), Qt::LeftButton);

        QCOMPARE(booked.size(), 1);
        // The booking is dated on the same day the card shows for the call.
        QCOMPARE(booked[0].second, QDate(2026, 12, 15));
        const QSqlRecord line = Sql::row(world.dm->db(), s("SELECT * FROM satislar"));
        QCOMPARE(line.value("satis_no").toLongLong(), booked[0].first);
        QCOMPARE(Sql::scalar(world.dm->db(), s("SELECT COUNT(*) FROM satislar")).toInt(), 1);
        // The line is booked as waiting, with verildi set to H.
        QCOMPARE(line.value("verildi").toString(), s("H"));
        QVERIFY(line.value("adi").toString().startsWith(s("1 - ")));
        QCOMPARE(line.value("urun").toString(), s("12 Kg Tüp"));
        // The deposit item written with the order is the empty cylinder of the ordered product.
        QCOMPARE(line.value("emanet").toString(), s("12 Kg Boş Tüp"));
        QCOMPARE(line.value("emanet_miktar").toInt(), 3);
        QCOMPARE(line.value("teslim_eden").toString(), s("Araç 1"));
        QCOMPARE(line.value("aciklama").toString(), s("zile basmayın"));
        // Priced by the posting engine.
        QCOMPARE(line.value("birim_fiyati").toDouble(), 850.0);
        // 3 × 850 = 2550: the total is the quantity times the unit price set by the posting
        // engine.
        QCOMPARE(line.value("kdv_tutar").toDouble(), 2550.0);
        // QTRY because the card may close after the click returns; it closes only when single sale
        // is on.
        QTRY_COMPARE(card.isNull(), single);
        QVERIFY(world.messages.shown.isEmpty());
    }
    // Runs the order test once with single sale on and once with it off.
    void orderButtonBooksOneWaitingPricedLine_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("tek_satis") << true;
        QTest::newRow("stays open") << false;
    }

    void aRefusedOrderWritesNothingAndTheCardStays()
    {
        CallerCardWindow *card = ring(s("05551110001"));
        // A quantity that is not a number is refused with a warning before anything is written.
        child<QComboBox>(*card, "miktar")->setCurrentText(s("-"));
        QTest::mouseClick(child<QPushButton>(*card, "siparisAl"), Qt::LeftButton);
        QCOMPARE(world.messages.shown, QStringList{s("Dikkat|Miktar bir sayı olmalıdır.")});

        world.messages.shown.clear();
        child<QComboBox>(*card, "miktar")->setCurrentText(s("1"));
        // The trigger makes the pricing step fail after the line is inserted; the count of zero
        // below shows the insert does not survive the failed pricing.
        Sql::exec(world.dm->db(), s("CREATE TRIGGER no_price BEFORE UPDATE OF kdv_tutar ON "
                                    "satislar BEGIN SELECT RAISE(ABORT, 'fiyat yazılamadı'); END"));
        QTest::mouseClick(child<QPushButton>(*card, "siparisAl"), Qt::LeftButton);
        QCOMPARE(world.messages.shown.size(), 1);
        // The warning is the fixed text followed by a newline and the database's own error.
        QVERIFY(world.messages.shown[0].startsWith(s("Dikkat|Sipariş kaydedilemedi.\n")));

        QCOMPARE(Sql::scalar(world.dm->db(), s("SELECT COUNT(*) FROM satislar")).toInt(), 0);
        QVERIFY(booked.isEmpty());
        // A failed order leaves the booking handler uncalled and the card open.
        QVERIFY(card->isVisible());
    }

    void oneAutomaticSmsPerIncomingCard()
    {
        Database &dm = *world.dm;
        dm.setSetting(QStringLiteral("sms_at"), QStringLiteral("True"));
        CallerCardWindow *card = ring(s("05551110001"));
        QCOMPARE(sent.size(), 1);
        // The recorder's "|" separates the recipient from the text, and the text begins with the
        // subscriber number.
        QVERIFY(sent[0].startsWith(s("05321110011|1-")));
        QVERIFY(sent[0].contains(s("-05551110001: ")));
        // The product name appears without Turkish letters ("Tup"), along with the price and the
        // closing balance.
        QVERIFY(sent[0].contains(s(" 12 Kg Tup x2 Fiyat:850TL, SONBAKIYE: 0,00")));
        // The message text ends with character 26.
        QVERIFY(sent[0].endsWith(QChar(26)));
        QVERIFY(card->smsSent());

        // Switching to another window and back, twice.
        main->show();
        // Activation, hiding and showing must not send again; the one SMS belongs to the card's
        // opening.
        for (int i = 0; i < 2; ++i) {
            main->activateWindow();
            QTRY_VERIFY(main->isActiveWindow());
            card->activateWindow();
            QTRY_VERIFY(card->isActiveWindow());
        }
        card->hide();
        card->show();
        QCOMPARE(sent.size(), 1);

        // A call reopened from the call list never sends.
        const qint64 kimlik =
            Sql::scalar(dm.db(), s("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong();
        CallerCardWindow *again = cards->openFromList(kimlik);
        QVERIFY(again && again != card);
        // The host marks the card as opened from the list and keeps the caller's number, and still
        // no SMS goes out.
        QVERIFY(host->openedFromList());
        QCOMPARE(host->lastCallerNumber(), s("05551110001"));
        QCOMPARE(sent.size(), 1);
    }

    // A call another seat logged opens the card here as well, but the automatic SMS is the
    // receiving seat's: none goes out from here. This seat's own call opens one card only.
    void aCallAnotherSeatLoggedOpensTheCardWithoutItsSms()
    {
        Database &dm = *world.dm;
        dm.setSetting(QStringLiteral("sms_at"), QStringLiteral("True"));
        // The setting lives in QSettings, not the database, and is removed at the end so later
        // tests do not see it.
        QSettings().setValue(Settings::Calls::otherSeatCards.key(), true);
        // The follower works on this seat's database and intake; the card maker is hooked to it
        // before it starts.
        CallFollower follower(dm, world.intake.get());
        cards->follow(follower);
        follower.start();
        // A second connection to the same database file plays the other seat.
        Database otherSeat;
        QString error;
        QVERIFY2(otherSeat.open(dm.path(), &error), qPrintable(error));
        CallerIntake otherIntake(otherSeat);
        const qsizetype before = cards->openCards().size();
        const LoggedCall theirs = otherIntake.take(
            {s("05551110002"), Clock::today(), QStringLiteral("10:40"), QString(), false});
        // Up to ten seconds for the follower to pick up the other seat's call and open its card.
        QTRY_COMPARE_WITH_TIMEOUT(cards->openCards().size(), before + 1, 10000);
        CallerCardWindow *card = cards->newest();
        QVERIFY(card->subscriber());
        QCOMPARE(card->subscriber()->aboneNo, 2);
        QVERIFY(!card->smsSent());
        QVERIFY(sent.isEmpty());
        // The first row of today's calls here is the call the other seat logged.
        QCOMPARE(dm.todaysCalls()
                     ->index(0, dm.todaysCalls()->column(QStringLiteral("Kimlik")))
                     .data()
                     .toLongLong(),
                 theirs.kimlik);

        QVERIFY(ring(s("05551110001")));
        QCOMPARE(cards->openCards().size(), before + 2);
        // Polling again after this seat's own call must not open a second card for it.
        follower.poll();
        QCOMPARE(cards->openCards().size(), before + 2);
        QSettings().remove(Settings::Calls::otherSeatCards.key());
    }

    void newPutsTheCallersNumberInTheRightPhoneBox()
    {
        QFETCH(QString, reported);
        QFETCH(QString, column);
        QFETCH(QString, value);
        CallerCardWindow *card = ring(reported);
        QCOMPARE(child<QLabel>(*card, "name")->text(), s("KAYITLI DEĞİL"));
        QCOMPARE(child<QLabel>(*card, "number")->text(), s("0"));
        // An unknown caller has no order button; the New button and the number search box appear
        // instead.
        QVERIFY(!child<QPushButton>(*card, "siparisAl")->isVisible());
        QVERIFY(child<QPushButton>(*card, "yeni")->isVisible());
        QVERIFY(child<QLineEdit>(*card, "aboneNo")->isVisible());
        QTest::mouseClick(child<QPushButton>(*card, "yeni"), Qt::LeftButton);
        // New hides the card and opens the record window in New mode with the caller's number
        // already placed.
        QVERIFY(!card->isVisible());
        QCOMPARE(record()->mode(), SubscriberRecordWindow::Mode::New);
        QCOMPARE(world.dm->currentSubscriber().value(column).toString(), value);
    }
    void newPutsTheCallersNumberInTheRightPhoneBox_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // A mobile number goes whole into cep_tel.
        QTest::newRow("mobile") << s("05559998877") << s("cep_tel") << s("05559998877");
        // The multi-line box keeps a landline's seven local digits.
        QTest::newRow("landline") << s("02163123456") << s("telefon") << s("3123456");
    }

    void newWhileTheRecordWindowIsBusyAsksFirst()
    {
        QFETCH(bool, keep);
        // A registration is already under way in the record window when the new call arrives.
        record()->newFromCaller(s("05550001111")); // a registration already going on
        // The only question asked is answered with `keep`: true for Evet, false for Hayır.
        world.messages.answers = {keep};
        CallerCardWindow *card = ring(s("05559998877"));
        QTest::mouseClick(child<QPushButton>(*card, "yeni"), Qt::LeftButton);
        QCOMPARE(world.messages.shown,
                 QStringList{s("Dikkat|Yeni bir müşteri ekleniyor veya düzeltiliyor.\r"
                               "Bu işleme devam etmek için Evet.\r"
                               "İşlemi İptal edip Yeni Kayıt için Hayır  Tıklayın")});
        // Either answer leaves the record window in New mode; only the number it holds differs.
        QCOMPARE(record()->mode(), SubscriberRecordWindow::Mode::New);
        // Yes keeps the registration going on; No starts a new one without a number.
        QCOMPARE(world.dm->currentSubscriber().value(s("cep_tel")).toString(),
                 keep ? s("05550001111") : QString());
    }
    void newWhileTheRecordWindowIsBusyAsksFirst_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("Evet") << true;
        QTest::newRow("Hayır") << false;
    }

    void theNewestCardIsTheLastOneStillOpen()
    {
        CallerCardWindow *first = ring(s("05551110001"));
        CallerCardWindow *second = ring(s("05551110002"));
        QVERIFY(first != second);
        // Cards are named Tfrm_bilgi1, Tfrm_bilgi2 and so on in the order they open.
        QCOMPARE(first->objectName(), s("Tfrm_bilgi1"));
        QCOMPARE(second->objectName(), s("Tfrm_bilgi2"));
        QCOMPARE(cards->newest(), second);
        // Escape closes the newest card, so the newest falls back to the earlier one still open.
        QTest::keyClick(second, Qt::Key_Escape);
        QCOMPARE(cards->newest(), first);
        QCOMPARE(cards->openCards(), QList<CallerCardWindow *>{first});
        QTest::mouseClick(child<QPushButton>(*first, "kapat"), Qt::LeftButton);
        // With every card closed there is no newest card.
        QCOMPARE(cards->newest(), nullptr);
    }

    void numberSearchFillsTheCardOrSaysNotRegistered()
    {
        // Subscriber 3 is made inactive to show that a search by number still finds him.
        Sql::exec(world.dm->db(), s("UPDATE abone SET aktif = '0' WHERE abone_no = 3"));
        CallerCardWindow *card = ring(s("05559998877"));
        child<QLineEdit>(*card, "aboneNo")->setText(s("3"));
        // Return in the number box searches the same way the aboneNoAra button does below.
        QTest::keyClick(child<QLineEdit>(*card, "aboneNo"), Qt::Key_Return);
        QCOMPARE(child<QLabel>(*card, "number")->text(), s("3"));
        QVERIFY(child<QLabel>(*card, "name")->text() != s("KAYITLI DEĞİL"));
        QVERIFY(child<QPushButton>(*card, "siparisAl")->isVisible());
        QCOMPARE(child<QComboBox>(*card, "urun")->currentText(), s("12 Kg Tüp"));
        // Found through the card, he is back among the active subscribers.
        QCOMPARE(
            Sql::scalar(world.dm->db(), s("SELECT aktif FROM abone WHERE abone_no = 3")).toString(),
            s("1"));

        // A number with no subscriber resets the card to not registered, with no address and no
        // warning shown.
        child<QLineEdit>(*card, "aboneNo")->setText(s("999"));
        QTest::mouseClick(child<QPushButton>(*card, "aboneNoAra"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(*card, "name")->text(), s("KAYITLI DEĞİL"));
        QCOMPARE(child<QLabel>(*card, "number")->text(), s("0"));
        QVERIFY(child<QLabel>(*card, "address")->text().isEmpty());
        QVERIFY(!child<QPushButton>(*card, "siparisAl")->isVisible());
        QVERIFY(world.messages.shown.isEmpty());
    }

    // Pictures of a card for the eye, when asked for: ZOZIR_CARD_SHOTS=<folder>.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("ZOZIR_CARD_SHOTS");
        // Skipped unless the variable names a folder.
        if (folder.isEmpty())
            QSKIP("ZOZIR_CARD_SHOTS not set");
        // A note and a deposit are added so the debtor's picture shows those fields filled.
        Sql::exec(world.dm->db(),
                  s("UPDATE abone SET aciklama = 'Kapıcıya bırakılabilir, zil bozuk.', "
                    "emanet = '12 Kg Boş Tüp : 2 / ' WHERE abone_no = 2"));
        Sql::exec(world.dm->db(),
                  s("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit) VALUES "
                    "('', '05551110002', '03.12.2026', '16:20', '2', '')"));
        CallerCardWindow *debtor = ring(s("05551110002"));
        QVERIFY(debtor->grab().save(QDir(folder).filePath(s("kart-borclu.png"))));
        CallerCardWindow *stranger = ring(s("05559998877"));
        QVERIFY(stranger->grab().save(QDir(folder).filePath(s("kart-kayitsiz.png"))));
        child<QLineEdit>(*stranger, "aboneNo")->setText(s("2"));
        // The search is called directly; only the picture after it matters here.
        stranger->searchNumber();
        QVERIFY(stranger->grab().save(QDir(folder).filePath(s("kart-aranan.png"))));
    }

private:
    // A call from the multi-line box on line 1, as it arrives.
    CallerCardWindow *ring(const QString &number)
    {
        const QString error = host->receive({DeviceCall::Kind::MultiLine, number,
                                             QStringLiteral("1"), QStringLiteral("12/15 10:30")});
        return error.isEmpty() ? cards->newest() : nullptr;
    }
    SubscriberRecordWindow *record() const
    {
        // The one subscriber record window the program keeps.
        return world.window<SubscriberRecordWindow>(WindowId::SubscriberRecord);
    }

    // Owns the database and windows for one test; the three pointers below are borrowed from it
    // and set again in each init.
    test::ProgramWorld world;
    CallerIdHost *host = nullptr;
    MainWindow *main = nullptr;
    CallerCards *cards = nullptr;
    // Filled by the hooks installed in init: each sent SMS as "number|text", and each booking as
    // its sale number and day.
    QStringList sent;
    QList<QPair<qint64, QDate>> booked;
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
ZOZIR_TEST_MAIN(CallerCardTest)
#include "CallerCardTest.moc"
