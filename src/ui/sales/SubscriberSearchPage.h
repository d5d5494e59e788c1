#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zozir {

class ColumnFit;

class Database;
class Session;
class SubscriberListModel;
class WindowRegistry;

// "Abone Arama", the desk's first page: the advanced search over the register, its list and
// the commands on the subscriber under the cursor.
class SubscriberSearchPage : public QWidget
{
    Q_OBJECT
public:
    SubscriberSearchPage(Database &dm, Session &session, WindowRegistry &windows,
                         QWidget *parent = nullptr);

    QLineEdit *searchBox(const QString &objectName) const { return m_search.value(objectName); }
    QTableView *subscriberView() const { return m_subscribers; }
    SubscriberListModel *subscriberList() const { return m_subscriberModel; }
    const QHash<QString, QPushButton *> &buttons() const { return m_buttons; }
    // The subscriber under the cursor, -1 without one.
    int currentSubscriber() const;

    void order();                          // "Sipariş Al"
    void collection();                     // "Tahsilat"
    void giveDeposit();                    // "Emanet Ver"
    void debtReminder();                   // "Borç Hatırlat"
    void printList(const QString &report); // "aboneler_suz", "etiket", "guzergah"
    void clearSearch();                    // "&Temizle"
    void runSearch();
    void setSearchNumber(const QString &text);
    void applySubscriberGrid(); // the list layout from `abone_grid`
    void saveSubscriberGrid();  // "Sütün Boylarını Kaydet"

signals:
    void subscriberGridSaved();
    void orderOpening(); // "Sipariş Al" passed its checks; the order dialog comes next
    void orderDialogRequested(int aboneNo);
    void mapRequested(int aboneNo);
    void statementRequested(); // a double click: the account statement
    void salesChanged();       // a command may have added order lines

private:
    void subscriberRowChanged();
    void sortSubscribers(int column);
    void reloadSubscribers(int keep);

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    QHash<QString, QLineEdit *> m_search;
    QLineEdit *m_number = nullptr;
    QLabel *m_found = nullptr;
    QTableView *m_subscribers = nullptr;
    SubscriberListModel *m_subscriberModel = nullptr;
    ColumnFit *m_fit = nullptr;
    QMenu *m_subscriberMenu = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    bool m_clearing = false;
};

} // namespace zozir
