#include "shell/VehicleAccountPanel.h"
#include "OrderServerKit.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "shell/LookupPages.h"
#include "shell/Session.h"
#include "shell/SettingsDialog.h"

#include <QLabel>
#include <QLineEdit>

using namespace zozir;
using namespace zozir::test;

class VehicleAccountPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        server = OrderServerKit();
        server.use(*world.dm);
        panel = std::make_unique<VehicleAccountPanel>(*world.dm);
        panel->resize(360, 220);
    }
    void cleanup()
    {
        panel.reset();
        world.close();
    }

    // In the settings window the accounts page's "İnt.Hesabı" opens the panel in the page's
    // own area, for the account chosen there.
    void theAccountsPageOpensItsPanel()
    {
        Session session(*world.dm);
        SettingsDialog dialog(*world.dm, session);
        auto *accounts = qobject_cast<AccountsPage *>(dialog.page(SettingsDialog::Page::Accounts));
        QVERIFY(accounts);
        auto *inPage = accounts->vehicleAccountArea()->findChild<VehicleAccountPanel *>();
        QVERIFY(inPage);
        dialog.show();
        emit accounts->vehicleAccountRequested(4, QStringLiteral("ARAÇ 1"));
        QCOMPARE(inPage->hesapNo(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(!inPage->busy(), 20000);
        QVERIFY(!inPage->isHidden());
        QCOMPARE(child<QLabel>(*inPage, "aracDurum")->text(), QStringLiteral("Hesap Açılmamış"));
    }

    // No account yet; "Tamam" opens one; the service's `durum` shows at the next opening.
    void openedThenShownByItsState()
    {
        openAndWait(4, QStringLiteral("ARAÇ 1"));
        QCOMPARE(state(), QStringLiteral("Hesap Açılmamış"));
        QCOMPARE(child<QLineEdit>(*panel, "aracSifre")->echoMode(), QLineEdit::Password);
        child<QLineEdit>(*panel, "aracKullanici")->setText(QStringLiteral("arac'1"));
        child<QLineEdit>(*panel, "aracSifre")->setText(QStringLiteral("s\\1"));
        click(*panel, "aracTamam");
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 20000);
        QVERIFY(world.messages.shown.isEmpty());
        QCOMPARE(server.row(QStringLiteral("SELECT Kullanici_no, kullanici_adi, sifre, arac_adi, "
                                           "durum FROM internet_araclar WHERE musteri_no = ?")),
                 (QStringList{QStringLiteral("4"), QStringLiteral("arac'1"), QStringLiteral("s\\1"),
                              QStringLiteral("ARAÇ 1"), QStringLiteral("0")}));

        openAndWait(4, QStringLiteral("ARAÇ 1"));
        QCOMPARE(state(), QStringLiteral("Pasif"));
        QCOMPARE(child<QLineEdit>(*panel, "aracKullanici")->text(), QStringLiteral("arac'1"));
        QCOMPARE(child<QLineEdit>(*panel, "aracSifre")->text(), QStringLiteral("s\\1"));
        click(*panel, "aracIptal");
        QVERIFY(!panel->isVisible());

        server.row(QStringLiteral("UPDATE internet_araclar SET durum = '1' WHERE musteri_no = ?"));
        openAndWait(4, QStringLiteral("ARAÇ 1"));
        QCOMPARE(state(), QStringLiteral("Aktif"));
        screenshot(*panel, QStringLiteral("arac_internet_hesabi"));
    }

    // The reading fails: said, and the panel stays closed. The writing fails: said, and the
    // panel stays open with what was typed.
    void serverErrorsLeaveThePanelAsItWas()
    {
        server.use(*world.dm, false);
        panel->openFor(5, QStringLiteral("ARAÇ 2"));
        QTRY_COMPARE_WITH_TIMEOUT(world.messages.shown.size(), 1, 20000);
        QVERIFY(world.messages.shown.at(0).startsWith(
            QStringLiteral("Hata|İnternet sunucusuna bağlanılamadı: ")));
        QVERIFY(!panel->isVisible());

        world.messages.shown.clear();
        server.use(*world.dm, true);
        openAndWait(5, QStringLiteral("ARAÇ 2"));
        child<QLineEdit>(*panel, "aracKullanici")->setText(QStringLiteral("arac2"));
        child<QLineEdit>(*panel, "aracSifre")->setText(QStringLiteral("s2"));
        server.use(*world.dm, false);
        click(*panel, "aracTamam");
        QTRY_COMPARE_WITH_TIMEOUT(world.messages.shown.size(), 1, 20000);
        QVERIFY(world.messages.shown.at(0).startsWith(
            QStringLiteral("Hata|İnternet sunucusuna bağlanılamadı: ")));
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->busy());
        QCOMPARE(child<QLineEdit>(*panel, "aracKullanici")->text(), QStringLiteral("arac2"));
        QCOMPARE(state(), QStringLiteral("Hesap Açılmamış"));
        QVERIFY(server.row(QStringLiteral("SELECT 1 FROM internet_araclar WHERE musteri_no = ?"))
                    .isEmpty());
    }

    void emptyFieldsAreRefused()
    {
        openAndWait(6, QStringLiteral("ARAÇ 3"));
        click(*panel, "aracTamam");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Lütfen tüm alanları doldurunuz")});
        QVERIFY(panel->isVisible());
    }

private:
    QString state() const { return child<QLabel>(*panel, "aracDurum")->text(); }
    void openAndWait(int hesapNo, const QString &name)
    {
        panel->openFor(hesapNo, name);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->busy(), 20000);
        QCOMPARE(child<QLabel>(*panel, "aracAdi")->text(), name);
    }

    BlankWorld world;
    OrderServerKit server;
    std::unique_ptr<VehicleAccountPanel> panel;
};

ZOZIR_TEST_MAIN(VehicleAccountPanelTest)
#include "VehicleAccountPanelTest.moc"
