/*
 * UI tests for the SMS and internet page: ready messages edited through the grid and buttons, the
 * SMS service settings with their password kept in a fake keyring, and the dealer's internet
 * account saved locally and copied to a test order server. init opens a blank world and installs
 * the keyring. It then resets the server kit, ties it to the world database, and builds, shows and
 * opens a new page on a new session. cleanup releases page, session, keyring and world in that
 * order.
 */
#include "shell/SmsInternetPage.h"
#include "FakeKeyring.h"
#include "OrderServerKit.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTableView>

using namespace zozir;
using namespace zozir::test;

class SmsInternetPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        // The keyring is installed before the page exists, so any password the page saves lands in
        // keyring.entries.
        SecretStore::installKeyring(&keyring);
        server = OrderServerKit();
        // Ties the kit to the world database. aFailedServerCopyIsSaidPlainly calls it again with
        // false.
        server.use(*world.dm);
        session = std::make_unique<Session>(*world.dm);
        page = std::make_unique<SmsInternetPage>(*world.dm, *session);
        page->resize(900, 560);
        showActive(page.get());
        // readyMessagesThroughTheButtons calls opening again after inserting rows, so the grid
        // picks them up.
        page->opening();
    }
    void cleanup()
    {
        page.reset();
        session.reset();
        SecretStore::installKeyring(nullptr);
        world.close();
    }

    // The text box takes one line of at most 160 characters, typed or pasted.
    void messageTextIsOneLineOfAtMost160()
    {
        click(*page, "mesajYeni");
        QTest::keyClicks(child<QLineEdit>(*page, "mesajAdi"), QStringLiteral("Duyuru"));
        // Enter in the name box moves focus to the text box.
        QTest::keyClick(child<QLineEdit>(*page, "mesajAdi"), Qt::Key_Return);
        auto *text = child<QPlainTextEdit>(*page, "mesajIcerigi");
        QVERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("Merhaba"));
        // Return and Enter add nothing, and pasted line breaks become spaces. "Merhaba ikinci
        // satır" is 20 characters, so of the 200 typed x's only 140 fit in the 160.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Enter);
        QCOMPARE(text->toPlainText(), QStringLiteral("Merhaba"));
        text->insertPlainText(QStringLiteral("\nikinci\nsatır"));
        QCOMPARE(text->toPlainText(), QStringLiteral("Merhaba ikinci satır"));
        QTest::keyClicks(text, QString(200, QLatin1Char('x')));
        QCOMPARE(text->toPlainText().size(), 160);
        click(*page, "mesajKaydet");
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(!page->editingMessage());
        // The stored text has the same 160 characters, with the spaces that replaced the line
        // breaks.
        const QString stored =
            Sql::scalar(world.dm->db(), QStringLiteral("SELECT mesaj_icerik FROM hazir_mesaj "
                                                       "WHERE hazir_mesaj_adi = 'Duyuru'"))
                .toString();
        QCOMPARE(stored.size(), 160);
        QVERIFY(stored.startsWith(QStringLiteral("Merhaba ikinci satırxxx")));
    }

    // A name another message has is refused and the edit stays open; the list follows
    // "Düzenle", "İptal" and "Sil".
    void readyMessagesThroughTheButtons()
    {
        Sql::exec(world.dm->db(),
                  QStringLiteral("INSERT INTO hazir_mesaj (hazir_mesaj_adi, mesaj_icerik) VALUES "
                                 "('Bayram', 'İyi bayramlar'), "
                                 "('Kampanya', 'İndirim')"));
        page->opening();
        auto *grid = child<QTableView>(*page, "hazirMesajlar");
        // The first row is current after opening, so the text box shows its content. Choosing row
        // 1 switches the text to that message's content.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(child<QPlainTextEdit>(*page, "mesajIcerigi")->toPlainText(),
                 QStringLiteral("İyi bayramlar"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(child<QPlainTextEdit>(*page, "mesajIcerigi")->toPlainText(),
                 QStringLiteral("İndirim"));

        click(*page, "mesajDuzenle");
        auto *name = child<QLineEdit>(*page, "mesajAdi");
        // Renaming "Kampanya" to "Bayram", a name another message already has, is refused with a
        // warning, and the edit stays open.
        name->setText(QStringLiteral("Bayram"));
        click(*page, "mesajKaydet");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Bu adla kayıtlı bir mesaj var: Bayram")});
        QVERIFY(page->editingMessage());
        click(*page, "mesajIptal");
        QVERIFY(!page->editingMessage());
        // Cancel brings back the name of the row being edited.
        QCOMPARE(name->text(), QStringLiteral("Kampanya"));

        // Deleting removes the current row, "Kampanya". The remaining "Bayram" becomes current and
        // its name shows.
        click(*page, "mesajSil");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(name->text(), QStringLiteral("Bayram"));
    }

    // Enter walks the SMS box and saves from "Şifre"; the check boxes say how they are set.
    void smsServiceSavedFromThePassword()
    {
        auto *type = child<QCheckBox>(*page, "smsTipi");
        auto *prepaid = child<QCheckBox>(*page, "gonderimSekli");
        // Each check box's text is a letter for its state: M and F unchecked, S and K after one
        // click. Both are stored as 1.
        QCOMPARE(type->text(), QStringLiteral("M"));
        QCOMPARE(prepaid->text(), QStringLiteral("F"));
        type->click();
        prepaid->click();
        QCOMPARE(type->text(), QStringLiteral("S"));
        QCOMPARE(prepaid->text(), QStringLiteral("K"));

        auto *channel = child<QLineEdit>(*page, "kanalKodu");
        channel->setFocus();
        QTest::keyClicks(channel, QStringLiteral("K1"));
        QTest::keyClick(channel, Qt::Key_Return);
        // After each Enter the focused widget takes the next input. Two Enters from the channel
        // box reach the password box, and Enter there saves.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bayi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *password = child<QLineEdit>(*page, "smsSifre");
        QVERIFY(password->hasFocus());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("gizli"));
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(world.messages.shown, QStringList{QStringLiteral("Bilgi|Ayarlar Kaydedildi.")});
        const QSqlRecord r =
            Sql::row(world.dm->db(), QStringLiteral("SELECT kanal_kodu, kullanici, sifre, "
                                                    "sms_tipi, sms_onodeme FROM sms_ayari"));
        QCOMPARE(r.value(0).toString(), QStringLiteral("K1"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("bayi"));
        // The password column stays empty, and the keyring holds the one password that was
        // entered.
        QCOMPARE(r.value(2).toString(), QString()); // in the credential store
        QCOMPARE(keyring.entries.values(), QStringList{QStringLiteral("gizli")});
        QCOMPARE(r.value(3).toInt(), 1);
        QCOMPARE(r.value(4).toInt(), 1);
    }

    void automaticSendingWithAnEmptyPasswordIsRefused()
    {
        // Automatic sending is switched on while the password is empty. Saving is refused, the
        // admin row keeps an empty user and 0, and nothing reaches the server.
        child<QLineEdit>(*page, "internetKullanici")->setText(QStringLiteral("bayi"));
        child<QCheckBox>(*page, "internetOtomatik")->setChecked(true);
        click(*page, "internetKaydet");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen tüm alanları doldurunuz")});
        QVERIFY(!page->sendingAccount());
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT COALESCE(internet_kullanici, '') || '/' "
                                            "|| internet_otomatik FROM admin"))
                     .toString(),
                 QStringLiteral("/0"));
        QVERIFY(server
                    .row(QStringLiteral("SELECT musteri_no FROM internet_kullanicilar WHERE "
                                        "musteri_no = ?"))
                    .isEmpty());
    }

    void dealerAccountReachesTheServer()
    {
        // A quote and a backslash in the account must reach the server unchanged.
        child<QLineEdit>(*page, "internetKullanici")->setText(QStringLiteral("bayi'1"));
        child<QLineEdit>(*page, "internetSifre")->setText(QStringLiteral("g\\z"));
        child<QCheckBox>(*page, "internetOtomatik")->setChecked(true);
        click(*page, "internetKaydet");
        // The confirmation is awaited for up to 20 s, because it comes only after the server copy
        // is done.
        QTRY_COMPARE_WITH_TIMEOUT(world.messages.shown,
                                  QStringList{QStringLiteral("Bilgi|Ayarlar Kaydedildi.")}, 20000);
        QCOMPARE(server.row(QStringLiteral("SELECT internet_kullanici, internet_sifre FROM "
                                           "internet_kullanicilar WHERE musteri_no = ?")),
                 (QStringList{QStringLiteral("bayi'1"), QStringLiteral("g\\z")}));
        QCOMPARE(Sql::scalar(world.dm->db(), QStringLiteral("SELECT internet_otomatik FROM admin"))
                     .toInt(),
                 1);
    }

    // Saved here, not there: the dealer is told both, and why.
    void aFailedServerCopyIsSaidPlainly_data()
    {
        // Two failure reasons: a configured server that cannot be reached, and a host setting
        // cleared to empty.
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("why");
        QTest::newRow("unreachable") << true << QStringLiteral("İnternet sunucusuna bağlanılamadı");
        QTest::newRow("not set up") << false << QStringLiteral("İnternet sunucusu ayarlanmamış");
    }
    void aFailedServerCopyIsSaidPlainly()
    {
        QFETCH(bool, configured);
        QFETCH(QString, why);
        // use is called with false here, and the "unreachable" row expects that reason.
        server.use(*world.dm, false);
        if (!configured)
            Settings::UpdateServer::host.setValue(QString());
        child<QLineEdit>(*page, "internetKullanici")->setText(QStringLiteral("bayi"));
        child<QLineEdit>(*page, "internetSifre")->setText(QStringLiteral("gizli"));
        click(*page, "internetKaydet");
        QTRY_COMPARE_WITH_TIMEOUT(world.messages.shown.size(), 1, 20000);
        const QString shown = world.messages.shown.at(0);
        // The message says the local save happened and gives the reason for the server failure. It
        // must not contain the password. The local user name is kept, and the save button is
        // enabled again.
        QVERIFY2(shown.startsWith(QStringLiteral("Dikkat|Ayarlar bu bilgisayara kaydedildi, ancak "
                                                 "internet hesabı sunucuya yazılamadı.\n") +
                                  why),
                 qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("gizli")));
        QCOMPARE(Sql::scalar(world.dm->db(), QStringLiteral("SELECT internet_kullanici FROM admin"))
                     .toString(),
                 QStringLiteral("bayi"));
        QVERIFY(child<QPushButton>(*page, "internetKaydet")->isEnabled());
    }

private:
    // Declared before page and session, so those two are destroyed first when the test object goes
    // away.
    BlankWorld world;
    FakeKeyring keyring;
    OrderServerKit server;
    std::unique_ptr<Session> session;
    std::unique_ptr<SmsInternetPage> page;
};

ZOZIR_TEST_MAIN(SmsInternetPageTest)
#include "SmsInternetPageTest.moc"
