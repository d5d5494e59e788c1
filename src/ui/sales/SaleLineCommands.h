#pragma once

#include "sales/DailySales.h"

#include <QObject>
#include <QSqlRecord>
#include <functional>

namespace zozir {

class DaySalesPage;
class Database;
class Session;
class WindowRegistry;
struct DeskLinks;

// The commands on the day's order lines (the page's buttons, its menu and the desk's keys):
// each acts on the page's current or chosen lines and shows the page again afterwards. The
// page owns it.
class SaleLineCommands : public QObject
{
    Q_OBJECT
public:
    SaleLineCommands(DaySalesPage &page, Database &dm, Session &session, WindowRegistry &windows,
                     const DeskLinks &links);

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
    void lineMap();          // "Hariyayı Göster"

signals:
    void orderDialogRequested(int aboneNo);
    void mapRequested(int aboneNo);
    void redateRequested(qint64 satisNo);
    void linesChanged();
    void delivered(); // lines went out, so stock fell

private:
    bool placeMessage(const QString &noNumber, QSqlRecord *line, QSqlRecord *abone,
                      QString *mobile);
    void runOnLines(const QList<qint64> &lines, const std::function<void(qint64)> &step);

    DaySalesPage &m_page;
    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    const DeskLinks &m_links;
    DailySales m_daily;
};

} // namespace zozir
