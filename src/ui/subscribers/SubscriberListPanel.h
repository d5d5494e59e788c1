#pragma once

#include "subscribers/SubscriberRegister.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QLayout;
class QLineEdit;
class QTableView;

namespace zozir {

class ColumnFit;
class CurrentSubscriber;
class Database;
class SubscriberListModel;
class SubscriberListing;

// The subscriber list of the record window: the search bar above it, the count below it, the
// column layout of `abone_grid`. Its current row is the subscriber the window acts on.
class SubscriberListPanel : public QWidget
{
    Q_OBJECT
public:
    // listing: where the list shown and the number typed are told to the rest of the program.
    SubscriberListPanel(Database &dm, SubscriberListing &listing, QWidget *parent = nullptr);

    SubscriberListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QLineEdit *searchBox(const QString &objectName) const { return m_search.value(objectName); }
    // The window's command row goes under the search boxes, locked with them.
    void addCommandRow(QLayout *row);
    void setBrowsing(bool browsing);

    // The subscriber of the current row, else the current subscriber.
    int current() const;
    bool hasRows() const;
    void showQuery(const SubscriberRegister::Query &query, bool updateCount = true);
    // The list read again, the subscriber named still the current row when he is in it.
    void showKeeping(const SubscriberRegister::Query &query, int aboneNo);
    void select(int aboneNo);
    void showNumber(int aboneNo); // the number box
    void clearSearch();           // every box, without a search
    void clearNumber();           // the number box, without a search

    void applyGridLayout();
    void showBalanceColumn(bool see);
    void saveWidths();

signals:
    void currentRowChanged();
    void contextMenuRequested(const QPoint &globalPos);
    void rowClicked();
    void rowDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSearch();
    void sortBy(int column);

    Database &m_dm;
    SubscriberListing &m_listing;
    CurrentSubscriber &m_cur;
    SubscriberRegister m_register;
    QHash<QString, QLineEdit *> m_search;
    QWidget *m_searchBar = nullptr;
    QTableView *m_view = nullptr;
    ColumnFit *m_fit = nullptr;
    SubscriberListModel *m_model = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace zozir
