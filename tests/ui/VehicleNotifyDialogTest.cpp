#include "sales/VehicleNotifyDialog.h"
#include "OrderServerKit.h"
#include "TestMain.h"
#include "WindowTestKit.h"

#include <QLabel>
#include <QSignalSpy>

using namespace zozir;
using namespace zozir::test;

class VehicleNotifyDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        server = OrderServerKit();
        server.use(*world.dm);
        exec("UPDATE admin SET internet_otomatik = 1");
        exec("INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)");
        exec("INSERT INTO abone (abone_no, adi, grup, aktif, sonbakiye, emanet) VALUES "
             "(7, 'AYŞE KAYA', 'Ev', '1', 250, '2 Adet 12 Kg Boş Tüp')");
        exec("INSERT INTO satislar (abone_no, adi, tarih, saati, urun, miktar, birim, teslim_eden, "
             "odeme_sekli, durum, grup, aciklama) VALUES (7, 'AYŞE KAYA', '2026-12-15', '11:00', "
             "'12 Kg Tüp', 2, 'Adet', 'Araç 1', 'Nakit', '1', 'Ev', 'zile basın')");
        line = Sql::scalar(world.dm->db(), QStringLiteral("SELECT MAX(satis_no) FROM satislar"))
                   .toLongLong();
        dialog = std::make_unique<VehicleNotifyDialog>(*world.dm);
    }
    void cleanup()
    {
        dialog.reset();
        world.close();
    }

    // The line and its subscriber shown; "Bildir" sends it, closes, and the end is announced.
    void announcedLineIsShownAndSent()
    {
        QSignalSpy ended(dialog.get(), &VehicleNotifyDialog::notificationEnded);
        QVERIFY(dialog->announce(line));
        QVERIFY(dialog->isVisible());
        QCOMPARE(child<QLabel>(*dialog, "adi")->text(), QStringLiteral("AYŞE KAYA"));
        QCOMPARE(child<QLabel>(*dialog, "aciklama")->text(), QStringLiteral("zile basın"));
        QCOMPARE(child<QPushButton>(*dialog, "bakiye")->text(), QStringLiteral("250,00 TL "));
        QCOMPARE(child<QLabel>(*dialog, "emanet")->text(), QStringLiteral("2 Adet 12 Kg Boş Tüp"));
        QCOMPARE(child<QLabel>(*dialog, "arac")->text(), QStringLiteral("Araç 1"));
        QCOMPARE(child<QLabel>(*dialog, "urun")->text(), QStringLiteral("12 Kg Tüp"));
        QCOMPARE(child<QLabel>(*dialog, "grup")->text(), QStringLiteral("Ev"));
        screenshot(*dialog, QStringLiteral("araca_bildir"));

        click(*dialog, "bildir");
        QVERIFY(!dialog->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QCOMPARE(ended.at(0).at(0).toString(), QString());
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT verildi FROM satislar WHERE satis_no = ?"),
                             {line})
                     .toString(),
                 QStringLiteral("S"));
        QCOMPARE(server.row(QStringLiteral("SELECT COUNT(*), MAX(siparis_no) FROM "
                                           "internet_satislar WHERE bayi_kodu = ?")),
                 (QStringList{QStringLiteral("1"), QString::number(line)}));
    }

    // An unknown vehicle: told, the window stays open, nothing runs.
    void unknownVehicleKeepsTheWindowOpen()
    {
        exec("UPDATE satislar SET teslim_eden = 'Araç 9'");
        QVERIFY(dialog->announce(line));
        click(*dialog, "bildir");
        QCOMPARE(
            world.messages.shown,
            QStringList{QStringLiteral("Uyarı|Araç listenizde böyle bir araç bulunmamaktadır.")});
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->workers().notifying());
    }

    // Switched off: the desk marks the line itself.
    void switchedOffLeavesTheLineToTheDesk()
    {
        exec("UPDATE admin SET internet_otomatik = 0");
        QVERIFY(!dialog->announce(line));
        QVERIFY(!dialog->isVisible());
    }

    // "İnt. Kontrol" pressed twice: one pass, one end; with the exchange off the end comes at
    // once so the desk's button never stays "İşlemde".
    void importPassEndsOnce()
    {
        QSignalSpy finished(dialog.get(), &VehicleNotifyDialog::importFinished);
        dialog->importOnce();
        dialog->importOnce();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);

        exec("UPDATE admin SET internet_otomatik = 0");
        dialog->importOnce();
        QCOMPARE(finished.count(), 2);
    }

private:
    void exec(const char *sql) { Sql::exec(world.dm->db(), QString::fromUtf8(sql)); }

    BlankWorld world;
    OrderServerKit server;
    std::unique_ptr<VehicleNotifyDialog> dialog;
    qint64 line = 0;
};

ZOZIR_TEST_MAIN(VehicleNotifyDialogTest)
#include "VehicleNotifyDialogTest.moc"
