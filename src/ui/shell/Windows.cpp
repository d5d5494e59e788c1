#include "AboutDialog.h"
#include "AppContext.h"
#include "MainWindow.h"
#include "SettingsDialog.h"
#include "WindowRegistry.h"
#include "callerid/CallHistoryWindow.h"
#include "callerid/CallerIntake.h"
#include "callerid/CustomerPhonesDialog.h"
#include "callerid/OfflineCallImport.h"
#include "data/Messages.h"
#include "reports/SalesReportWindow.h"
#include "reports/SubscriberReportWindow.h"
#include "sales/CallSaleWindow.h"
#include "sales/CollectionDialog.h"
#include "sales/DebtReminderDialog.h"
#include "sales/DepositDialog.h"
#include "sales/OrderDateDialog.h"
#include "sales/OrderDialog.h"
#include "subscribers/CallerCards.h"
#include "subscribers/ComplaintsWindow.h"
#include "subscribers/MapWindow.h"
#include "subscribers/PhotoWindow.h"
#include "subscribers/SpecialTermsDialog.h"
#include "subscribers/SubscriberRecordWindow.h"

#include <QLabel>

namespace zozir {

// The labels that carry order texts are marked by their windows; the font size of the
// settings is given to them once, when the windows exist.
static void applyOrderFonts(AppContext &c)
{
    QList<QWidget *> labels;
    for (const QString &name : c.windows.createdNames())
        if (QWidget *w = c.windows.window(name))
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->property("siparisYazisi").toBool())
                    labels << l;
    CallHistoryWindow::applyOrderFontSize(c.dm, labels);
}

// The windows in the order they are created after the login. Windows read each other and the
// data module's current rows as they are created, so a new window goes where its place is.
void registerWindows(AppContext &c)
{
    using P = WindowRegistry::Placement;
    c.windows.add(QStringLiteral("SubscriberRecordWindow"), P::MdiNormal, [&c] {
        auto *w = new SubscriberRecordWindow(c.dm, c.session, c.windows);
        QObject::connect(&c.main, &MainWindow::callWindowOpening, w,
                         &SubscriberRecordWindow::hideDeletedViewButtons);
        return w;
    });
    c.windows.add(QStringLiteral("SettingsDialog"), P::Hidden,
                  [&c] { return new SettingsDialog(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("CollectionDialog"), P::Hidden,
                  [&c] { return new CollectionDialog(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("AboutDialog"), P::Hidden,
                  [&c] { return new AboutDialog(c.dm, c.main, &c.main); });
    c.windows.add(QStringLiteral("DepositDialog"), P::Hidden,
                  [&c] { return new DepositDialog(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("OrderDialog"), P::Hidden, [&c] {
        auto *w = new OrderDialog(c.dm, c.session, &c.main);
        w->setMapOpener([&c](int aboneNo) {
            if (QMetaObject::invokeMethod(c.windows.window(QStringLiteral("MapWindow")),
                                          "setSubscriber", Q_ARG(int, aboneNo)))
                c.windows.show(QStringLiteral("MapWindow"));
        });
        return w;
    });
    c.windows.add(QStringLiteral("SubscriberReportWindow"), P::Hidden,
                  [&c] { return new SubscriberReportWindow(c.dm, c.session, c.windows, &c.main); });
    c.windows.add(QStringLiteral("SalesReportWindow"), P::Hidden,
                  [&c] { return new SalesReportWindow(c.dm, c.session, c.windows, &c.main); });
    c.windows.add(QStringLiteral("DebtReminderDialog"), P::Hidden,
                  [&c] { return new DebtReminderDialog(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("OrderDateDialog"), P::Hidden,
                  [&c] { return new OrderDateDialog(c.dm, &c.main); });
    c.windows.add(QStringLiteral("PhotoWindow"), P::Hidden,
                  [&c] { return new PhotoWindow(c.dm, &c.main); });
    c.windows.add(QStringLiteral("SpecialTermsDialog"), P::Hidden,
                  [&c] { return new SpecialTermsDialog(c.dm, &c.main); });
    c.windows.add(QStringLiteral("CustomerPhonesDialog"), P::Hidden,
                  [&c] { return new CustomerPhonesDialog(c.dm, &c.main); });
    c.windows.add(QStringLiteral("ComplaintsWindow"), P::Hidden,
                  [&c] { return new ComplaintsWindow(c.dm, &c.main); });
    c.windows.add(QStringLiteral("CallSaleWindow"), P::MdiMinimised, [&c] {
        auto *w = new CallSaleWindow(c.dm, c.session, c.windows, c.host);
        if (auto *record = qobject_cast<SubscriberRecordWindow *>(
                c.windows.window(QStringLiteral("SubscriberRecordWindow"))))
            QObject::connect(w, &CallSaleWindow::subscriberGridSaved, record,
                             &SubscriberRecordWindow::applyGridLayout);
        // After an order the desk shows the order's day.
        if (auto *order =
                qobject_cast<OrderDialog *>(c.windows.window(QStringLiteral("OrderDialog"))))
            QObject::connect(order, &OrderDialog::orderTaken, w,
                             [w](qint64, QDate day) { w->showSalesOf(day); });
        if (auto *redate = qobject_cast<OrderDateDialog *>(
                c.windows.window(QStringLiteral("OrderDateDialog"))))
            QObject::connect(redate, &OrderDateDialog::redated, w,
                             [w](qint64, QDate day) { w->showSalesOf(day); });
        // The caller's cards: one per call, and one per call the operator reopens from the
        // desk's list; their orders show on the desk.
        auto *cards = new CallerCards(c, w);
        cards->setObjectName(QStringLiteral("callerCards"));
        w->openCard = [cards](qint64 kimlik) { cards->openFromList(kimlik); };
        cards->orderBooked = [w](qint64, QDate day) { w->showSalesOf(day); };
        return w;
    });
    // The call history comes after the windows whose labels it sizes, and imports the calls
    // the companion logger wrote while the program was closed.
    c.windows.add(QStringLiteral("CallHistoryWindow"), P::Hidden, [&c] {
        auto *w = new CallHistoryWindow(c.dm, &c.main);
        applyOrderFonts(c);
        const auto report = OfflineCallImport(c.dm, c.intake).run();
        if (!report.ok())
            Messages::instance().warning(QStringLiteral("Dikkat"), report.error);
        return w;
    });
    c.windows.add(QStringLiteral("MapWindow"), P::Hidden,
                  [&c] { return new MapWindow(c.dm, &c.main); });
}

} // namespace zozir
