/*
 * Builds the call-and-sale desk: four tabs (subscriber search, today's calls, the day's sales and
 * a message log) above a status bar of seven labels that the sales page fills. The constructor
 * routes the pages' signals to the desk's own slots and signals in connectPages(). It also ties
 * the sales page's day to the shared SalesDay and tags the window-opening buttons with their
 * WindowId, then runs the one-time data patch and the first reads. An event filter on the three
 * table views turns wheel notches into row moves and maps function keys on the sales list to
 * commands. showEvent() re-applies rights and settings on each showing, and pageChanged() reloads
 * the page switched to.
 */
#include "CallSaleWindow.h"

#include "SalesLineModel.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "sales/SalePosting.h"
#include "sales/SalesDay.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zozir {

CallSaleWindow::CallSaleWindow(Database &dm, Session &session, WindowRegistry &windows,
                               CallerIdHost &host, SalesDay &salesDay, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows), m_host(host)
{
    setObjectName(QStringLiteral("CallSaleWindow"));
    setWindowTitle(QStringLiteral("Arama ve Satış"));

    // The status panels first: the sales page writes its totals there.
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    // Panel 0 stretches on the left; panels 1 to 6 are permanent widgets, kept at the right end of
    // the bar.
    for (int i = 0; i < 7; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        if (i == 0)
            m_status->addWidget(m_panels[i], 1);
        else
            m_status->addPermanentWidget(m_panels[i]);
    }

    m_tabs = new QTabWidget(this);
    m_searchPage = new SubscriberSearchPage(dm, session, windows, this);
    m_callsPage = new TodaysCallsPage(dm, session, *this, this);
    m_salesPage = new DaySalesPage(dm, session, windows, *this,
                                   QList<QLabel *>(std::begin(m_panels), std::end(m_panels)), this);
    m_messagesPage = new MessageLogPage(dm, this);
    m_tabs->addTab(m_searchPage, QStringLiteral("Abone Arama"));
    m_tabs->addTab(m_callsPage, QStringLiteral("Arayanlar"));
    m_tabs->addTab(m_salesPage, QStringLiteral("Günlük Satışlar"));
    m_tabs->addTab(m_messagesPage, QStringLiteral("Mesajlar"));
    // The wheel and the keys of the three lists go through the desk.
    for (QTableView *view : {subscriberView(), callView(), salesView()}) {
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }
    connectPages();
    // The desk tells the program its day and shows what other windows booked or changed.
    connect(m_salesPage, &DaySalesPage::dayChanged, &salesDay, &SalesDay::follow);
    // The connection above catches only later changes, so the current day is passed once by hand.
    salesDay.follow(m_salesPage->day());
    connect(&salesDay, &SalesDay::broughtForward, this, &CallSaleWindow::showSalesOf);
    // A change made by another window refreshes this desk's sales list.
    connect(&salesDay, &SalesDay::changed, this, &CallSaleWindow::refreshSales);
    // The buttons that open a window, by the window they open.
    const std::pair<const char *, WindowId> opens[] = {{"searchOrder", WindowId::Order},
                                                       {"searchCollection", WindowId::Collection},
                                                       {"emanetVer", WindowId::Deposit},
                                                       {"borcHatirlat", WindowId::DebtReminder},
                                                       {"sorgula", WindowId::CallHistory},
                                                       {"yeniAbone", WindowId::SubscriberRecord},
                                                       {"satis", WindowId::Order},
                                                       {"farkliTarih", WindowId::OrderDate},
                                                       {"emanet", WindowId::Deposit},
                                                       {"fatura", WindowId::InvoicePreview},
                                                       {"satisRaporu", WindowId::SalesReport},
                                                       {"smsArac", WindowId::Sms}};
    // Each button is looked up on all three pages by its object name; see button().
    for (const auto &[name, window] : opens)
        Openers::tag(button(QLatin1String(name)), window);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_status);
    // The client area of the desk; the MDI frame adds its border.
    resize(1104, 675);

    // Creation: the grid layout, the messages page when the service is on, the one-time patch
    // of old lines, the pick lists, then every list read once (both days are today).
    applySubscriberGrid();
    // The messages tab shows only when the "test" setting is non-empty.
    m_tabs->setTabVisible(MessagesPage, !m_dm.setting(QStringLiteral("test")).toString().isEmpty());
    try {
        // A failing patch is reported, and construction carries on with the lists.
        SalePosting(m_dm.db()).runDataPatch();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    m_salesPage->fillLists();
    runSearch();

    // Connected after the tabs are filled, so adding the first tab does not call pageChanged();
    // the explicit call below sets up the status bar and the first page instead.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CallSaleWindow::pageChanged);
    refreshCalls();
    pageChanged(m_tabs->currentIndex());
}

