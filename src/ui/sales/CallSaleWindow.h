#pragma once

#include "callerid/CallList.h"
#include "sales/DailySales.h"
#include "shell/FutureWindows.h"
#include "shell/Rights.h"
#include "shell/WindowId.h"
#include "subscribers/SubscriberRegister.h"

#include <QDate>
#include <QHash>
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

// A list's column widths before a reload (the given defaults before the first one), and back.
QList<int> columnWidths(const QTableView *view, const QList<int> &defaults);
void setColumnWidths(QTableView *view, const QList<int> &widths);

class Database;
class Session;
class CallerIdHost;
class SalesLineModel;
class SubscriberListModel;
class WindowRegistry;

// "Arama ve Satış": the operator's desk. Find a subscriber and take his order ("Abone Arama"),
// turn the day's calls into orders or new subscribers ("Arayanlar"), and follow the day's
// order lines from waiting through announced to delivered ("Günlük Satışlar").
class CallSaleWindow : public QWidget
{
    Q_OBJECT
public:
    CallSaleWindow(Database &dm, Session &session, WindowRegistry &windows, CallerIdHost &host,
                   QWidget *parent = nullptr);

    enum Page { SearchPage, CallsPage, SalesPage, MessagesPage };
    QTabWidget *tabs() const { return m_tabs; }

    // Search tab.
    QLineEdit *searchBox(const QString &objectName) const { return m_search.value(objectName); }
    QLineEdit *numberBox() const { return m_number; }
    QTableView *subscriberView() const { return m_subscribers; }
    SubscriberListModel *subscriberList() const { return m_subscriberModel; }
    QLabel *foundLabel() const { return m_found; }
    // Calls tab.
    QTableView *callView() const { return m_callView; }
    CallList &calls() { return m_calls; }
    QDateEdit *callDate() const { return m_callDate; }
    QLabel *callCount() const { return m_callCount; }
    // Sales tab.
    QTableView *salesView() const { return m_salesView; }
    SalesLineModel *sales() const { return m_sales; }
    QDateEdit *salesDate() const { return m_salesDate; }
    QDate day() const; // the day whose lines the third page shows
    QComboBox *filter(const QString &objectName) const { return m_filters.value(objectName); }
    QLineEdit *salesSearch(const QString &objectName) const
    {
        return m_salesSearch.value(objectName);
    }
    QLabel *panel(int i) const { return m_panels[i]; }
    QLabel *balanceLabel() const { return m_balance; }
    QLabel *addressLabel() const { return m_address; }
    QLabel *depositLabel() const { return m_deposits; }
    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QMenu *salesMenu() const { return m_salesMenu; }
    QMenu *subscriberMenu() const { return m_subscriberMenu; }

    // The selected lines in the order they were selected, else the current line.
    QList<qint64> chosenLines() const;
    qint64 currentLine() const;

    // Order-line commands (buttons, keys and menu).
    void deliver();          // "Verildi (F9)"
    void reverse();          // "Düzenle (F8)"
    void removeLines();      // "Sil (F5)"
    void announce();         // "Araca Bildirildi"
    void notifyVehicle();    // "Araca Bildir"
    void sameSubscriber();   // "Satış (F12)"
    void otherDate();        // "Farklı Tarih"
    void deposits();         // "Emanet"
    void waybill();          // "İrsaliye No"
    void addressInfo();      // "Abone Bilgisi (F4)"
    void invoicePreview();   // "Fatura (F10)"
    void invoiceFromLines(); // "Fatura kes"
    void printLines();       // "Yazdır"
    void salesReport();      // "Satış Raporu"
    void smsToVehicle();     // "SMS Gönder"
    void smsToPlace();       // the panel's second "SMS Gönder"
    void creditSms();        // "Veresiye Sms'i Gönder"
    void textTicket();       // "Sipariş Fişi"
    void graphicTicket();    // F3
    void statement();        // "Müşteri Cari Kartı"
    void lineMap();          // "Hariyayı Göster"

    // Search-tab commands.
    void order();                          // "Sipariş Al"
    void collection();                     // "Tahsilat"
    void giveDeposit();                    // "Emanet Ver"
    void debtReminder();                   // "Borç Hatırlat"
    void printList(const QString &report); // "aboneler_suz", "etiket", "guzergah"
    void clearSearch();                    // "&Temizle"

    // Calls-tab commands.
    void orderForCall();     // "Sipariş Al" / double click
    void callHistory();      // "Sorgula"
    void newFromCall();      // "Yeni Abone "
    void removeCall();       // "Sil"
    void removeAllCalls();   // "Tümünü Sil"
    void notCallingReport(); // "Rapor Al"

