/*
 * Registers every program window with the WindowRegistry as a factory and a placement, then wires
 * the windows together once they exist. Factories whose windows are needed by others store their
 * pointer in one shared Built record. `connectWindows`, handed to `afterCreation`, reads that
 * record and makes each link only when the windows at both ends were built, so a reduced set of
 * windows still connects. Some links are made inside a factory instead, because they need only
 * AppContext parts. `startupChecks` recovers the SMS outbox and shows the stock warning when a
 * product is low, logging database errors instead of stopping.
 */
#include "ProgramWindows.h"

#include "callerid/CallHistoryWindow.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "callerid/CustomerPhonesDialog.h"
#include "callerid/LineFeedDevice.h"
#include "callerid/OfflineCallImport.h"
#include "cash/AccountBalancesWindow.h"
#include "cash/AccountTransferDialog.h"
#include "cash/CashReportWindow.h"
#include "cash/CashWindow.h"
#include "cash/ChequesWindow.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "invoices/DealerDetailsDialog.h"
#include "invoices/InvoiceDesignerDialog.h"
#include "invoices/InvoiceIssueDialog.h"
#include "invoices/InvoicePreviewDialog.h"
#include "invoices/InvoiceSearchDialog.h"
#include "invoices/ReceiptInvoicingDialog.h"
#include "messaging/BulkSms.h"
#include "messaging/BulkSmsWindow.h"
#include "messaging/SmsReportWindow.h"
#include "messaging/SmsSendDialog.h"
#include "messaging/SmsWebClient.h"
#include "reports/SalesReportWindow.h"
#include "reports/StockReportWindow.h"
#include "reports/SubscriberReportWindow.h"
#include "sales/CallSaleWindow.h"
#include "sales/CollectionDialog.h"
#include "sales/DebtReminderDialog.h"
#include "sales/DepositDialog.h"
#include "sales/OrderDateDialog.h"
#include "sales/OrderDialog.h"
#include "sales/PriceIncreaseDialog.h"
#include "sales/StockWarningDialog.h"
#include "sales/VehicleNotifyDialog.h"
#include "shell/AboutDialog.h"
#include "shell/GeneralSettingsPage.h"
#include "shell/MainWindow.h"
#include "shell/PickLists.h"
#include "shell/SettingsDialog.h"
#include "shell/WindowRegistry.h"
#include "stock/ReceiptSearchPage.h"
#include "stock/StockWindow.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/ComplaintsWindow.h"
#include "subscribers/MapWindow.h"
#include "subscribers/PhotoWindow.h"
#include "subscribers/SpecialTermsDialog.h"
#include "subscribers/SubscriberImportWindow.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRecordWindow.h"
#include "tasks/PersonnelWindow.h"
#include "tasks/TasksWindow.h"

#include <QLabel>
#include <memory>

namespace zozir {

// The labels that carry order texts are marked by their windows; the font size of the
// settings is given to them once, when the windows exist.
static void applyOrderFonts(AppContext &c)
{
    // Only windows already created are searched, so labels of later windows miss the size. Hence
    // it also runs in the CallHistory factory and on every OrderFont change.
    QList<QWidget *> labels;
    for (WindowId id : c.windows.created())
        if (QWidget *w = c.windows.window(id))
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->property("siparisYazisi").toBool())
                    labels << l;
    // All marked labels are sized in one call, with the font size read through `c.dm`.
    CallHistoryWindow::applyOrderFontSize(c.dm, labels);
}

