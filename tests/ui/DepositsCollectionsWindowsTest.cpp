/*
 * Covers the deposit, collection and debt reminder dialogs against one demo world. Before each
 * test, init gives subscriber 3 a name, a balance of 100 and a phone, removes every emanet row and
 * selects that subscriber. Each test therefore starts from the same record with no deposits.
 * Dialogs are bound with setSubscriber(3), shown through the local show helper and driven by
 * object names. Database effects are read back with value and count, while messages.shown and
 * messages.answers stand in for the message boxes.
 */
#include "DemoWorld.h"
#include "FakeMessages.h"
#include "TestMain.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "sales/CollectionDialog.h"
#include "sales/DebtReminderDialog.h"
#include "sales/DepositDialog.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

class DepositsCollectionsWindowsTest : public QObject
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
        QVERIFY(world.open(10));
        // The balance of 100 is the starting point for the collection arithmetic below.
        exec(QStringLiteral("UPDATE abone SET adi = 'AYŞE', soyadi = 'KAYA', sonbakiye = 100, "
                            "telefon = '02164443322' WHERE abone_no = 3"));
        // Clears every deposit row, so row counts begin at 0.
        exec(QStringLiteral("DELETE FROM emanet"));
        dm->currentSubscriber().select(3);
    }
    void cleanup() { world.close(); }

    void depositsAreAddedColouredAndRemoved()
    {
        DepositDialog w(*dm, *session);
        w.setSubscriber(3);
        show(&w);
        QCOMPARE(label(w, "aboneNo"), QStringLiteral("3"));
        QCOMPARE(label(w, "adi"), QStringLiteral("AYŞE"));
        auto *material = w.findChild<QComboBox *>(QStringLiteral("malzeme"));
        auto *count = w.findChild<QLineEdit *>(QStringLiteral("adet"));
        auto *status = w.findChild<QComboBox *>(QStringLiteral("durum"));
        QCOMPARE(status->currentIndex(), -1);
        QCOMPARE(status->placeholderText(), QStringLiteral("Seçiniz.."));
        // Stock of the material used below, the baseline for the stock checks.
        const double before = stock();

        // The two refusals, in their order; nothing is written.
        material->setCurrentText(QStringLiteral("19 Lt Boş Damacana"));
        // The count is checked before the state: first the count message with focus sent to the
        // count box, then the state message.
        click(w, "ekle");
        QCOMPARE(messages.shown.last(), QStringLiteral("Dikkat|Adet alanını doldurunuz."));
        QCOMPARE(QApplication::focusWidget(), count);
        QTest::keyClicks(count, QStringLiteral("3a"));
        QCOMPARE(count->text(), QStringLiteral("3")); // digits only
        click(w, "ekle");
        QCOMPARE(messages.shown.last(), QStringLiteral("Dikkat|Durumu giriniz."));
        QCOMPARE(rowCount(w), 0);

        // Enter moves on from the count to the state.
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), status);

        // Gives the 3 typed earlier and takes back 1: before - 3 + 1 = before - 2, and the summary
        // shows 2.
        click(w, "emanetVer");
        count->setText(QStringLiteral("1"));
        click(w, "emanetAl");
        QCOMPARE(rowCount(w), 2);
        QCOMPARE(stock(), before - 2);
        QCOMPARE(label(w, "ozet"), QStringLiteral("19 Lt Boş Damacana : 2 / "));
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("emanet")).toString(),
                 QStringLiteral("19 Lt Boş Damacana : 2 / "));
        // Newest first: the return in money green with black text, the given ones red/white.
        auto *model = qobject_cast<QStandardItemModel *>(list(w)->model());
        // Row 0 is the newest row, the return of 1.
        QCOMPARE(model->item(0, 3)->text(), QStringLiteral("1"));
        QCOMPARE(model->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
        QCOMPARE(model->item(0, 0)->foreground().color(), QColor(Qt::black));
        QCOMPARE(model->item(1, 2)->background().color(), QColor(Qt::red));
        QCOMPARE(model->item(1, 2)->foreground().color(), QColor(Qt::white));

        // "Satır Sil": No keeps the row, Yes removes it and undoes its stock.
        list(w)->selectRow(1);
        // Row 1 is the give of 3; No keeps it.
        messages.answers = {false};
        click(w, "satirSil");
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Satırı silmek istediğinize  emin misiniz ?"));
        QCOMPARE(rowCount(w), 2);
        messages.answers = {true};
        // Yes deletes it and reverses -3, so stock is before + 1, and the remaining return nets to
        // -1.
        click(w, "satirSil");
        QCOMPARE(rowCount(w), 1);
        QCOMPARE(stock(), before + 1);
        QCOMPARE(label(w, "ozet"), QStringLiteral("19 Lt Boş Damacana : -1 / "));

        // "Tüm Emanetlerini Sil" after its notice and question; stock stays.
        messages.shown.clear();
        // One Yes is queued for two messages: a notice, then the question.
        messages.answers = {true};
        click(w, "tumunuSil");
        QCOMPARE(
            messages.shown,
            QStringList({QStringLiteral("Dikkat|Bu müşteriye ait emanetlerin tümünü silmek "
                                        "için Evet, İşlemi iptal etmek için Hayır tıklayınız."),
                         QStringLiteral("Dikkat|Emanetler silinecektir.\rSilmek  "
                                        "istediğinize  emin misiniz ?")}));
        QCOMPARE(rowCount(w), 0);
        QCOMPARE(stock(), before + 1);
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("emanet")).toString(), QString());
    }

    void collectionIsConfirmedWithEnter()
    {
        // A negative balance of -5 is shown in blue.
        exec(QStringLiteral("UPDATE abone SET sonbakiye = -5 WHERE abone_no = 3"));
        CollectionDialog w(*dm, *session);
        w.setSubscriber(3);
        show(&w);
        QCOMPARE(label(w, "adiSoyadi"), QStringLiteral("AYŞE KAYA"));
        QCOMPARE(label(w, "telefon"), QStringLiteral("02164443322"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("sonBakiye"))->styleSheet(),
                 QStringLiteral("color: blue"));
        // Changed behind the dialog; the new value appears only because hide and show read the
        // record again.
        exec(QStringLiteral("UPDATE abone SET sonbakiye = 100 WHERE abone_no = 3"));
        w.hide();
        show(&w); // re-read when shown
        // The balance is shown with a comma decimal and two places; a positive balance is maroon.
        QCOMPARE(label(w, "sonBakiye"), QStringLiteral("100,00"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("sonBakiye"))->styleSheet(),
                 QStringLiteral("color: maroon"));
        auto *amount = w.findChild<QLineEdit *>(QStringLiteral("odemeTutari"));
        auto *discount = w.findChild<QLineEdit *>(QStringLiteral("genelIsk"));
        auto *place = w.findChild<QComboBox *>(QStringLiteral("odemeYeri"));

        // Empty place: refused; a payment that is no number: refused with its own message.
        QTest::keyClicks(amount, QStringLiteral("50"));
        // Amount typed but place empty: Enter is refused with the shared message.
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Ödeme Tutarını veya Ödeme Yerini boş bırakmayınız."));
        place->setCurrentText(QStringLiteral("Kasa"));
        // "1,2,3" passes the typing filter but is not a number: confirm() returns false and no
        // "Borç Ödeme" row is written.
        amount->setText(QStringLiteral("1,2,3"));
        QVERIFY(!w.confirm());
        QVERIFY(messages.shown.last().startsWith(QStringLiteral("Dikkat|Ödeme Tutarı sayı")));
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Ödeme'"), 0);

        amount->clear();
        // The filter drops the "x" and keeps the digits and the comma, giving "50,5".
        QTest::keyClicks(amount, QStringLiteral("5x0,5"));
        QCOMPARE(amount->text(), QStringLiteral("50,5")); // digits and separators only
        discount->setText(QStringLiteral("10"));
        // With amount, discount and place all filled, Enter confirms and accepts the dialog.
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // New balance 100 - 50.5 - 10 = 39.5, in the table and in the current subscriber alike.
        QCOMPARE(value("SELECT sonbakiye FROM abone WHERE abone_no = 3").toDouble(), 39.5);
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("sonbakiye")).toDouble(), 39.5);
        // The sale row's kalan is -(50.5 + 10) = -60.5.
        QCOMPARE(value("SELECT kalan FROM satislar WHERE urun = 'Borç Ödeme'").toDouble(), -60.5);
        // Kasa's income is the payment of 50.5; the discount of 10 is not included.
        QCOMPARE(value("SELECT gelir FROM gelir_gider WHERE hesap_adi = 'Kasa'").toDouble(), 50.5);

        // Opened again: both amounts are empty, Enter in the discount moves on.
        show(&w);
        // Showing the dialog again clears both amounts.
        QVERIFY(amount->text().isEmpty() && discount->text().isEmpty());
        discount->setFocus();
        // Enter in the discount box moves focus on to the payment place.
        QTest::keyClick(discount, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), place);
    }

    void reminderGoesOnTheChosenDay()
    {
        DebtReminderDialog w(*dm, *session);
        w.setSubscriber(3);
        show(&w);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Günü Gelince Borç Ödemesini Hatırlat - 3: AYŞE KAYA"));
        auto *text = w.findChild<QLineEdit *>(QStringLiteral("yazi"));
        // Default reminder text for subscriber 3, with the day as dd.MM.yyyy.
        QCOMPARE(text->text(), QStringLiteral("AYŞE KAYA 15.12.2026 tarihinde Borç ödeyecek."));
        w.findChild<QCalendarWidget *>(QStringLiteral("takvim"))
            ->setSelectedDate(QDate(2026, 12, 22));
        // Picking another day rewrites the text at once.
        QCOMPARE(text->text(), QStringLiteral("AYŞE KAYA 22.12.2026 tarihinde Borç ödeyecek."));
        click(w, "tamam");
        QVERIFY(!w.isVisible());
        // The row written by "tamam" has verildi "H" and the chosen day in ISO form, joined into
        // one scalar.
        QCOMPARE(
            value("SELECT verildi || '|' || tarih FROM satislar WHERE urun = 'Borç Hatırlatma'")
                .toString(),
            QStringLiteral("H|2026-12-22"));

        // "İptal" and Esc write nothing.
        show(&w);
        click(w, "iptal");
        show(&w);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // Cancelling by button and by Esc adds no row, so the count stays 1.
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Hatırlatma'"), 1);
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        // Fills extra address fields so the pictures show a complete record.
        exec(QStringLiteral("UPDATE abone SET mahalle = 'İNÖNÜ', cadde = 'ATATÜRK', no1 = '12', "
                            "kat = '3', abonelik = '7' WHERE abone_no = 3"));
        DepositDialog e(*dm, *session);
        e.setSubscriber(3);
        show(&e);
        e.findChild<QComboBox *>(QStringLiteral("malzeme"))
            ->setCurrentText(QStringLiteral("19 Lt Boş Damacana"));
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("3"));
        // Calls give() and takeBack() directly, without choosing a state, to fill the list with
        // two materials.
        e.give();
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("1"));
        e.takeBack();
        e.findChild<QComboBox *>(QStringLiteral("malzeme"))
            ->setCurrentText(QStringLiteral("12 Kg Boş Tüp"));
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("2"));
        e.give();
        QVERIFY(e.grab().save(folder + QStringLiteral("/emanet.png")));

        CollectionDialog t(*dm, *session);
        t.setSubscriber(3);
        show(&t);
        // Fills the amount and the place without confirming, so the picture shows a ready form and
        // nothing is written.
        t.findChild<QLineEdit *>(QStringLiteral("odemeTutari"))->setText(QStringLiteral("50"));
        t.findChild<QComboBox *>(QStringLiteral("odemeYeri"))
            ->setCurrentText(QStringLiteral("Kasa"));
        QVERIFY(t.grab().save(folder + QStringLiteral("/tahsilat.png")));

        DebtReminderDialog b(*dm, *session);
        b.setSubscriber(3);
        show(&b);
        QVERIFY(b.grab().save(folder + QStringLiteral("/borc_hatirlat.png")));
    }

private:
    test::DemoWorld world;
    std::unique_ptr<QTemporaryDir> &dir = world.dir;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
    void exec(const QString &sql) { Sql::exec(dm->db(), sql); }
    QVariant value(const char *sql) { return Sql::scalar(dm->db(), QString::fromUtf8(sql)); }
    int count(const char *sql) { return value(sql).toInt(); }
    double stock()
    {
        return value("SELECT stok_durumu FROM urunler WHERE urun_adi = '19 Lt Boş Damacana'")
            .toDouble();
    }
    static void show(QWidget *w)
    {
        // Shows and activates the window, then waits until it is active so that key clicks reach
        // it.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    static void click(QWidget &w, const char *name)
    {
        // Clicks the QPushButton with that object name; a missing button fails the check with the
        // name as its message.
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QString label(QWidget &w, const char *name)
    {
        auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    static QTableView *list(QWidget &w)
    {
        // Finds the list of rows by object name, or returns null when there is none.
        return w.findChild<QTableView *>(QStringLiteral("hareketler"));
    }
    static int rowCount(QWidget &w) { return list(w)->model()->rowCount(); }
};

ZOZIR_TEST_MAIN(DepositsCollectionsWindowsTest)
#include "DepositsCollectionsWindowsTest.moc"
