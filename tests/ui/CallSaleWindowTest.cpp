/*
 * Drives the operator's desk, CallSaleWindow, as the program builds it. init opens a ProgramWorld
 * under a local socket name, takes the Database, CallerIntake, CallerIdHost and WindowRegistry out
 * of it, and shows the desk through the registry. Tests feed calls through the intake or a real
 * QLocalSocket and write orders through OrderTaking via the order helper. They then press buttons,
 * keys and filters and check the desk's models and labels as well as the rows stored in SQLite.
 * Answers to the program's questions are queued in the fake message sink before the step that
 * asks, and onModal answers real modal dialogs.
 */
#include "sales/CallSaleWindow.h"
#include "FakeMessages.h"
#include "ProgramWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "callerid/LocalSocketCallFeed.h"
#include "data/Sql.h"
#include "data/DataRoutines.h"
#include "sales/CollectionDialog.h"
#include "sales/Deposits.h"
#include "sales/DebtReminderDialog.h"
#include "sales/OrderTaking.h"
#include "sales/SalesLineModel.h"
#include "shell/AppContext.h"
#include "shell/MainWindow.h"
#include "shell/WindowRegistry.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRegister.h"
#include "subscribers/SubscriberRecordWindow.h"

#include "sales/SalesDay.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace zozir;
using test::child;