namespace {

// The windows as their own classes, filled as they are created.
struct Built
{
    // A field stays null until its factory runs; the code below tests each pointer before it uses
    // it.
    SubscriberRecordWindow *record = nullptr;
    SettingsDialog *settings = nullptr;
    AboutDialog *about = nullptr;
    OrderDialog *order = nullptr;
    SubscriberReportWindow *subscriberReport = nullptr;
    SalesReportWindow *salesReport = nullptr;
    OrderDateDialog *orderDate = nullptr;
    PhotoWindow *photo = nullptr;
    CallSaleWindow *desk = nullptr;
    CallHistoryWindow *history = nullptr;
    MapWindow *map = nullptr;
    StockWindow *stock = nullptr;
    StockWarningDialog *stockWarning = nullptr;
    CashWindow *cash = nullptr;
    AccountTransferDialog *cashTransfer = nullptr;
    InvoiceIssueDialog *invoice = nullptr;
    InvoiceSearchDialog *invoiceSearch = nullptr;
    InvoicePreviewDialog *invoicePreview = nullptr;
    SmsSendDialog *sms = nullptr;
    VehicleNotifyDialog *vehicles = nullptr;
};

// After a posting that lowered stock: the warning, when a product went under its level.
void warnOfFreshLows(AppContext &c, StockWarningDialog *warning)
{
    try {
        // With no warning dialog, `newlyLow` is never queried. A DbError is only logged, so a
        // failing read does not disturb the posting that already went through.
        if (warning && c.lowStock.newlyLow())
            warning->popUpIfLow();
    } catch (const DbError &e) {
        qWarning("Stok uyarısı okunamadı: %s", qPrintable(e.message()));
    }
}

// Every request a window makes of another, met by the window that answers it.
void connectWindows(AppContext &c, const Built &w)
{
    // The lambdas below capture this reference and the window pointers as they are now; the
    // pointers do not follow later changes to Built.
    WindowRegistry &windows = c.windows;
    // Shared by the record window and the desk; does nothing when no map window was built.
    auto showMap = [&windows, map = w.map](int aboneNo) {
        if (!map)
            return;
        map->setSubscriber(aboneNo);
        windows.show(WindowId::Map);
    };
    // The history window runs modally through `exec`, so the caller waits until it closes.
    auto showCallHistory = [history = w.history](int aboneNo) {
        if (!history)
            return;
        history->loadSubscriber(aboneNo);
        history->exec();
    };
    if (w.about)
        QObject::connect(&c.main, &MainWindow::aboutRequested, w.about, &AboutDialog::showPage);
    if (SettingsDialog *settings = w.settings) {
        // What the settings changed, the windows showing it follow.
        QObject::connect(settings, &SettingsDialog::changed, settings,
                         [&c, record = w.record, desk = w.desk](SettingsChange what) {
                             switch (what) {
                             case SettingsChange::GridColumns:
                                 if (record)
                                     record->applyGridLayout();
                                 if (desk)
                                     desk->applySubscriberGrid();
                                 break;
                             case SettingsChange::CallerIdDevices:
                                 // Device choices changed: the caller-ID host sets its devices up
                                 // again.
                                 c.host.initialise();
                                 break;
                             case SettingsChange::OrderFont:
                                 applyOrderFonts(c);
                                 break;
                             // Lookup names live in the subscribers' rows and the order
                             // lines; the choice boxes follow through PickLists.
                             case SettingsChange::SubscriberNames:
                                 if (record)
                                     record->refreshList();
                                 break;
                             case SettingsChange::Accounts:
                                 if (record)
                                     record->refreshList();
                                 if (desk)
                                     desk->refreshSales();
                                 break;
                             default:
                                 break;
                             }
                         });
        // The General page is reached by cast; a different page type skips the USB and microphone
        // links.
        if (auto *general = qobject_cast<GeneralSettingsPage *>(
                settings->page(SettingsDialog::Page::General))) {
            // `usb()` may be null, so it is tested before `isRunning` is asked.
            general->usbRunning = [&c] { return c.host.usb() && c.host.usb()->isRunning(); };
            QObject::connect(general, &GeneralSettingsPage::microphoneLevelChanged, &c.host,
                             [&c](int level) {
                                 // A level change reaches the microphone only while one exists.
                                 if (MicrophoneDecoderDevice *mic = c.host.microphone())
                                     mic->setLevel(level);
                             });
        }
    }
    if (CallSaleWindow *desk = w.desk) {
        // Windows that were not built are passed as null.
        desk->setFutureWindows(w.sms, w.invoice, w.invoicePreview, w.vehicles);
        if (VehicleNotifyDialog *vehicles = w.vehicles) {
            // A line sent to a vehicle, or the vehicles' deliveries posted: the day list again.
            QObject::connect(vehicles, &VehicleNotifyDialog::notificationEnded, desk,
                             [desk](const QString &) { desk->refreshSales(); });
            QObject::connect(vehicles, &VehicleNotifyDialog::importFinished, desk->salesPage(),
                             &DaySalesPage::vehicleImportEnded);
        }
        // The desk's own messages go to the web service; the answer comes while the operator
        // works on.
        auto *client = new SmsWebClient(desk);
        // Builds one sender per SMS interface; `smsProcessing` and `smsGateway` differ only in
        // `via`.
        auto path = [&c, client, desk](SmsInterface via) {
            return [&c, client, desk, via](const QString &number, const QString &text,
                                           DeskLinks::SmsDone done) {
                BulkSms::sendSingle(
                    c.dm.db(), *client, via, number, text, desk, [done](const BulkSms::Outcome &o) {
                        // An empty text tells the desk the message was accepted. Otherwise the
                        // desk gets the error, else the status, else a fixed refusal, so it never
                        // receives an empty text on failure.
                        if (!o.jobId.isEmpty())
                            done({});
                        else if (!o.error.isEmpty())
                            done(o.error);
                        else if (!o.status.isEmpty())
                            done(o.status);
                        else
                            done(QStringLiteral("SMS servisi mesajı kabul etmedi."));
                    });
            };
        };
        desk->smsProcessing = path(SmsInterface::Processing);
        desk->smsGateway = path(SmsInterface::Gateway);
    }
    if (w.invoice)
        w.invoice->setPreviewer(w.invoicePreview);
    if (w.invoice && w.invoiceSearch)
        QObject::connect(w.invoiceSearch, &InvoiceSearchDialog::reopenRequested, w.invoice,
                         &InvoiceIssueDialog::openStored);
    if (SubscriberRecordWindow *record = w.record) {
        if (w.invoice)
            QObject::connect(record, &SubscriberRecordWindow::invoiceRequested, w.invoice,
                             &InvoiceIssueDialog::startForSubscriber);
        if (w.invoiceSearch)
            QObject::connect(record, &SubscriberRecordWindow::invoicesRequested, w.invoiceSearch,
                             &InvoiceSearchDialog::showForSubscriber);
        if (SmsSendDialog *sms = w.sms)
            QObject::connect(
                record, &SubscriberRecordWindow::smsRequested, sms,
                [sms](const QString &phone, const QString &text) { sms->openWith(phone, text); });
        // The desk also reacts to this signal, further down, by taking the typed number.
        QObject::connect(&c.main, &MainWindow::callWindowOpening, record,
                         &SubscriberRecordWindow::hideDeletedViewButtons);
        QObject::connect(record, &SubscriberRecordWindow::mapRequested, record, showMap);
        // `touch` tells the sales day that its sales changed, so the windows showing that day can
        // follow.
        QObject::connect(record, &SubscriberRecordWindow::salesChanged, &c.salesDay,
                         &SalesDay::touch);
        QObject::connect(record, &SubscriberRecordWindow::callHistoryRequested, record,
                         showCallHistory);
        if (w.photo)
            QObject::connect(record, &SubscriberRecordWindow::photoSubjectChanged, w.photo,
                             &PhotoWindow::showPhotoOf);
        if (w.settings)
            QObject::connect(
                record, &SubscriberRecordWindow::neighbourhoodsRequested, w.settings,
                [s = w.settings] { s->showPage(SettingsDialog::Page::Neighbourhoods); });
        // Through the call-and-sale window, so the order shows in its day list; the order
        // dialog alone where the desk is not built (a reduced set of windows).
        QObject::connect(record, &SubscriberRecordWindow::orderRequested, record,
                         [desk = w.desk, order = w.order](int aboneNo) {
                             if (desk)
                                 desk->startOrderFromRecord(aboneNo);
                             else if (order)
                                 order->openFor(aboneNo);
                         });
    }
    if (StockWindow *stock = w.stock) {
        // Reloads only the products pick list. `stockChanged` also checks for products newly under
        // their level.
        auto freshProducts = [&c] { PickLists::of(c.dm).reload(PickLists::List::Products); };
        QObject::connect(stock, &StockWindow::productsChanged, stock, freshProducts);
        QObject::connect(stock, &StockWindow::stockChanged, stock,
                         [&c, freshProducts, warning = w.stockWarning] {
                             freshProducts();
                             warnOfFreshLows(c, warning);
                         });
        // A new name is written into subscribers and order lines: the lists showing them.
        QObject::connect(stock, &StockWindow::productRenamed, stock,
                         [&c, freshProducts, record = w.record, desk = w.desk] {
                             freshProducts();
                             if (record)
                                 record->refreshList();
                             if (desk)
                                 desk->refreshSales();
                             // The names are written into stored rows, so the current subscriber's
                             // loaded copy is read again.
                             c.dm.currentSubscriber().reload();
                         });
    }
    if (CashWindow *cash = w.cash) {
        if (w.cashTransfer)
            QObject::connect(w.cashTransfer, &AccountTransferDialog::transferred, cash,
                             &CashWindow::refresh);
        // A double click on a day of the cash book: that day's sales on the desk.
        QObject::connect(cash, &CashWindow::daySalesRequested, cash, [&c](const QDate &day) {
            c.windows.show(WindowId::CallSale);
            c.salesDay.bring(day);
        });
    }
    if (CallSaleWindow *desk = w.desk) {
        // A delivery lowers stock, so the same low-stock check as a stock change runs after it.
        QObject::connect(desk, &CallSaleWindow::delivered, desk,
                         [&c, warning = w.stockWarning] { warnOfFreshLows(c, warning); });
        if (w.record) {
            // Saving the grid in either window applies it in the other.
            QObject::connect(desk, &CallSaleWindow::subscriberGridSaved, w.record,
                             &SubscriberRecordWindow::applyGridLayout);
            QObject::connect(w.record, &SubscriberRecordWindow::gridLayoutSaved, desk,
                             &CallSaleWindow::applySubscriberGrid);
            // The number typed in the record window is looked up on the desk.
            QObject::connect(&c.main, &MainWindow::callWindowOpening, desk,
                             [desk, &c] { desk->setSearchNumber(c.subscriberList.number()); });
            QObject::connect(desk, &CallSaleWindow::newSubscriberRequested, w.record,
                             [&windows, record = w.record](const QString &tel) {
                                 // The record window is shown before `newFromCaller` fills it with
                                 // the caller's number.
                                 windows.show(WindowId::SubscriberRecord);
                                 record->newFromCaller(tel);
                             });
        }
        QObject::connect(desk, &CallSaleWindow::mapRequested, desk, showMap);
        QObject::connect(desk, &CallSaleWindow::callHistoryRequested, desk, showCallHistory);
        if (w.order) {
            QObject::connect(desk, &CallSaleWindow::orderDialogRequested, w.order,
                             &OrderDialog::openFor);
            // After an order the desk shows the order's day.
            QObject::connect(w.order, &OrderDialog::orderTaken, &c.salesDay,
                             [&c](qint64, QDate day) { c.salesDay.bring(day); });
        }
        if (w.orderDate) {
            QObject::connect(desk, &CallSaleWindow::redateRequested, w.orderDate,
                             &OrderDateDialog::redate);
            QObject::connect(w.orderDate, &OrderDateDialog::redated, &c.salesDay,
                             [&c](qint64, QDate day) { c.salesDay.bring(day); });
        }
        // The caller's cards: one per call, and one per call the operator reopens from the
        // desk's list; their orders show on the desk.
        auto *cards = new CallerCards(c, desk);
        cards->setObjectName(QStringLiteral("callerCards"));
        // The desk opens a card by id from its call list.
        desk->openCard = [cards](qint64 kimlik) { cards->openFromList(kimlik); };
        cards->orderBooked = [&c](qint64, QDate day) { c.salesDay.bring(day); };
        // The automatic order SMS goes into the modem's queue; one that fails is kept there.
        cards->smsSender = [&c](const QString &number, const QString &text) {
            // A negative answer from `enqueue` means not queued, and the card receives false.
            return c.smsOutbox.enqueue(number, text) >= 0;
        };
        // Only with a record window can a caller be registered from a card.
        if (w.record)
            cards->registerCaller = [&windows, record = w.record](const QString &tel) {
                windows.show(WindowId::SubscriberRecord);
                record->registerCaller(tel);
            };
        // " Göster" of the settings: the latest caller's card, over the settings window.
        if (w.settings)
            if (auto *general = qobject_cast<GeneralSettingsPage *>(
                    w.settings->page(SettingsDialog::Page::General)))
                QObject::connect(
                    general, &GeneralSettingsPage::infoWindowRequested, cards, [&c, cards] {
                        // A card already open is brought forward instead of opening another.
                        if (CallerCardWindow *shown = cards->newest()) {
                            shown->raise();
                            shown->activateWindow();
                            return;
                        }
                        // No calls today: nothing opens.
                        const SnapshotModel *calls = c.dm.todaysCalls();
                        if (calls->rowCount() == 0)
                            return;
                        CallerCardWindow *card =
                            cards->openFromList(calls->index(0, 0).data().toLongLong());
                        if (!card)
                            return;
                        // Qt applies a modality change to a visible window only after it is shown
                        // again, hence the hide, set, show order.
                        card->hide();
                        card->setWindowModality(Qt::ApplicationModal);
                        card->show();
                    });
    }
}

} // namespace

