/*
 * Exercises the collection dialog on demo data with subscriber 3 made current. It checks the
 * labels the dialog shows and their colour, its refusals, and that an accepted payment with a
 * discount lowers the stored balance, adds a sale row and books the income. The world owns the
 * database, the session and the fake message box, and the members below are references into it.
 */
#include "sales/CollectionDialog.h"
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace zozir;

class CollectionDialogTest : public QObject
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
        test::prepareAyseKaya(*dm);
        // Subscriber 3 is made current so that the currentSubscriber check below reads the same
        // subscriber the dialog takes the payment for.
        dm->currentSubscriber().select(3);
    }
    void cleanup() { world.close(); }

    void collectionIsConfirmedWithEnter()
    {
        exec(QStringLiteral("UPDATE abone SET sonbakiye = -5 WHERE abone_no = 3"));
        CollectionDialog w(*dm, *session);
        w.setSubscriber(3);
        test::showActive(&w);
        QCOMPARE(label(w, "adiSoyadi"), QStringLiteral("AYŞE KAYA"));
        QCOMPARE(label(w, "telefon"), QStringLiteral("02164443322"));
        // A negative balance, -5 here, shows in blue; a positive one, 100 below, shows in maroon.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("sonBakiye"))->styleSheet(),
                 QStringLiteral("color: blue"));
        exec(QStringLiteral("UPDATE abone SET sonbakiye = 100 WHERE abone_no = 3"));
        w.hide();
        test::showActive(&w); // re-read when shown
        QCOMPARE(label(w, "sonBakiye"), QStringLiteral("100,00"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("sonBakiye"))->styleSheet(),
                 QStringLiteral("color: maroon"));
        auto *amount = w.findChild<QLineEdit *>(QStringLiteral("odemeTutari"));
        auto *discount = w.findChild<QLineEdit *>(QStringLiteral("genelIsk"));
        auto *place = w.findChild<QComboBox *>(QStringLiteral("odemeYeri"));

        // Empty place: refused; a payment that is no number: refused with its own message.
        QTest::keyClicks(amount, QStringLiteral("50"));
        QTest::keyClick(amount, Qt::Key_Return);
        // Enter in the amount tries to confirm, and with no payment place chosen it is refused
        // with this message.
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Ödeme Tutarını veya Ödeme Yerini boş bırakmayınız."));
        place->setCurrentText(QStringLiteral("Kasa"));
        amount->setText(QStringLiteral("1,2,3"));
        // Commas are accepted while typing, so "1,2,3" reaches confirm(), which refuses it with a
        // different message and writes no sale.
        QVERIFY(!w.confirm());
        QVERIFY(messages.shown.last().startsWith(QStringLiteral("Dikkat|Ödeme Tutarı sayı")));
        QCOMPARE(count("SELECT COUNT(*) FROM satislar WHERE urun = 'Borç Ödeme'"), 0);

        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("5x0,5"));
        QCOMPARE(amount->text(), QStringLiteral("50,5")); // digits and separators only
        discount->setText(QStringLiteral("10"));
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // 100 less the 50,5 paid and the 10 discount leaves 39.5, both in abone and in the
        // current-subscriber data. The sale's kalan is -60.5, payment and discount together, while
        // the cash account's income is only the 50.5 paid.
        QCOMPARE(value("SELECT sonbakiye FROM abone WHERE abone_no = 3").toDouble(), 39.5);
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("sonbakiye")).toDouble(), 39.5);
        QCOMPARE(value("SELECT kalan FROM satislar WHERE urun = 'Borç Ödeme'").toDouble(), -60.5);
        QCOMPARE(value("SELECT gelir FROM gelir_gider WHERE hesap_adi = 'Kasa'").toDouble(), 50.5);

        // Opened again: both amounts are empty, Enter in the discount moves on.
        test::showActive(&w);
        // Both amounts are cleared each time the dialog is shown.
        QVERIFY(amount->text().isEmpty() && discount->text().isEmpty());
        discount->setFocus();
        QTest::keyClick(discount, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), place);
    }

    void screenshots()
    {
        // Screenshots are taken only when ZOZIR_SCREENSHOTS names a folder; otherwise the test is
        // skipped.
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        exec(QStringLiteral("UPDATE abone SET mahalle = 'İNÖNÜ', cadde = 'ATATÜRK', no1 = '12', "
                            "kat = '3', abonelik = '7' WHERE abone_no = 3"));
        CollectionDialog t(*dm, *session);
        t.setSubscriber(3);
        test::showActive(&t);
        t.findChild<QLineEdit *>(QStringLiteral("odemeTutari"))->setText(QStringLiteral("50"));
        t.findChild<QComboBox *>(QStringLiteral("odemeYeri"))
            ->setCurrentText(QStringLiteral("Kasa"));
        QVERIFY(t.grab().save(folder + QStringLiteral("/tahsilat.png")));
    }

private:
    void exec(const QString &sql) { Sql::exec(dm->db(), sql); }
    QVariant value(const char *sql) { return Sql::scalar(dm->db(), QString::fromUtf8(sql)); }
    int count(const char *sql) { return value(sql).toInt(); }
    static QString label(QWidget &w, const char *name)
    {
        auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    test::DemoWorld world;
    // These references bind to members of world, which is declared first and so already exists
    // when they are bound.
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(CollectionDialogTest)
#include "CollectionDialogTest.moc"
