#pragma once

#include "callerid/CallList.h"

#include <QHash>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace zozir {

class ColumnFit;
class Database;
class Session;
struct DeskLinks;

// "Arayanlar", the desk's second page: a day's calls, turned into orders, call histories or new
// subscribers. Today's list follows every new call at once.
class TodaysCallsPage : public QWidget
{
    Q_OBJECT
public:
    TodaysCallsPage(Database &dm, Session &session, const DeskLinks &links,
                    QWidget *parent = nullptr);

    QTableView *callView() const { return m_callView; }
    CallList &calls() { return m_calls; }
    const QHash<QString, QPushButton *> &buttons() const { return m_buttons; }

    void refreshCalls();
    void orderForCall();     // "Sipariş Al" / double click
    void callHistory();      // "Sorgula"
    void newFromCall();      // "Yeni Abone "
    void removeCall();       // "Sil"
    void removeAllCalls();   // "Tümünü Sil"
    void notCallingReport(); // "Rapor Al"

signals:
    void callHistoryRequested(int aboneNo);
    void newSubscriberRequested(const QString &tel); // an unregistered caller

private:
    int currentCallRow() const;

    Database &m_dm;
    Session &m_session;
    const DeskLinks &m_links;
    CallList m_calls;
    QDateEdit *m_callDate = nullptr;
    QTableView *m_callView = nullptr;
    ColumnFit *m_fit = nullptr;
    QLabel *m_callCount = nullptr;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace zozir
