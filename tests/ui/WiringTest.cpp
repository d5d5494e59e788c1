#include "FakeMessages.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "app/ProgramWindows.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "demo/DemoData.h"
#include "messaging/SmsSendDialog.h"
#include "sales/CallSaleWindow.h"
#include "sales/Collections.h"
#include "sales/OrderTaking.h"
#include "sales/SalesLineModel.h"
#include "sales/StockWarningDialog.h"
#include "shell/ListEditor.h"
#include "shell/LookupPages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "shell/SettingsDialog.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"
#include "stock/StockWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;
using test::child;

// The program's windows as the start-up builds them: every command of the record window
// reaches the window it names.
class WiringTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
        QVERIFY(dir.isValid());
        AppPaths::setDataDir(dir.path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        Messages::install(&messages);
        QVERIFY(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
        DemoData::Options o;
        o.subscribers = 20;
        DemoData::create(dm.db(), o);
        // A call the companion logger wrote while the program was closed.
        QFile offline(AppPaths::file(QStringLiteral("telefon.dll")));
        QVERIFY(offline.open(QIODevice::WriteOnly));
        offline.write("05559998877x12/15 07:45\n");
        offline.close();
        session.assume(QStringLiteral("demo"));
        host = std::make_unique<CallerIdHost>(
            dm, intake, DeviceSettings{{}, {}, QStringLiteral("zozir-wiring-test")});
        main = std::make_unique<MainWindow>(dm, session, windows);
        context.reset(new AppContext{dm, session, intake, *host, *main, windows});
        registerWindows(*context);
        windows.createAll(main->mdiArea());
        record = qobject_cast<SubscriberRecordWindow *>(windows.window(WindowId::SubscriberRecord));
        QVERIFY(record);
        main->show();
    }
    void cleanupTestCase()
    {
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }

    void creationOrderAndStartUpDuties()
    {
        const QList<WindowId> order = windows.created();
        QCOMPARE(order.first(), WindowId::SubscriberRecord);
        QVERIFY(order.indexOf(WindowId::CallHistory) > order.indexOf(WindowId::Complaints));
        // The call history's creation imported the offline calls.
        QCOMPARE(
            Sql::scalar(dm.db(),
                        QStringLiteral("SELECT COUNT(*) FROM arayanlar WHERE tel = '05559998877'"))
                .toInt(),
            1);
        QCOMPARE(QFile(AppPaths::file(QStringLiteral("telefon.dll"))).size(), 0);
    }

    // After start-up the window the dealer sees is the active one: maximising it maximises it,
    // not the minimised "Arama ve Satış" made after it. Runs first, on the frame as created.
    void theWindowOnTopIsTheActiveOne()
    {
        QApplication::processEvents(); // the frame's activation, as after the login
        QMdiArea *area = main->mdiArea();
        QVERIFY(area->activeSubWindow());
        QCOMPARE(area->activeSubWindow()->widget(), record);
        area->activeSubWindow()->showMaximized();
        QApplication::processEvents();
        QVERIFY(record->parentWidget()->isMaximized());
        QWidget *desk = windows.window(WindowId::CallSale);
        QVERIFY(desk && desk->parentWidget()->isMinimized());
        record->parentWidget()->showNormal();
    }

    // The caller card's automatic order SMS goes into the modem's queue; with no modem on the
    // port it is kept, with its reason, in the list of "SMS Gönder" for the operator.
    void automaticSmsIsKeptWhenTheModemFails()
    {
        auto *cards = windows.window(WindowId::CallSale)->findChild<CallerCards *>();
        QVERIFY(cards && cards->smsSender);
        Sql::exec(dm.db(), QStringLiteral("UPDATE admin SET sms_port = '/dev/zozir-yok', "
                                          "bekleme_suresi = '0'"));
        QVERIFY(cards->smsSender(QStringLiteral("05321110099"), QStringLiteral("Kayitli Degil")));
        QTRY_COMPARE_WITH_TIMEOUT(context->smsOutbox.failedCount(), 1, 5000);
        auto *sms = qobject_cast<SmsSendDialog *>(windows.window(WindowId::Sms));
        QVERIFY(sms);
        auto *kept = child<QTableView>(*sms, "gonderilemeyenler");
        QTRY_COMPARE(kept->model()->rowCount(), 1);
        QCOMPARE(kept->model()->index(0, 1).data().toString(), QStringLiteral("05321110099"));
        QVERIFY(
            kept->model()->index(0, 3).data().toString().startsWith(QStringLiteral("Hata oluştu")));
        Sql::exec(dm.db(), QStringLiteral("DELETE FROM bekleyen_sms"));
    }

    void recordCommandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<WindowId>("window");
        QTest::newRow("Şikayetler") << "sikayetler" << WindowId::Complaints;
        QTest::newRow("Aramalar") << "aramalar" << WindowId::CallHistory;
        QTest::newRow("Özelleştir") << "ozellestir" << WindowId::SpecialTerms;
        QTest::newRow("Diğer Telefonlar") << "digerTelefonlar" << WindowId::CustomerPhones;
        QTest::newRow("Fotoğraf") << "fotograf" << WindowId::Photo;
        QTest::newRow("Emanet Ver") << "emanetVer" << WindowId::Deposit;
        QTest::newRow("Tahsilat") << "tahsilat" << WindowId::Collection;
        QTest::newRow("Sipariş Al") << "siparisAl" << WindowId::Order;
    }
    void recordCommandsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(WindowId, window);
        child<QTableView>(*record, "list")->setCurrentIndex(record->list()->index(2, 0));
        QWidget *target = windows.window(window);
        QVERIFY(target);
        bool seen = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (target->isVisible()) {
                seen = true;
                target->close();
            }
        });
        closer.start(30);
        record->button(button)->click();
        QTRY_VERIFY(seen);
    }

    // What a side window writes shows in the register at once: a collection lowers the balance
    // in the list.
    void listFollowsASideWindow()
    {
        child<QTableView>(*record, "list")->setCurrentIndex(record->list()->index(3, 0));
        const int no = record->list()->aboneNoAt(3);
        Sql::exec(dm.db(), QStringLiteral("UPDATE abone SET sonbakiye = 300 WHERE abone_no = ?"),
                  {no});
        QWidget *window = windows.window(WindowId::Collection);
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (!window->isVisible())
                return;
            closer.stop();
            Collections(dm.db()).collect({no, QStringLiteral("120,50"), QString(),
                                          QStringLiteral("Kasa"), QStringLiteral("Nakit"),
                                          QDate(2026, 12, 15)},
                                         nullptr);
            window->close();
        });
        closer.start(30);
        record->button(QStringLiteral("tahsilat"))->click();
        const int row = record->list()->rowOf(no);
        QCOMPARE(record->list()->index(row, 15).data().toString(), QStringLiteral("179,50"));
        QCOMPARE(
            record->list()->aboneNoAt(child<QTableView>(*record, "list")->currentIndex().row()),
            no);
    }

    // A neighbourhood renamed in "Ayarlar" shows renamed in the register's list at once.
    void registerFollowsARenamedNeighbourhood()
    {
        const int no = record->list()->aboneNoAt(0);
        const QString old =
            Sql::scalar(dm.db(), QStringLiteral("SELECT mahalle FROM abone WHERE abone_no = ?"),
                        {no})
                .toString();
        QVERIFY(!old.isEmpty());
        auto *settings = qobject_cast<SettingsDialog *>(windows.window(WindowId::Settings));
        QVERIFY(settings);
        auto *page = qobject_cast<NeighbourhoodsPage *>(
            settings->page(SettingsDialog::Page::Neighbourhoods));
        QVERIFY(page);
        ListEditor *list = page->neighbourhoods();
        list->reload();
        QTableView *grid = list->grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->model()->index(r, c).data() == old)
                    grid->setCurrentIndex(grid->model()->index(r, c));
        QCOMPARE(list->currentName(), old);
        list->startEdit();
        list->entry()->setText(QStringLiteral("YENİ ADI"));
        QVERIFY(list->save());

        const int row = record->list()->rowOf(no);
        QCOMPARE(record->list()->index(row, 5).data().toString(), QStringLiteral("YENİ ADI"));
    }

    void mapFromTheContextMenu()
    {
        child<QTableView>(*record, "list")->setCurrentIndex(record->list()->index(1, 0));
        QAction *map = nullptr;
        for (QAction *a : child<QMenu>(*record, "menu")->actions())
            if (a->text() == QStringLiteral("Haritayı Göster"))
                map = a;
        QVERIFY(map);
        map->trigger();
        QWidget *window = windows.window(WindowId::Map);
        QTRY_VERIFY(window->isVisible());
        window->close();
    }

    // Every button and menu command that opens a window, in every window of the program:
    // each one whose window exists brings it up; each one whose window does not exist yet is
    // disabled and stays so.
    // The products window waits minimised in the frame until its command. A posting there that
    // takes a product under its alarm level brings the warning up beside it, without holding
    // the operator; while the same products stay low it does not come up again.
    void stockWindowWaitsAndWarnsOfFreshLows()
    {
        auto *stock = qobject_cast<StockWindow *>(windows.window(WindowId::Stock));
        QVERIFY(stock);
        QVERIFY(stock->parentWidget()->isMinimized());
        QVERIFY(windows.show(WindowId::Stock));
        QVERIFY(stock->isVisible());

        auto *warning = qobject_cast<StockWarningDialog *>(windows.window(WindowId::StockWarning));
        QVERIFY(warning);
        context->lowStock.anyLow(); // what the operator was shown at start-up
        Sql::exec(dm.db(), QStringLiteral("UPDATE urunler SET stok_durumu = 3 "
                                          "WHERE urun_adi = '12 Kg Tüp'"));
        emit stock->stockChanged();
        QVERIFY(warning->isVisible());
        QVERIFY(!warning->isModal());
        QList<QTableWidgetItem *> found =
            child<QTableWidget>(*warning, "liste")
                ->findItems(QStringLiteral("12 Kg Tüp"), Qt::MatchContains);
        QCOMPARE(found.size(), 1);
        warning->hide();
        emit stock->stockChanged();
        QVERIFY(!warning->isVisible());
        Sql::exec(dm.db(), QStringLiteral("UPDATE urunler SET stok_durumu = 300 "
                                          "WHERE urun_adi = '12 Kg Tüp'"));
        emit stock->stockChanged();
        stock->parentWidget()->showMinimized();
    }

    void everyOpenerOpensItsWindow()
    {
        // What the commands need: a subscriber in the record window and on the desk, an
        // unregistered caller in the day's calls, an order line of the day, and a mobile for
        // every vehicle (the messages to whoever delivers).
        Sql::exec(dm.db(), QStringLiteral("UPDATE hesaplar SET ceptel = '05321110099'"));
        child<QTableView>(*record, "list")->setCurrentIndex(record->list()->index(2, 0));
        auto *desk = qobject_cast<CallSaleWindow *>(windows.window(WindowId::CallSale));
        QVERIFY(desk);
        desk->runSearch();
        QVERIFY(desk->subscriberList()->rowCount() > 0);
        child<QTableView>(*desk, "aboneListesi")
            ->setCurrentIndex(desk->subscriberList()->index(0, 0));
        intake.take({QStringLiteral("05550001122"), QDate(2026, 12, 15), QStringLiteral("10:30"),
                     QStringLiteral("1"), false});
        desk->refreshCalls();
        child<QTableView>(*desk, "arayanListesi")
            ->setCurrentIndex(child<QTableView>(*desk, "arayanListesi")->model()->index(0, 0));
        OrderTaking::Order o;
        o.aboneNo = record->list()->aboneNoAt(2);
        o.day = QDate(2026, 12, 15);
        o.product = Sql::scalar(dm.db(), QStringLiteral("SELECT urun_adi FROM urunler "
                                                        "WHERE urun_adi <> '' LIMIT 1"))
                        .toString();
        o.quantity = QStringLiteral("1");
        o.paymentPlace = QStringLiteral("Kasa");
        o.paymentType = QStringLiteral("Nakit");
        QVERIFY(OrderTaking(dm.db()).take(o));
        desk->refreshSales();
        QVERIFY(desk->sales()->rowCount() > 0);
        child<QTableView>(*desk, "satisListesi")->setCurrentIndex(desk->sales()->index(0, 0));

        QList<QObject *> openers;
        for (QObject *o : main->findChildren<QObject *>())
            if (Openers::of(o) >= 0)
                openers << o;
        QVERIFY(!openers.isEmpty());
        QSet<int> reached;
        for (QObject *opener : openers) {
            const WindowId id = WindowId(Openers::of(opener));
            const QString what =
                opener->objectName() + QLatin1Char('/') + opener->property("text").toString();
            auto *button = qobject_cast<QAbstractButton *>(opener);
            auto *action = qobject_cast<QAction *>(opener);
            QVERIFY2(button || action, qPrintable(what));
            QWidget *target = windows.window(id);
            if (!target) {
                QVERIFY2(!opener->property("enabled").toBool(), qPrintable(what));
                opener->setProperty("enabled", true); // whatever a window's state logic says
                QVERIFY2(!opener->property("enabled").toBool(), qPrintable(what));
                continue;
            }
            // The record window's form (the neighbourhood list's button) takes input only
            // while a subscriber is being edited.
            if (button && !button->isEnabled() && record->isAncestorOf(button) &&
                !button->testAttribute(Qt::WA_ForceDisabled))
                record->editSubscriber();
            QVERIFY2(opener->property("enabled").toBool(), qPrintable(what));
            auto *frame = qobject_cast<QMdiSubWindow *>(target->parentWidget());
            if (frame)
                frame->showMinimized();
            else
                target->hide();
            auto up = [&] {
                return frame ? !frame->isMinimized() && frame->isVisible() : target->isVisible();
            };
            bool seen = false;
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (up())
                    seen = true;
                // Whatever opened modally is closed, so the walk goes on.
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                else if (seen && !frame)
                    target->close();
            });
            closer.start(20);
            // An invoice from the desk's lines asks its number first.
            if (id == WindowId::Invoice)
                messages.inputs = {QStringLiteral("W-1")};
            if (button)
                button->click();
            else
                action->trigger();
            QTRY_VERIFY2_WITH_TIMEOUT(seen || up(), qPrintable(what), 3000);
            closer.stop();
            if (!frame)
                target->close();
            if (record->mode() != SubscriberRecordWindow::Mode::Browsing)
                record->cancelEdit();
            reached << int(id);
        }
        // Each built window that has a command in another window is reached by one.
        for (WindowId id : {WindowId::SubscriberRecord,
                            WindowId::CallSale,
                            WindowId::Settings,
                            WindowId::Order,
                            WindowId::Collection,
                            WindowId::Deposit,
                            WindowId::DebtReminder,
                            WindowId::OrderDate,
                            WindowId::Photo,
                            WindowId::SpecialTerms,
                            WindowId::CustomerPhones,
                            WindowId::Complaints,
                            WindowId::CallHistory,
                            WindowId::Map,
                            WindowId::SubscriberReport,
                            WindowId::SalesReport,
                            WindowId::SubscriberImport,
                            WindowId::Stock,
                            WindowId::PriceIncrease,
                            WindowId::StockReport,
                            WindowId::Sms,
                            WindowId::BulkSmsNew,
                            WindowId::SmsReportNew})
            QVERIFY2(reached.contains(int(id)), qPrintable(QString::number(int(id))));
    }

private:
    QTemporaryDir dir;
    test::FakeMessages messages;
    Database dm;
    Session session{dm};
    CallerIntake intake{dm};
    WindowRegistry windows;
    std::unique_ptr<CallerIdHost> host;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AppContext> context;
    SubscriberRecordWindow *record = nullptr;
};

ZOZIR_TEST_MAIN(WiringTest)
#include "WiringTest.moc"