    // Where the caller's card goes (a new card for a listed call); wired at start-up.
    std::function<void(qint64 kimlik)> openCard;
    // The SMS paths of the messaging subsystem; unset means not configured.
    std::function<bool(const QString &number, const QString &text)> smsProcessing;
    std::function<bool(const QString &number, const QString &text)> smsGateway;
    // The remote copy of a deleted line (the vehicle exchange); unset: nothing remote.
    std::function<void(qint64 satisNo)> remoteRemoval;
    // When set, F3 writes the graphic ticket to this PDF file instead of the default printer.
    QString graphicTicketFile;
    // The windows still to come, set by the program when they exist; their commands stay
    // disabled until then.
    void setFutureWindows(SmsComposer *sms, InvoiceIssuer *invoice, SaleLinesPreview *preview,
                          VehicleExchange *vehicles)
    {
        m_sms = sms;
        m_invoice = invoice;
        m_preview = preview;
        m_vehicles = vehicles;
    }

public Q_SLOTS:
    void refreshSales();         // the day's lines again (other windows after their changes)
    void showSalesOf(QDate day); // a day's lines, filters off, on the third page, in front
    void applySubscriberGrid();  // the list layout from `abone_grid`
    void saveSubscriberGrid();   // "Sütün Boylarını Kaydet"
    void startOrderFromRecord(int aboneNo);    // "S&ipariş Al" of the record window
    void setSearchNumber(const QString &text); // the record window's number box
    void refreshCalls();
    void runSearch();

signals:
    void subscriberGridSaved(); // the record window re-applies its own layout
    // Requests to other windows; the program connects them.
    void orderDialogRequested(int aboneNo);
    void callHistoryRequested(int aboneNo);
    void newSubscriberRequested(const QString &tel); // an unregistered caller
    void mapRequested(int aboneNo);
    void redateRequested(qint64 satisNo);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSearchPage();
    QWidget *buildCallsPage();
    QWidget *buildSalesPage();
    QWidget *buildMessagesPage();
    void fillLists();
    void pageChanged(int index);
    void showSelection(const DailySales::Selection &s, bool keepCurrent = false);
    void updateTotals();
    void salesRowChanged();
    void subscriberRowChanged();
    void sortSubscribers(int column);
    void sortSales(int column);
    void salesSearchTyped(const QString &box);
    void refreshBalance();
    void openOrderDialog(int aboneNo);
    int currentSearchSubscriber() const;
    int currentCallRow() const;
    int lineSubscriber() const;
    bool can(Right right) const;
    bool placeMessage(const QString &noNumber, QSqlRecord *line, QSqlRecord *abone,
                      QString *mobile);
    void selectSubscriber(int aboneNo);
    void reloadSubscribers(int keep);
    void runOnLines(const QList<qint64> &lines, const std::function<void(qint64)> &step);
    DailySales::Filter filterNow() const;

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    CallerIdHost &m_host;
    SmsComposer *m_sms = nullptr;
    InvoiceIssuer *m_invoice = nullptr;
    SaleLinesPreview *m_preview = nullptr;
    VehicleExchange *m_vehicles = nullptr;
    DailySales m_daily;
    CallList m_calls;
    DailySales::Selection m_selection;
    QString m_origin; // which list the next order comes from

    QTabWidget *m_tabs = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_panels[7] = {};
    // Search page.
    QHash<QString, QLineEdit *> m_search;
    QLineEdit *m_number = nullptr;
    QLabel *m_found = nullptr;
    QTableView *m_subscribers = nullptr;
    SubscriberListModel *m_subscriberModel = nullptr;
    QMenu *m_subscriberMenu = nullptr;
    bool m_clearing = false;
    // Calls page.
    QDateEdit *m_callDate = nullptr;
    QTableView *m_callView = nullptr;
    QLabel *m_callCount = nullptr;
    // Sales page.
    QDateEdit *m_salesDate = nullptr;
    QHash<QString, QComboBox *> m_filters;
    QHash<QString, QLineEdit *> m_salesSearch;
    QTableView *m_salesView = nullptr;
    SalesLineModel *m_sales = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_deposits = nullptr;
    QMenu *m_salesMenu = nullptr;
    QList<qint64> m_selectionOrder;
    bool m_filling = false;
    // Messages page.
    QTableView *m_messages = nullptr;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace zozir
