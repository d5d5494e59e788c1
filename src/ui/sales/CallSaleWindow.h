#pragma once

#include "DaySalesPage.h"
#include "DeskParts.h"
#include "MessageLogPage.h"
#include "SaleLineCommands.h"
#include "SubscriberSearchPage.h"
#include "TodaysCallsPage.h"
#include "callerid/CallList.h"
#include "sales/DailySales.h"
#include "shell/FutureWindows.h"
#include "shell/Rights.h"
#include "shell/WindowId.h"
#include "subscribers/SubscriberRegister.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;

namespace zozir {

class Database;
class Session;
class CallerIdHost;
class SalesDay;
class SalesLineModel;
class SubscriberListModel;
class WindowRegistry;

// "Arama ve Satış": the operator's desk. Find a subscriber and take his order ("Abone Arama"),
// turn the day's calls into orders or new subscribers ("Arayanlar"), and follow the day's
// order lines from waiting through announced to delivered ("Günlük Satışlar"). Each page is its
// own widget; the desk holds the tabs, the status panels the sales page fills, the keys of the
// lists, and passes the pages' requests on to the program.
class CallSaleWindow : public QWidget, public DeskLinks
{
    Q_OBJECT
public:
    // salesDay: the day the desk shows, told to the program, and the word of other windows
    // that lines were booked, moved or changed.
    CallSaleWindow(Database &dm, Session &session, WindowRegistry &windows, CallerIdHost &host,
                   SalesDay &salesDay, QWidget *parent = nullptr);

    enum Page { SearchPage, CallsPage, SalesPage, MessagesPage };
    QTabWidget *tabs() const { return m_tabs; }
    SubscriberSearchPage *searchPage() const { return m_searchPage; }
    TodaysCallsPage *callsPage() const { return m_callsPage; }
    DaySalesPage *salesPage() const { return m_salesPage; }
    MessageLogPage *messagesPage() const { return m_messagesPage; }

    // Search tab.
    QLineEdit *searchBox(const QString &objectName) const
    {
        return m_searchPage->searchBox(objectName);
    }
    QTableView *subscriberView() const { return m_searchPage->subscriberView(); }
    SubscriberListModel *subscriberList() const { return m_searchPage->subscriberList(); }
    // Calls tab.
    QTableView *callView() const { return m_callsPage->callView(); }
    CallList &calls() { return m_callsPage->calls(); }
    // Sales tab.
    QTableView *salesView() const { return m_salesPage->salesView(); }
    SalesLineModel *sales() const { return m_salesPage->sales(); }
    QDate day() const { return m_salesPage->day(); } // the day whose lines the third page shows
    QComboBox *filter(const QString &objectName) const { return m_salesPage->filter(objectName); }
    QLineEdit *salesSearch(const QString &objectName) const
    {
        return m_salesPage->salesSearch(objectName);
    }
    QLabel *panel(int i) const { return m_panels[i]; }
    QLabel *balanceLabel() const { return m_salesPage->balanceLabel(); }
    // A command button of any page.
    QPushButton *button(const QString &objectName) const;

    // The selected lines in the order they were selected, else the current line.
    QList<qint64> chosenLines() const { return m_salesPage->chosenLines(); }
    qint64 currentLine() const { return m_salesPage->currentLine(); }

    // Order-line commands (buttons, keys and menu).
    void deliver() { lineCommands().deliver(); }                   // "Verildi (F9)"
    void reverse() { lineCommands().reverse(); }                   // "Düzenle (F8)"
    void removeLines() { lineCommands().removeLines(); }           // "Sil (F5)"
    void announce() { lineCommands().announce(); }                 // "Araca Bildirildi"
    void notifyVehicle() { lineCommands().notifyVehicle(); }       // "Araca Bildir"
    void sameSubscriber() { lineCommands().sameSubscriber(); }     // "Satış (F12)"
    void otherDate() { lineCommands().otherDate(); }               // "Farklı Tarih"
    void deposits() { lineCommands().deposits(); }                 // "Emanet"
    void waybill() { lineCommands().waybill(); }                   // "İrsaliye No"
    void addressInfo() { lineCommands().addressInfo(); }           // "Abone Bilgisi (F4)"
    void invoicePreview() { lineCommands().invoicePreview(); }     // "Fatura (F10)"
    void invoiceFromLines() { lineCommands().invoiceFromLines(); } // "Fatura kes"
    void printLines() { lineCommands().printLines(); }             // "Yazdır"
    void salesReport() { lineCommands().salesReport(); }           // "Satış Raporu"
    void smsToVehicle() { lineCommands().smsToVehicle(); }         // "SMS Gönder"
    void smsToPlace() { lineCommands().smsToPlace(); }       // the panel's second "SMS Gönder"
    void creditSms() { lineCommands().creditSms(); }         // "Veresiye Sms'i Gönder"
    void textTicket() { lineCommands().textTicket(); }       // "Sipariş Fişi"
    void graphicTicket() { lineCommands().graphicTicket(); } // F3
    void statement();                                        // "Müşteri Cari Kartı"
    void lineMap() { lineCommands().lineMap(); }             // "Hariyayı Göster"