// The operator's desk as the program builds it, on a demo register of a few subscribers.
class CallSaleWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths locations to test folders. The organisation name keeps
        // stored settings apart from a real installation's.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // The socket test connects to this same server name.
        QVERIFY(world.open(12, QStringLiteral("zozir-desk-test")));
        // Raw pointers are copied out of the world. They are refreshed in each init and are not
        // valid after cleanup closes the world.
        dm = world.dm.get();
        intake = world.intake.get();
        host = world.host.get();
        windows = world.windows.get();
        // The desk comes from the world rather than being built here, so it is wired the way the
        // program wires it.
        desk = world.window<CallSaleWindow>(WindowId::CallSale);
        QVERIFY(desk);
        // Both the main window and the desk are shown, because checks such as the status bar's
        // isVisible only hold for shown widgets.
        world.main->show();
        windows->show(WindowId::CallSale);
    }
    void cleanup() { world.close(); }

    void callListFollowsEveryCallAndColoursOrders()
    {
        // With "arama_renk" on, the call list colours calls that led to orders. BackgroundRole is
        // checked only for being set or not.
        dm->setSetting(QStringLiteral("arama_renk"), QStringLiteral("True"));
        const QString phone = Sql::scalar(dm->db(), QStringLiteral("SELECT cep_tel FROM abone "
                                                                   "WHERE abone_no = 3"))
                                  .toString();
        // Subscriber 3's mobile calls at 10:20, then an unknown number at 10:25. The later call is
        // expected on row 0.
        intake->take({phone, QDate(2026, 12, 15), QStringLiteral("10:20"), {}, true});
        intake->take({QStringLiteral("05999999999"),
                      QDate(2026, 12, 15),
                      QStringLiteral("10:25"),
                      {},
                      true});
        QTableView *calls = callList();
        QCOMPARE(calls->model()->rowCount(), 2);
        QCOMPARE(calls->model()->index(0, 1).data().toString(), QStringLiteral("05999999999"));
        QCOMPARE(child<QLabel>(*desk, "arayanSayisi")->text(),
                 QStringLiteral(" Arayan Sayısı : 2 kişi aradı."));
        // Before any order, neither row carries a background.
        QVERIFY(!calls->model()->index(1, 0).data(Qt::BackgroundRole).isValid());

        // Subscriber 3 orders: his call turns money green, the stranger's does not.
        order(3, QStringLiteral("12 Kg Tüp"));
        // The order was written straight through OrderTaking, not through the desk, so the list
        // needs an explicit refresh.
        desk->refreshCalls();
        // Only column 0 of subscriber 3's row is coloured; his phone cell and the stranger's row
        // stay plain.
        QVERIFY(calls->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!calls->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!calls->model()->index(1, 1).data(Qt::BackgroundRole).isValid());
    }

    // Another program holds the database's write lock: the call still shows in "Arayanlar" at
    // once, and stays there, with its number, when it is written after the lock frees.
    void aCallWaitingForTheDatabaseShowsInTheListAtOnce()
    {
        // A second named connection opens the same file and takes SQLite's write lock with BEGIN
        // IMMEDIATE. The inner block lets the local handle go before removeDatabase is called.
        const QString name = QStringLiteral("another_seat");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(dm->path());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        }
        // The insert cannot run while the lock is held, so the intake returns the call with
        // waiting set.
        const LoggedCall shown = intake->take({QStringLiteral("05999999999"),
                                               QDate(2026, 12, 15),
                                               QStringLiteral("10:20"),
                                               {},
                                               true});
        QVERIFY(shown.waiting);
        QTableView *calls = callList();
        QCOMPARE(calls->model()->rowCount(), 1);
        // The call is listed before any row reaches the arayanlar table.
        QCOMPARE(calls->model()->index(0, 1).data().toString(), QStringLiteral("05999999999"));
        {
            QSqlDatabase other = QSqlDatabase::database(name);
            // The commit frees the lock held by the other connection.
            QSqlQuery(other).exec(QStringLiteral("COMMIT"));
            other.close();
        }
        // removeDatabase runs only after every handle to that name has left its scope, which the
        // blocks above ensure.
        QSqlDatabase::removeDatabase(name);
        // writeWaiting stores the held call now that the lock is free. The list still has a single
        // row, so the call is not listed twice.
        QVERIFY(intake->writeWaiting());
        QCOMPARE(calls->model()->rowCount(), 1);
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT tel FROM arayanlar")).toString(),
                 QStringLiteral("05999999999"));
    }

    // A call through the local-socket device: it lands in "Arayanlar" at once and opens the
    // caller's card; the card's order shows on the desk's third page.
    void socketCallShowsInTheListAndOpensACard()
    {
        // With "adi" at "1" a call opens a caller card. The new-subscriber test sets "0" for no
        // cards.
        dm->setSetting(QStringLiteral("adi"), QStringLiteral("1"));
        // The host must be initialised before the socket connects, or the connection wait fails.
        host->initialise();
        const QString phone = Sql::scalar(dm->db(), QStringLiteral("SELECT cep_tel FROM abone "
                                                                   "WHERE abone_no = 4"))
                                  .toString();
        QLocalSocket socket;
        socket.connectToServer(QStringLiteral("zozir-desk-test"));
        QVERIFY(socket.waitForConnected(2000));
        // LocalSocketCallFeed::request builds the device's message from the phone, a second field
        // given as "2", and the time text.
        socket.write(LocalSocketCallFeed::request(phone, QStringLiteral("2"),
                                                  QStringLiteral("12/15 10:31")));
        QVERIFY(socket.waitForBytesWritten(2000));
        // The bytes arrive through the event loop, hence QTRY. The single row's A. No column must
        // read 4.
        QTRY_COMPARE(callList()->model()->rowCount(), 1);
        QCOMPARE(callList()->model()->index(0, 2).data().toInt(), 4);
        auto *cards = desk->findChild<CallerCards *>();
        // The card also opens later. newest is the last card the desk's CallerCards made.
        QTRY_VERIFY(cards->newest() && cards->newest()->isVisible());
        CallerCardWindow *card = cards->newest();
        // The first card's name ends in 1; the card reopened below ends in 2.
        QCOMPARE(card->objectName(), QStringLiteral("Tfrm_bilgi1"));

        // takeOrder is called by name through the meta-object, so it must stay a slot or be
        // invokable.
        QMetaObject::invokeMethod(card, "takeOrder");
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM satislar WHERE "
                                                      "abone_no = 4 AND verildi = 'H'"))
                     .toInt(),
                 1);
        QCOMPARE(desk->tabs()->currentIndex(), int(CallSaleWindow::SalesPage));
        QCOMPARE(desk->sales()->rowCount(), 1);
        // The new line is priced: its kdv_tutar is above zero.
        QVERIFY(desk->sales()->record(0).value(QStringLiteral("kdv_tutar")).toDouble() > 0);

        // Reopened from the list: a second card, which is now the one the program means.
        desk->tabs()->setCurrentIndex(CallSaleWindow::CallsPage);
        // "callOrder" works on the call list's current row, so a row is made current first.
        callList()->setCurrentIndex(callList()->model()->index(0, 0));
        desk->button(QStringLiteral("callOrder"))->click();
        QTRY_VERIFY(cards->newest() && cards->newest() != card);
        QCOMPARE(cards->newest()->objectName(), QStringLiteral("Tfrm_bilgi2"));
    }

    void searchBoxesNumberBoxAndClear()
    {
        // Counts active subscribers (aktif '1'). The label must show this count before any search.
        const int all = Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM abone WHERE "
                                                             "aktif = '1'"))
                            .toInt();
        QCOMPARE(child<QLabel>(*desk, "bulunan")->text(),
                 QStringLiteral("Bulunan Abone Sayısı : %1").arg(all));
        const QString name =
            Sql::scalar(dm->db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                .toString();
        desk->searchBox(QStringLiteral("adi"))->setText(name); // typed letters may be Turkish
        // The expected count uses a prefix LIKE on adi or adi2, and the desk's list must agree
        // with it.
        const int matching =
            Sql::scalar(dm->db(),
                        QStringLiteral("SELECT COUNT(*) FROM abone WHERE aktif = '1' AND "
                                       "(adi LIKE ? OR adi2 LIKE ?)"),
                        {name + QLatin1Char('%'), name + QLatin1Char('%')})
                .toInt();
        QCOMPARE(desk->subscriberList()->rowCount(), matching);
        QCOMPARE(child<QLabel>(*desk, "bulunan")->text(),
                 QStringLiteral("Bulunan Abone Sayısı : %1").arg(matching));

        // The number box ignores the other boxes; letters cannot be typed into it.
        QTest::keyClicks(child<QLineEdit>(*desk, "aboneNo"), QStringLiteral("7x"));
        QCOMPARE(child<QLineEdit>(*desk, "aboneNo")->text(), QStringLiteral("7"));
        QCOMPARE(desk->subscriberList()->rowCount(), 1);
        QCOMPARE(desk->subscriberList()->aboneNoAt(0), 7);

        // After clearing, every active subscriber lists again, starting with number 1.
        desk->button(QStringLiteral("temizle"))->click();
        QVERIFY(desk->searchBox(QStringLiteral("adi"))->text().isEmpty());
        QCOMPARE(desk->subscriberList()->rowCount(), all);
        QCOMPARE(desk->subscriberList()->aboneNoAt(0), 1);

        // Each box has its own caption beside it.
        QStringList captions;
        // Captions are matched through QLabel::buddy, so a label never given a buddy is not
        // counted.
        for (const char *box : {"daire", "no1", "site"})
            for (const QLabel *l : desk->findChildren<QLabel *>())
                if (l->buddy() == desk->findChild<QLineEdit *>(QLatin1String(box)))
                    captions << l->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Daire"), QStringLiteral("No"),
                                        QStringLiteral("Site")}));
    }

    // The subscriber list shows its cells whole and leaves no empty band beside the last
    // column; a width the dealer saved stays as he saved it.
    void subscriberGridFitsItsColumnsToTheWindow()
    {
        // Resizing and then maximising the desk's frame gives the grid its working width before
        // any width is checked.
        world.main->resize(1280, 800);
        if (QWidget *frame = desk->parentWidget())
            frame->showMaximized();
        desk->tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        auto *view = desk->findChild<QTableView *>(QStringLiteral("aboneListesi"));
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        QVERIFY(model->rowCount() > 0);
        // For each visible column, the width must reach the header's size hint and exceed every
        // cell's text. Text is measured in the cell's own font when the model gives one. The
        // visible widths together must equal the viewport's width.
        auto check = [&] {
            int total = 0;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (view->isColumnHidden(c))
                    continue;
                total += view->columnWidth(c);
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(view->columnWidth(c) >= view->horizontalHeader()->sectionSizeHint(c),
                         qPrintable(caption));
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QModelIndex at = model->index(r, c);
                    const QVariant font = model->data(at, Qt::FontRole);
                    const QFontMetrics metrics(font.isValid() ? font.value<QFont>()
                                                              : view->font());
                    const QString text = model->data(at).toString();
                    QVERIFY2(view->columnWidth(c) > metrics.horizontalAdvance(text),
                             qPrintable(caption + QStringLiteral(": ") + text));
                }
            }
            // Equality means no empty band after the last column and no overflow past the
            // viewport.
            QCOMPARE(total, view->viewport()->width());
        };
        check();

        // The saved layout's widths are copied in order, so one of them can be changed and saved
        // back.
        auto layout = SubscriberRegister(dm->db()).gridLayout();
        std::vector<int> widths;
        for (const auto &column : layout)
            widths.push_back(column.width);
        widths[5] = 190; // "Mahalle", wider than anything in it
        SubscriberRegister(dm->db()).saveGridWidths(widths);
        // Applying the saved grid must keep column 5 at exactly 190, while check still requires
        // the columns to fill the viewport.
        desk->applySubscriberGrid();
        QApplication::processEvents();
        QCOMPARE(view->columnWidth(5), 190);
        check();
    }

    // Above the day's lines: the current line's subscriber, his address and his deposits.
    void currentLineShowsItsSubscribersAddressAndDeposits()
    {
        // One line for subscriber 3 with quantity 1.
        order(3, QStringLiteral("12 Kg Tüp"), QStringLiteral("1"));
        desk->refreshSales();
        // Page 2 is the sales page. Processing events lets the current line's labels update.
        desk->tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        const QSqlRecord row = SubscriberRegister(dm->db()).row(3);
        auto *address = desk->findChild<QLabel *>(QStringLiteral("adres"));
        auto *deposits = desk->findChild<QLabel *>(QStringLiteral("emanet"));
        QVERIFY(address && deposits);
        // The address label must hold DataRoutines' address line for subscriber 3's row, between "
        // Adres : " and " Tel: ".
        QVERIFY2(address->text().contains(QStringLiteral(" Adres : ") +
                                          DataRoutines::SubscriberAddressLine(row) +
                                          QStringLiteral(" Tel: ")),
                 qPrintable(address->text()));
        // With no deposits the label reads "Yok"; the padding spaces belong to the expected text.
        QCOMPARE(deposits->text(), QStringLiteral("Emanet      : Yok"));

        // Adds two of an item, given on the 1st. After the refresh the label must match the emanet
        // summary stored on subscriber 3's row.
        Deposits(dm->db()).add(3, QStringLiteral("12 Kg Boş Tüp"), 2, Deposits::Given,
                               QDate(2026, 12, 1));
        desk->refreshSales();
        const QString summary = SubscriberRegister(dm->db()).row(3).value(QStringLiteral("emanet")).toString();
        QVERIFY(!summary.isEmpty());
        QCOMPARE(deposits->text(), QStringLiteral("Emanet      : ") + summary);
    }

    void dayListTotalsFiltersAndReceiptSearch()
    {
        // Line a is two cylinders for subscriber 2. Line b is three waters for subscriber 3, paid
        // at "Araç 1". The line for subscriber 4 is dated the 14th, so it stays out of today's
        // list.
        const qint64 a = order(2, QStringLiteral("12 Kg Tüp"), QStringLiteral("2"));
        const qint64 b = order(3, QStringLiteral("19 Lt Damacana Su"), QStringLiteral("3"),
                               QStringLiteral("Araç 1"));
        order(4, QStringLiteral("12 Kg Tüp"), QStringLiteral("1"), QStringLiteral("Kasa"),
              QDate(2026, 12, 14));
        // MIN(satis_no) among lines before the 15th picks the 14th's line and gives it receipt
        // number F9.
        Sql::exec(dm->db(), QStringLiteral("UPDATE satislar SET fis_no = 'F9' WHERE satis_no IN "
                                           "(SELECT MIN(satis_no) FROM satislar WHERE tarih < "
                                           "'2026-12-15')"));
        desk->refreshSales();
        QCOMPARE(desk->sales()->rowCount(), 2);
        QCOMPARE(desk->sales()->satisNoAt(0), b); // newest line first
        QCOMPARE(desk->sales()->satisNoAt(1), a);
        // Panel 1 counts orders, panel 2 adds quantities (2 + 3 = 5), panel 4 shows the grand
        // total in Turkish number format, and panel 0 lists product:quantity pairs.
        QCOMPARE(desk->panel(1)->text(), QStringLiteral("Sipariş Sayısı : 2"));
        QCOMPARE(desk->panel(2)->text(), QStringLiteral("Ürün Adedi : 5"));
        QCOMPARE(desk->panel(4)->text(), QStringLiteral("G.Toplam : 2.060,00 TL "));
        QCOMPARE(desk->panel(0)->text(), QStringLiteral("12 Kg Tüp:2 , 19 Lt Damacana Su:3"));

        // Choosing "Araç 1" leaves only line b and its count; index 0 of the filter brings both
        // lines back.
        desk->filter(QStringLiteral("odemeYeri"))->setCurrentText(QStringLiteral("Araç 1"));
        QCOMPARE(desk->sales()->rowCount(), 1);
        QCOMPARE(desk->panel(1)->text(), QStringLiteral("Sipariş Sayısı : 1"));
        // The product pieces stay those of the whole day.
        QCOMPARE(desk->panel(0)->text(), QStringLiteral("12 Kg Tüp:2 , 19 Lt Damacana Su:3"));
        desk->filter(QStringLiteral("odemeYeri"))->setCurrentIndex(0);
        QCOMPARE(desk->sales()->rowCount(), 2);

        // "Fiş No" finds yesterday's line although the day is today.
        QTest::keyClicks(desk->salesSearch(QStringLiteral("fisNo")), QStringLiteral("F9"));
        QCOMPARE(desk->sales()->rowCount(), 1);
        QCOMPARE(desk->sales()->record(0).value(QStringLiteral("abone_no")).toInt(), 4);
        QVERIFY(desk->panel(1)->text().isEmpty());
    }

    void f9PostsTheSelectedLinesOnceInSelectionOrder()
    {
        // Three waiting lines. a and c are selected; b is left out.
        const qint64 a = order(2, QStringLiteral("12 Kg Tüp"), QStringLiteral("2"));
        const qint64 b = order(3, QStringLiteral("12 Kg Tüp"), QStringLiteral("1"));
        const qint64 c = order(4, QStringLiteral("12 Kg Tüp"), QStringLiteral("3"));
        // Each line leaves full cylinders without empties back: one deposit row per posting.
        Sql::exec(dm->db(), QStringLiteral("UPDATE satislar SET emanet_miktar = 0"));
        desk->refreshSales();
        QTableView *view = salesList();
        QItemSelectionModel *sel = view->selectionModel();
        sel->clearSelection();
        const int rowA = desk->sales()->rowOf(a), rowC = desk->sales()->rowOf(c);
        // a is selected before c, and chosenLines keeps that order.
        sel->select(desk->sales()->index(rowA, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(desk->sales()->index(rowC, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(desk->chosenLines(), (QList<qint64>{a, c}));
        QTest::keyClick(view, Qt::Key_F9);
        // The emanet rows, in id order, must hold satis_id a then c: one posting per line, in
        // selection order.
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT group_concat(satis_id, ',') FROM "
                                                      "(SELECT satis_id FROM emanet ORDER BY "
                                                      "id)"))
                     .toString(),
                 QStringLiteral("%1,%2").arg(a).arg(c));
        // Posted lines move from "H" to "E"; b, never selected, stays "H".
        QCOMPARE(state(a), QStringLiteral("E"));
        QCOMPARE(state(b), QStringLiteral("H"));
        QCOMPARE(state(c), QStringLiteral("E"));
        // A second F9 on the same lines posts nothing again.
        sel->select(desk->sales()->index(desk->sales()->rowOf(a), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_F9);
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM emanet")).toInt(), 2);
        // Delivered lines are money green with black text.
        const QModelIndex green = desk->sales()->index(desk->sales()->rowOf(a), 3);
        // The background of the delivered line's cell in column 3 is compared exactly.
        QCOMPARE(green.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xDC, 0xC0));
    }

    // The settings store the internet switch as a Boolean column (1/0); an older row may hold
    // "True". "İnt. Kontrol" shows for either form of on.
    void internetSwitchAsTheSettingsStoreIt_data()
    {
        // Rows cover both stored forms of the switch: an integer and the "True"/"False" text.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
    }
    void internetSwitchAsTheSettingsStoreIt()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        dm->setSetting(QStringLiteral("internet_otomatik"), stored);
        // Hiding and showing the desk again lets the switch be read on show. isHidden tests the
        // button's own hidden flag, whatever its parent's state.
        desk->hide();
        desk->show();
        QCOMPARE(!desk->button(QStringLiteral("intKontrol"))->isHidden(), shown);
    }

    void deliveredLineCannotBeEditedAndStaysDeliveredWhenAnnounced()
    {
        const qint64 a = order(2, QStringLiteral("12 Kg Tüp"), QStringLiteral("2"));
        const qint64 b = order(3, QStringLiteral("12 Kg Tüp"), QStringLiteral("1"));
        desk->refreshSales();
        salesList()->setCurrentIndex(desk->sales()->index(desk->sales()->rowOf(a), 0));
        // "verildi" marks the current line delivered, state "E".
        desk->button(QStringLiteral("verildi"))->click();
        QCOMPARE(state(a), QStringLiteral("E"));

        // The column is looked up by name, so the test follows the model's column order.
        const int column = DailySales::columnIndex(QStringLiteral("miktar"));
        const QModelIndex delivered = desk->sales()->index(desk->sales()->rowOf(a), column);
        // A delivered line refuses edits in both its flags and setData, and the stored quantity
        // stays 2.
        QVERIFY(!(delivered.flags() & Qt::ItemIsEditable));
        QVERIFY(!desk->sales()->setData(delivered, QStringLiteral("9")));
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT miktar FROM satislar WHERE "
                                            "satis_no = ?"),
                             {a})
                     .toDouble(),
                 2.0);

        // A waiting line takes the edit and is priced again.
        const QModelIndex waiting = desk->sales()->index(desk->sales()->rowOf(b), column);
        QVERIFY(waiting.flags() & Qt::ItemIsEditable);
        // The waiting line takes quantity 4 and is priced again. The expected 3400 for four makes
        // 850 each.
        QVERIFY(desk->sales()->setData(waiting, QStringLiteral("4")));
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT kdv_tutar FROM satislar WHERE "
                                            "satis_no = ?"),
                             {b})
                     .toDouble(),
                 3400.0);
        // The panel updates after the write, hence QTRY. Quantities 2 + 4 make 6.
        QTRY_COMPARE(desk->panel(2)->text(), QStringLiteral("Ürün Adedi : 6"));

        // "Araca Bildirildi" on both: the waiting one turns yellow, the delivered one stays.
        QItemSelectionModel *sel = salesList()->selectionModel();
        sel->clearSelection();
        for (qint64 line : {a, b})
            sel->select(desk->sales()->index(desk->sales()->rowOf(line), 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Both lines are announced: b turns "S", while a keeps "E".
        desk->button(QStringLiteral("aracaBildirildi"))->click();
        QCOMPARE(state(a), QStringLiteral("E"));
        QCOMPARE(state(b), QStringLiteral("S"));
    }

    void emptyDayShowsZeroTotalsAndNoInvoice()
    {
        // No line exists on the 20th. Totals read zero and the product panel is empty.
        child<QDateEdit>(*desk, "satisTarih")->setDate(QDate(2026, 12, 20));
        QCOMPARE(desk->sales()->rowCount(), 0);
        QCOMPARE(desk->panel(1)->text(), QStringLiteral("Sipariş Sayısı : 0"));
        QCOMPARE(desk->panel(4)->text(), QStringLiteral("G.Toplam : 0,00 TL "));
        QVERIFY(desk->panel(0)->text().isEmpty());
        world.messages.shown.clear();
        // F10 on an empty day reports "Kayıt yok" rather than producing an invoice.
        QTest::keyClick(salesList(), Qt::Key_F10);
        QCOMPARE(world.messages.shown, QStringList{QStringLiteral("Bilgi|Kayıt yok")});
        world.messages.shown.clear();
        // Delete with nothing listed warns and asks nothing.
        desk->button(QStringLiteral("sil"))->click();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Uyarı|Günlük satıştan silinecek kayıt "
                                            "bulunmamaktadır!")});
    }

    void deleteAsksThenRemovesAndDeletedSubscribersCannotBeServed()
    {
        const qint64 a = order(2, QStringLiteral("12 Kg Tüp"));
        desk->refreshSales();
        salesList()->setCurrentIndex(desk->sales()->index(0, 0));
        world.messages.shown.clear();
        // The queued answer is no, so the question is shown and the line stays.
        world.messages.answers = {false};
        QTest::keyClick(salesList(), Qt::Key_F5);
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Dikkat|Günlük satıştan silinecektir.\nSilmek  "
                                            "istediğinize  emin misiniz ?")});
        QCOMPARE(desk->sales()->rowCount(), 1);

        // The subscriber moved to the deleted list meanwhile: his order is not delivered.
        Sql::exec(dm->db(), QStringLiteral("UPDATE abone SET aktif = '0' WHERE abone_no = 2"));
        world.messages.shown.clear();
        QTest::keyClick(salesList(), Qt::Key_F9);
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Boş Alan|Silinmiş abonenin siparişi "
                                            "onaylayamazsınız.")});
        QCOMPARE(state(a), QStringLiteral("H"));

        // Answered yes, the line leaves the list, and its satis_no is recorded in silinenler's
        // g_satis_no.
        world.messages.answers = {true};
        QTest::keyClick(salesList(), Qt::Key_F5);
        QCOMPARE(desk->sales()->rowCount(), 0);
        QCOMPARE(
            Sql::scalar(dm->db(), QStringLiteral("SELECT g_satis_no FROM silinenler")).toLongLong(),
            a);
    }

    void unregisteredCallerBecomesANewSubscriber()
    {
        dm->setSetting(QStringLiteral("adi"), QStringLiteral("0")); // no cards here
        // A number that belongs to no subscriber.
        intake->take({QStringLiteral("05447778899"),
                      QDate(2026, 12, 15),
                      QStringLiteral("10:40"),
                      {},
                      true});
        desk->tabs()->setCurrentIndex(CallSaleWindow::CallsPage);
        callList()->setCurrentIndex(callList()->model()->index(0, 0));
        // "yeniAbone" opens the record window in New mode, with the caller's phone already in the
        // current subscriber's cep_tel.
        desk->button(QStringLiteral("yeniAbone"))->click();
        auto *record =
            qobject_cast<SubscriberRecordWindow *>(windows->window(WindowId::SubscriberRecord));
        QCOMPARE(record->mode(), SubscriberRecordWindow::Mode::New);
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("cep_tel")).toString(),
                 QStringLiteral("05447778899"));
        // Ends the new record this test opened.
        record->cancelEdit();
    }

    void deletingCallsNeedsTheRightAndTheQuestion()
    {
        intake->take({QStringLiteral("05447778899"),
                      QDate(2026, 12, 15),
                      QStringLiteral("10:40"),
                      {},
                      true});
        desk->tabs()->setCurrentIndex(CallSaleWindow::CallsPage);
        callList()->setCurrentIndex(callList()->model()->index(0, 0));
        // The right is changed for every user, and reloading the session makes the change count
        // without reopening.
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET arayan_sil = '0'"));
        world.session->reload();
        world.messages.shown.clear();
        // Without the right the button only warns; the delete question is never asked.
        desk->button(QStringLiteral("arayanSil"))->click();
        QCOMPARE(world.messages.shown, QStringList{QStringLiteral("Dikkat|Bölüme girme yetkiniz "
                                                                  "yok.")});
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET arayan_sil = '1'"));
        world.session->reload();
        world.messages.shown.clear();
        world.messages.answers = {true};
        // With the right and a yes, the call leaves both the desk's list and todaysCalls.
        desk->button(QStringLiteral("arayanSil"))->click();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Dikkat|Arayan kişi silinecektir.\nSilmek  "
                                            "istediğinize  emin misiniz ?")});
        QCOMPARE(callList()->model()->rowCount(), 0);
        QCOMPARE(dm->todaysCalls()->rowCount(), 0);
    }

    // The list prints hand the listed subscribers over; the waybill number is asked with the
    // current value and stored on the line.
    void handOversAndWaybill()
    {
        // Searching by subscriber 6's name decides which subscribers are listed.
        desk->searchBox(QStringLiteral("adi"))
            ->setText(
                Sql::scalar(dm->db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 6"))
                    .toString());
        // "etiketYazdir" writes the listed numbers into rapor_suz. The listed numbers are sorted
        // because the query orders by abone_no.
        desk->button(QStringLiteral("etiketYazdir"))->click();
        QList<int> listed;
        for (int r = 0; r < desk->subscriberList()->rowCount(); ++r)
            listed << desk->subscriberList()->aboneNoAt(r);
        QList<int> handed;
        QSqlQuery q = Sql::exec(dm->db(), QStringLiteral("SELECT abone_no FROM rapor_suz ORDER BY "
                                                         "abone_no"));
        while (q.next())
            handed << q.value(0).toInt();
        std::sort(listed.begin(), listed.end());
        QCOMPARE(handed, listed);
        QVERIFY(handed.contains(6));

        const qint64 a = order(2, QStringLiteral("12 Kg Tüp"));
        // Every line gets "A-1". The button asks for a number, the fake sink answers "A-2", and
        // that answer is stored on the line.
        Sql::exec(dm->db(), QStringLiteral("UPDATE satislar SET irsaliye_no = 'A-1'"));
        desk->refreshSales();
        world.messages.inputs = {QStringLiteral("A-2")};
        world.messages.shown.clear();
        desk->button(QStringLiteral("irsaliyeNo"))->click();
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Açıklama|İrsaliye Noyu Giriniz.")});
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT irsaliye_no FROM satislar WHERE "
                                            "satis_no = ?"),
                             {a})
                     .toString(),
                 QStringLiteral("A-2"));
    }

    // With the online service on, "Tümünü Sil" keeps this month's and last month's calls, and
    // the messages page shows.
    void onlineServiceKeepsRecentCalls()
    {
        // Turns on the "test" setting, the online-service switch the comment above speaks of.
        dm->setSetting(QStringLiteral("test"), QStringLiteral("1"));
        // Calls are seeded on the 15th of December, the 20th of November and the 31st of October.
        // "Tümünü Sil" must leave 2, removing only the October call.
        for (const char *day : {"15.12.2026", "20.11.2026", "31.10.2026"})
            Sql::exec(dm->db(),
                      QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no) "
                                     "VALUES ('x', '1', ?, '09:00', 0)"),
                      {QString::fromLatin1(day)});
        world.messages.answers = {true};
        desk->button(QStringLiteral("tumunuSil"))->click();
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(),
                 2);
        // A second desk is built with the setting already on, and it must show the messages page.
        SalesDay day;
        CallSaleWindow again(*dm, *world.session, *windows, *host, day);
        QVERIFY(again.tabs()->isTabVisible(CallSaleWindow::MessagesPage));
    }

    // "Sipariş Fişi" prints the waiting order to the ticket printer; F3 draws it.
    void orderTickets()
    {
        order(5, QStringLiteral("12 Kg Tüp"), QStringLiteral("2"));
        desk->refreshSales();
        desk->tabs()->setCurrentIndex(CallSaleWindow::SalesPage);
        // Points the ticket printer setting "sf_yazici" at a file in the test folder, so the
        // printed text can be read back.
        const QString printer = world.dir->filePath(QStringLiteral("fis.txt"));
        dm->setSetting(QStringLiteral("sf_yazici"), printer);
        world.messages.answers = {true};
        desk->button(QStringLiteral("siparisFisi"))->click();
        QFile ticket(printer);
        QVERIFY(ticket.open(QIODevice::ReadOnly));
        const QByteArray text = ticket.readAll();
        // The ticket text is checked in capitals without Turkish letters.
        QVERIFY(text.contains("SERVIS FISI"));
        QVERIFY(text.contains("12 KG TUP"));

        // graphicTicketFile sends F3's drawing to a PDF file. Its first five bytes must be the PDF
        // header.
        desk->graphicTicketFile = world.dir->filePath(QStringLiteral("fis.pdf"));
        QTest::keyClick(salesList(), Qt::Key_F3);
        QFile pdf(desk->graphicTicketFile);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // The desk's commands act on the subscriber the desk shows, even while the record window is
    // editing someone else, and that subscriber stays chosen after each of them.
    void searchCommandsActOnTheDesksSubscriberAndKeepHim()
    {
        // Subscriber 2 is selected and put in edit on the shared current subscriber. The commands
        // below must still act on 9, the desk's current row.
        dm->currentSubscriber().select(2);
        dm->currentSubscriber().beginEdit(); // the record window is editing subscriber 2
        const double twoBefore = balance(2);
        const double nineBefore = balance(9);
        desk->tabs()->setCurrentIndex(CallSaleWindow::SearchPage);
        QTableView *list = child<QTableView>(*desk, "aboneListesi");
        // row > 0 proves subscriber 9 is listed and is not the top row.
        const int row = desk->subscriberList()->rowOf(9);
        QVERIFY(row > 0);
        list->setCurrentIndex(desk->subscriberList()->index(row, 0));
        auto current = [&] {
            return desk->subscriberList()->aboneNoAt(list->currentIndex().row());
        };
        // Each dialog's caption must end with " - 9: " and 9's name and surname.
        const QString who = QStringLiteral(" - 9: ") +
                            Sql::scalar(dm->db(), QStringLiteral("SELECT adi || ' ' || soyadi "
                                                                 "FROM abone WHERE abone_no = 9"))
                                .toString();

        QString caption;
        // The click below blocks in the modal dialog, so the answer is queued first.
        onModal([&](QDialog *d) {
            caption = d->windowTitle();
            // Pays 50 at "Kasa" and confirms. 9's balance falls by 50, 2's stays, and a "Borç
            // Ödeme" line is written for 9.
            d->findChild<QLineEdit *>(QStringLiteral("odemeTutari"))->setText(QStringLiteral("50"));
            d->findChild<QComboBox *>(QStringLiteral("odemeYeri"))
                ->setCurrentText(QStringLiteral("Kasa"));
            QVERIFY(QMetaObject::invokeMethod(
                d, [d] { static_cast<CollectionDialog *>(d)->confirm(); }));
        });
        desk->button(QStringLiteral("searchCollection"))->click();
        QCOMPARE(caption, QStringLiteral("Tahsilat") + who);
        QCOMPARE(balance(9), nineBefore - 50);
        QCOMPARE(balance(2), twoBefore);
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT abone_no FROM satislar WHERE urun = "
                                                      "'Borç Ödeme'"))
                     .toInt(),
                 9);
        QCOMPARE(current(), 9);

        // The deposit dialog is rejected; only its caption and the kept row are checked.
        onModal([&](QDialog *d) {
            caption = d->windowTitle();
            d->reject();
        });
        desk->button(QStringLiteral("emanetVer"))->click();
        QCOMPARE(caption, QStringLiteral("Emanet") + who);
        QCOMPARE(current(), 9);

        // Confirming the reminder writes a "Borç Hatırlatma" line for 9.
        onModal([&](QDialog *d) {
            caption = d->windowTitle();
            QVERIFY(QMetaObject::invokeMethod(
                d, [d] { static_cast<DebtReminderDialog *>(d)->confirm(); }));
        });
        desk->button(QStringLiteral("borcHatirlat"))->click();
        QCOMPARE(caption, QStringLiteral("Günü Gelince Borç Ödemesini Hatırlat") + who);
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT abone_no FROM satislar WHERE urun = "
                                                      "'Borç Hatırlatma'"))
                     .toInt(),
                 9);
        QCOMPARE(current(), 9);
        // Ends the edit begun at the start of the test.
        dm->currentSubscriber().cancel();
    }

    void statusBarOnlyOnTheSalesPage()
    {
        auto *status = desk->findChild<QStatusBar *>();
        desk->tabs()->setCurrentIndex(CallSaleWindow::SearchPage);
        // The status bar hides on the search page and shows on the sales page.
        QVERIFY(!status->isVisible());
        desk->tabs()->setCurrentIndex(CallSaleWindow::SalesPage);
        QVERIFY(status->isVisible());
        // The messages page exists only for the online service.
        QVERIFY(!desk->tabs()->isTabVisible(CallSaleWindow::MessagesPage));
    }