// The windows in the order they are created after the login. Windows read each other and the
// data module's current rows as they are created, so a new window goes where its place is.
void registerWindows(AppContext &c)
{
    using P = WindowRegistry::Placement;
    // Shared by the factories and the connecting step after them; lives as long as the windows.
    auto built = std::make_shared<Built>();
    // Registered first, so later factories and the lambdas see its pointer in `built`.
    c.windows.add(WindowId::SubscriberRecord, P::MdiNormal, [&c, built] {
        return built->record =
                   new SubscriberRecordWindow(c.dm, c.session, c.windows, c.subscriberList);
    });
    c.windows.add(WindowId::Settings, P::Hidden, [&c, built] {
        return built->settings = new SettingsDialog(c.dm, c.session, &c.main);
    });
    c.windows.add(WindowId::Collection, P::Hidden,
                  [&c] { return new CollectionDialog(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::About, P::Hidden,
                  [&c, built] { return built->about = new AboutDialog(c.dm, c.main, &c.main); });
    c.windows.add(WindowId::Deposit, P::Hidden,
                  [&c] { return new DepositDialog(c.dm, c.session, &c.main); });
    // The staffChanged handler below touches only shared pick lists, so it is connected here and
    // not in `connectWindows`.
    c.windows.add(WindowId::Personnel, P::Hidden, [&c] {
        auto *w = new PersonnelWindow(c.dm, &c.main);
        // The desk's lists of who delivers are built again after a member is stored.
        QObject::connect(w, &PersonnelWindow::staffChanged, w, [&c] {
            // Both lists are reloaded, because both are built from the staff.
            PickLists::of(c.dm).reload(PickLists::List::Places);
            PickLists::of(c.dm).reload(PickLists::List::PaymentPlaces);
        });
        return w;
    });
    c.windows.add(WindowId::Order, P::Hidden, [&c, built] {
        built->order = new OrderDialog(c.dm, c.session, &c.main);
        // `built->map` is read when the opener runs, not now. The Map factory is registered after
        // this one, so it works once the map exists.
        built->order->setMapOpener([&c, built](int aboneNo) {
            if (!built->map)
                return;
            built->map->setSubscriber(aboneNo);
            c.windows.show(WindowId::Map);
        });
        return built->order;
    });
    c.windows.add(WindowId::SubscriberReport, P::Hidden, [&c, built] {
        return built->subscriberReport =
                   new SubscriberReportWindow(c.dm, c.session, c.subscriberList, &c.main);
    });
    c.windows.add(WindowId::SalesReport, P::Hidden, [&c, built] {
        return built->salesReport = new SalesReportWindow(c.dm, c.session, c.salesDay, &c.main);
    });
    c.windows.add(WindowId::DebtReminder, P::Hidden,
                  [&c] { return new DebtReminderDialog(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::OrderDate, P::Hidden,
                  [&c, built] { return built->orderDate = new OrderDateDialog(c.dm, &c.main); });
    c.windows.add(WindowId::Photo, P::Hidden,
                  [&c, built] { return built->photo = new PhotoWindow(c.dm, &c.main); });
    // The reminder check runs from here on, whether or not the window is ever shown.
    c.windows.add(WindowId::Tasks, P::Hidden, [&c] { return new TasksWindow(c.dm, &c.main); });
    c.windows.add(WindowId::SpecialTerms, P::Hidden,
                  [&c] { return new SpecialTermsDialog(c.dm, &c.main); });
    c.windows.add(WindowId::CustomerPhones, P::Hidden,
                  [&c] { return new CustomerPhonesDialog(c.dm, &c.main); });
    c.windows.add(WindowId::Complaints, P::Hidden,
                  [&c] { return new ComplaintsWindow(c.dm, &c.main); });
    c.windows.add(WindowId::CallSale, P::MdiMinimised, [&c, built] {
        // The desk gets the registry, the caller-ID host and the sales day it brings days onto.
        return built->desk = new CallSaleWindow(c.dm, c.session, c.windows, c.host, c.salesDay);
    });
    // The call history comes after the windows whose labels it sizes, and imports the calls
    // the companion logger wrote while the program was closed.
    c.windows.add(WindowId::CallHistory, P::Hidden, [&c, built] {
        built->history = new CallHistoryWindow(c.dm, &c.main);
        // Run here so the labels of the windows created before this one are sized.
        applyOrderFonts(c);
        // A failed import shows a warning but does not stop the window from being built.
        const auto report = OfflineCallImport(c.dm, c.intake).run();
        if (!report.ok())
            Messages::instance().warning(QStringLiteral("Dikkat"), report.error);
        return built->history;
    });
    c.windows.add(WindowId::Map, P::Hidden,
                  [&c, built] { return built->map = new MapWindow(c.dm, &c.main); });
    c.windows.add(WindowId::SubscriberImport, P::Hidden,
                  [&c] { return new SubscriberImportWindow(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::PriceIncrease, P::Hidden, [&c] {
        // The dialog's handler below touches only the sales day and the data module, so it is
        // connected here.
        auto *w = new PriceIncreaseDialog(c.dm, &c.main);
        // Balances and lines changed behind the windows that show them.
        QObject::connect(w, &PriceIncreaseDialog::linesWritten, &c.salesDay, [&c] {
            // Both the day's sales and the current subscriber's loaded row are refreshed.
            c.salesDay.touch();
            c.dm.currentSubscriber().reload();
        });
        return w;
    });
    c.windows.add(WindowId::StockWarning, P::Hidden, [&c, built] {
        return built->stockWarning = new StockWarningDialog(c.dm, &c.main);
    });
    c.windows.add(WindowId::StockReport, P::Hidden,
                  [&c] { return new StockReportWindow(c.dm, &c.main); });
    c.windows.add(WindowId::Stock, P::MdiMinimised, [&c, built] {
        return built->stock = new StockWindow(c.dm, c.session, c.windows);
    });
    c.windows.add(WindowId::Cash, P::MdiMaximised,
                  [&c, built] { return built->cash = new CashWindow(c.dm, c.session, c.windows); });
    c.windows.add(WindowId::CashTransfer, P::Hidden, [&c, built] {
        return built->cashTransfer = new AccountTransferDialog(c.dm, c.session, &c.main);
    });
    c.windows.add(WindowId::AccountBalances, P::Hidden,
                  [&c] { return new AccountBalancesWindow(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::CashReports, P::Hidden,
                  [&c] { return new CashReportWindow(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::Cheques, P::Hidden,
                  [&c] { return new ChequesWindow(c.dm, c.session, &c.main); });
    c.windows.add(WindowId::InvoiceDesign, P::Hidden,
                  [&c] { return new InvoiceDesignerDialog(c.dm, &c.main); });
    c.windows.add(WindowId::FirmInfo, P::Hidden, [&c] {
        auto *w = new DealerDetailsDialog(c.dm, &c.main);
        // The title carries the program's title and the dealer's name.
        QObject::connect(w, &DealerDetailsDialog::saved, &c.main, &MainWindow::applyLogin);
        return w;
    });
    c.windows.add(WindowId::Invoice, P::Hidden,
                  [&c, built] { return built->invoice = new InvoiceIssueDialog(c.dm, &c.main); });
    c.windows.add(WindowId::InvoicePreview, P::Hidden, [&c, built] {
        return built->invoicePreview = new InvoicePreviewDialog(c.dm, c.windows, &c.main);
    });
    c.windows.add(WindowId::InvoiceSearch, P::Hidden, [&c, built] {
        return built->invoiceSearch = new InvoiceSearchDialog(c.dm, c.session, &c.main);
    });
    c.windows.add(WindowId::ReceiptInvoicing, P::Hidden, [&c, built] {
        // The link below reads `built->stock` at call time; the Stock factory is registered
        // earlier.
        auto *w = new ReceiptInvoicingDialog(c.dm, &c.main);
        // The products window lists the receipts of the invoice just given.
        QObject::connect(w, &ReceiptInvoicingDialog::invoiceSearchRequested, w,
                         [built](const QString &faturaNo) {
                             if (StockWindow *stock = built->stock) {
                                 // The receipt-search page is shown before the search runs on it.
                                 stock->showPage(StockWindow::ReceiptSearch);
                                 stock->receiptSearchPage()->searchInvoice(faturaNo);
                             }
                         });
        return w;
    });
    c.windows.add(WindowId::VehicleExchange, P::Hidden,
                  [&c, built] { return built->vehicles = new VehicleNotifyDialog(c.dm, &c.main); });
    c.windows.add(WindowId::Sms, P::Hidden, [&c, built] {
        return built->sms = new SmsSendDialog(c.dm, c.smsOutbox, &c.main);
    });
    c.windows.add(WindowId::BulkSms, P::Hidden, [&c] {
        // First and Second give two separate bulk windows, each with its own report window below.
        return new BulkSmsWindow(c.dm, c.windows, BulkSms::Window::First, &c.main);
    });
    c.windows.add(WindowId::SmsReport, P::Hidden,
                  [&c] { return new SmsReportWindow(c.dm, BulkSms::Window::First, &c.main); });
    c.windows.add(WindowId::BulkSmsNew, P::Hidden, [&c] {
        return new BulkSmsWindow(c.dm, c.windows, BulkSms::Window::Second, &c.main);
    });
    c.windows.add(WindowId::SmsReportNew, P::Hidden,
                  [&c] { return new SmsReportWindow(c.dm, BulkSms::Window::Second, &c.main); });
    // Runs once the windows exist; `built` stays alive through this lambda's capture.
    c.windows.afterCreation([&c, built] { connectWindows(c, *built); });
}

void startupChecks(AppContext &c)
{
    // Modem messages a closed program left unsent wait for the operator, not for a resend.
    try {
        // Guarded on its own, so an outbox error does not skip the stock check below.
        c.smsOutbox.recoverInterrupted();
    } catch (const DbError &e) {
        qWarning("Bekleyen SMS'ler okunamadı: %s", qPrintable(e.message()));
    }
    try {
        // No low product, or a failing read, ends the checks without showing anything.
        if (!c.lowStock.anyLow())
            return;
    } catch (const DbError &e) {
        qWarning("Stok uyarısı okunamadı: %s", qPrintable(e.message()));
        return;
    }
    // Nothing is shown when the StockWarning window is missing or of another type.
    if (auto *warning =
            qobject_cast<StockWarningDialog *>(c.windows.window(WindowId::StockWarning)))
        warning->showIfLow();
}

} // namespace zozir