// The pages' requests leave the desk as its own; what one page's command changed, the other
// pages show.
void CallSaleWindow::connectPages()
{
    SubscriberSearchPage *search = m_searchPage;
    DaySalesPage *sales = m_salesPage;
    connect(search, &SubscriberSearchPage::subscriberGridSaved, this,
            &CallSaleWindow::subscriberGridSaved);
    // showEvent() may have disabled the sales list; opening an order enables it again.
    connect(search, &SubscriberSearchPage::orderOpening, this,
            [this] { salesView()->setEnabled(true); });
    connect(search, &SubscriberSearchPage::orderDialogRequested, this,
            &CallSaleWindow::openOrderDialog);
    connect(search, &SubscriberSearchPage::mapRequested, this, &CallSaleWindow::mapRequested);
    connect(search, &SubscriberSearchPage::statementRequested, this, &CallSaleWindow::statement);
    connect(search, &SubscriberSearchPage::salesChanged, this, &CallSaleWindow::refreshSales);

    connect(m_callsPage, &TodaysCallsPage::callHistoryRequested, this,
            &CallSaleWindow::callHistoryRequested);
    connect(m_callsPage, &TodaysCallsPage::newSubscriberRequested, this,
            &CallSaleWindow::newSubscriberRequested);

    connect(sales, &DaySalesPage::orderDialogRequested, this, &CallSaleWindow::openOrderDialog);
    connect(sales, &DaySalesPage::mapRequested, this, &CallSaleWindow::mapRequested);
    connect(sales, &DaySalesPage::redateRequested, this, &CallSaleWindow::redateRequested);
    connect(sales, &DaySalesPage::delivered, this, &CallSaleWindow::delivered);
    connect(sales, &DaySalesPage::statementRequested, this, &CallSaleWindow::statement);
    // A posted line changes a balance in the subscriber list.
    connect(sales, &DaySalesPage::linesChanged, this, &CallSaleWindow::runSearch);
}

void CallSaleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rights and settings are re-applied on every showing, so a change of user or setting takes
    // effect the next time the desk is shown.
    balanceLabel()->setVisible(m_session.can(Right::SeeBalances));
    // The internet-check button may be absent, hence the null check before it is shown or hidden.
    if (QPushButton *b = button(QStringLiteral("intKontrol")))
        b->setVisible(Flags::boolean(m_dm.setting(QStringLiteral("internet_otomatik"))));
    const bool canSell = m_session.can(Right::TakeOrder);
    for (const char *name : {"salesPanel", "searchOrder", "searchCollection"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(canSell);
    salesView()->setEnabled(canSell);
    refreshSales();
    // After the refresh the first sale is made current, if there is any.
    if (sales()->rowCount() > 0)
        salesView()->setCurrentIndex(sales()->index(0, 0));
}

// The wheel moves the current row one row per notch in the three lists, as the operator
// expects from the keyboard's arrows.
bool CallSaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        for (QTableView *view : {subscriberView(), callView(), salesView()}) {
            if (watched != view->viewport())
                continue;
            auto *wheel = static_cast<QWheelEvent *>(event);
            // A negative vertical delta (wheel toward the user) moves down one row; otherwise one
            // row up.
            const int step = wheel->angleDelta().y() < 0 ? 1 : -1;
            const QModelIndex at = view->currentIndex();
            // Example: at row 3 of 10, a notch down gives row 4; at row 9, qBound keeps 9. With no
            // current row, down goes to row 1 and up stays at 0. An invalid column becomes column
            // 0.
            const int row = qBound(0, (at.isValid() ? at.row() : 0) + step,
                                   qMax(0, view->model()->rowCount() - 1));
            if (view->model()->rowCount() > 0)
                view->setCurrentIndex(view->model()->index(row, qMax(0, at.column())));
            // The wheel is consumed even on an empty list, so these views never scroll by the
            // wheel.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete would delete the row under the cursor in a data grid: here it does nothing.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true;
        // The function keys act only on the sales list; in the other views they pass on to the
        // default handling.
        if (watched == salesView()) {
            switch (key->key()) {
            case Qt::Key_F3:
                graphicTicket();
                return true;
            case Qt::Key_F4:
                addressInfo();
                return true;
            case Qt::Key_F5:
                removeLines();
                return true;
            case Qt::Key_F8:
                reverse();
                return true;
            case Qt::Key_F9:
                deliver();
                return true;
            case Qt::Key_F10:
                invoicePreview();
                return true;
            case Qt::Key_F12:
                sameSubscriber();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CallSaleWindow::pageChanged(int index)
{
    // The status bar belongs to the sales totals, so it shows only on the sales tab.
    m_status->setVisible(index == SalesPage);
    if (index == MessagesPage) {
        // The message log is loaded only when its tab is opened, and switching to it does not
        // refresh the calls.
        m_messagesPage->load();
        return;
    }
    refreshCalls();
}

void CallSaleWindow::openOrderDialog(int aboneNo)
{
    // An unfinished edit in the record window only sets a tooltip; the order request is still
    // emitted.
    if (m_dm.currentSubscriber().editing())
        setToolTip(QStringLiteral("Kayıt bölümünde müşteri ekleme veya düzenleme yarım kaldı.."));
    emit orderDialogRequested(aboneNo);
}

void CallSaleWindow::startOrderFromRecord(int aboneNo)
{
    // A negative number means no subscriber; without the order right nothing is made current.
    if (!m_session.can(Right::TakeOrder) || aboneNo < 0)
        return;
    makeCurrent(m_dm, aboneNo);
    openOrderDialog(aboneNo);
}

void CallSaleWindow::statement()
{
    // The account statement of the current subscriber, as the record window prints it.
    if (!m_session.can(Right::CustomerAccount))
        return;
    // On the sales tab the statement is for the subscriber of the selected sales line; on the
    // other tabs it is for the search page's current subscriber.
    const int no = m_tabs->currentIndex() == SalesPage ? m_salesPage->lineSubscriber()
                                                       : m_searchPage->currentSubscriber();
    if (no < 0)
        return;
    try {
        // The statement spans a fixed start date up to today; if writing these parameters fails,
        // nothing starts.
        ReportHandover(m_dm.db()).setSubscriber(no, QStringLiteral("01.01.2005"),
                                                DateText::shortDate(Clock::today()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(QStringLiteral("abone_no"));
}

void CallSaleWindow::showSalesOf(QDate day)
{
    m_salesPage->resetTo(day);
    m_tabs->setCurrentIndex(SalesPage);
    // Moving to another day switches to the sales tab and brings the desk forward.
    m_windows.show(WindowId::CallSale);
}

QPushButton *CallSaleWindow::button(const QString &objectName) const
{
    // Pages are searched in order (search, calls, sales), so if two pages use the same name, the
    // earlier page's button is returned; nullptr if none has it.
    for (const auto *buttons :
         {&m_searchPage->buttons(), &m_callsPage->buttons(), &m_salesPage->buttons()})
        if (QPushButton *b = buttons->value(objectName))
            return b;
    return nullptr;
}

} // namespace zozir