private:
    // Defaults are quantity 1, place "Kasa", the 15th and cash. A failed take returns -1, which
    // matches no satis_no.
    qint64 order(int aboneNo, const QString &product, const QString &quantity = QStringLiteral("1"),
                 const QString &place = QStringLiteral("Kasa"), QDate day = QDate(2026, 12, 15))
    {
        OrderTaking::Order o;
        o.aboneNo = aboneNo;
        o.day = day;
        o.product = product;
        o.quantity = quantity;
        o.paymentPlace = place;
        o.paymentType = QStringLiteral("Nakit");
        return OrderTaking(dm->db()).take(o).value_or(-1);
    }
    double balance(int aboneNo)
    {
        // Reads the subscriber's sonbakiye.
        return Sql::scalar(dm->db(),
                           QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = ?"),
                           {aboneNo})
            .toDouble();
    }
    // Runs `act` on the next modal dialog once it is up (the command under test blocks in it).
    void onModal(std::function<void(QDialog *)> act)
    {
        // The zero-delay timer fires once the click has entered the dialog's event loop. QTRY
        // waits until the dialog is the active modal widget. If act left it open, reject closes it
        // so the blocked command returns.
        QTimer::singleShot(0, this, [act] {
            QDialog *d = nullptr;
            QTRY_VERIFY((d = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
            act(d);
            if (d->isVisible())
                d->reject();
        });
    }
    QString state(qint64 line)
    {
        // Reads verildi. The tests see "H" for waiting, "E" for delivered and "S" for announced.
        return Sql::scalar(dm->db(),
                           QStringLiteral("SELECT verildi FROM satislar WHERE "
                                          "satis_no = ?"),
                           {line})
            .toString();
    }

    test::ProgramWorld world;
    // These pointers into the world are set in each init.
    Database *dm = nullptr;
    CallerIntake *intake = nullptr;
    CallerIdHost *host = nullptr;
    WindowRegistry *windows = nullptr;
    CallSaleWindow *desk = nullptr;
    // The two lists most steps look at, by the names the desk gives them.
    QTableView *callList() const { return child<QTableView>(*desk, "arayanListesi"); }
    QTableView *salesList() const { return child<QTableView>(*desk, "satisListesi"); }
};

ZOZIR_TEST_MAIN(CallSaleWindowTest)
#include "CallSaleWindowTest.moc"