    // Search-tab commands.
    void order() { m_searchPage->order(); }               // "Sipariş Al"
    void collection() { m_searchPage->collection(); }     // "Tahsilat"
    void giveDeposit() { m_searchPage->giveDeposit(); }   // "Emanet Ver"
    void debtReminder() { m_searchPage->debtReminder(); } // "Borç Hatırlat"
    void printList(const QString &report)
    {
        m_searchPage->printList(report);
    }                                                   // "aboneler_suz", "etiket", "guzergah"
    void clearSearch() { m_searchPage->clearSearch(); } // "&Temizle"

    // Calls-tab commands.
    void orderForCall() { m_callsPage->orderForCall(); }         // "Sipariş Al" / double click
    void callHistory() { m_callsPage->callHistory(); }           // "Sorgula"
    void newFromCall() { m_callsPage->newFromCall(); }           // "Yeni Abone "
    void removeCall() { m_callsPage->removeCall(); }             // "Sil"
    void removeAllCalls() { m_callsPage->removeAllCalls(); }     // "Tümünü Sil"
    void notCallingReport() { m_callsPage->notCallingReport(); } // "Rapor Al"

    // The windows still to come, set by the program when they exist; their commands stay
    // disabled until then.
    void setFutureWindows(SmsComposer *composer, InvoiceIssuer *issuer,
                          SaleLinesPreview *linesPreview, VehicleExchange *exchange)
    {
        sms = composer;
        invoice = issuer;
        preview = linesPreview;
        vehicles = exchange;
    }

public Q_SLOTS:
    void refreshSales()
    {
        m_salesPage->refreshSales();
    }                            // the day's lines again (other windows after their changes)
    void showSalesOf(QDate day); // a day's lines, filters off, on the third page, in front
    void applySubscriberGrid()
    {
        m_searchPage->applySubscriberGrid();
    } // the list layout from `abone_grid`
    void saveSubscriberGrid() { m_searchPage->saveSubscriberGrid(); } // "Sütün Boylarını Kaydet"
    void startOrderFromRecord(int aboneNo); // "S&ipariş Al" of the record window
    void setSearchNumber(const QString &text)
    {
        m_searchPage->setSearchNumber(text);
    } // the record window's number box
    void refreshCalls() { m_callsPage->refreshCalls(); }
    void runSearch() { m_searchPage->runSearch(); }

signals:
    void subscriberGridSaved(); // the record window re-applies its own layout
    // Requests to other windows; the program connects them.
    void orderDialogRequested(int aboneNo);
    void callHistoryRequested(int aboneNo);
    void newSubscriberRequested(const QString &tel); // an unregistered caller
    void mapRequested(int aboneNo);
    void redateRequested(qint64 satisNo);
    void delivered(); // lines went out, so stock fell

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectPages();
    void pageChanged(int index);
    void openOrderDialog(int aboneNo);
    SaleLineCommands &lineCommands() const { return *m_salesPage->commands(); }

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    CallerIdHost &m_host;

    QTabWidget *m_tabs = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_panels[7] = {};
    SubscriberSearchPage *m_searchPage = nullptr;
    TodaysCallsPage *m_callsPage = nullptr;
    DaySalesPage *m_salesPage = nullptr;
    MessageLogPage *m_messagesPage = nullptr;
};

} // namespace zozir
