#pragma once

#include "sales/DailySales.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zozir {

class ColumnFit;
class Database;
class Session;
class SaleLineCommands;
class SalesLineModel;
class WindowRegistry;
struct DeskLinks;

// "Günlük Satışlar", the desk's third page: a day's order lines, filtered or searched, with the
// current line's subscriber above the grid and the totals in the desk's status panels. The
// commands on the lines are SaleLineCommands.
class DaySalesPage : public QWidget
{
    Q_OBJECT
public:
    // panels: the desk's seven status panels, the first for the day's pieces and errors.
    DaySalesPage(Database &dm, Session &session, WindowRegistry &windows, const DeskLinks &links,
                 const QList<QLabel *> &panels, QWidget *parent = nullptr);

    SaleLineCommands *commands() const { return m_commands; }
    QTableView *salesView() const { return m_salesView; }
    SalesLineModel *sales() const { return m_sales; }
    QDate day() const; // the day whose lines the page shows
    QComboBox *filter(const QString &objectName) const { return m_filters.value(objectName); }
    QLineEdit *salesSearch(const QString &objectName) const
    {
        return m_salesSearch.value(objectName);
    }
    QLabel *balanceLabel() const { return m_balance; }
    const QHash<QString, QPushButton *> &buttons() const { return m_buttons; }

    // The selected lines in the order they were selected, else the current line.
    QList<qint64> chosenLines() const;
    // The selected lines in the order they were selected.
    const QList<qint64> &selectionOrder() const { return m_selectionOrder; }
    qint64 currentLine() const;
    int lineSubscriber() const; // the current line's subscriber, -1 without one

    void fillLists(); // the filters' and the grid's pick lists
    void refreshSales();
    // The vehicle import pass ended: "İnt. Kontrol" is back and the lines it posted show.
    void vehicleImportEnded();
    void resetTo(QDate day); // a day's lines, filters off
    // The lines of a selection; keepCurrent keeps the current line where it still shows.
    void showSelection(const DailySales::Selection &s, bool keepCurrent = false);
    // The current line's subscriber becomes the current subscriber, with his address, balance
    // and deposits above the grid.
    void salesRowChanged();

signals:
    void orderDialogRequested(int aboneNo);
    void mapRequested(int aboneNo);
    void redateRequested(qint64 satisNo);
    void statementRequested(); // "Müşteri Cari Kartı"
    void linesChanged();       // a command changed lines, so balances may have changed
    void delivered();          // lines went out, so stock fell
    void dayChanged(QDate day); // the date box shows another day

private:
    void updateTotals();
    void sortSales(int column);
    void salesSearchTyped(const QString &box);
    DailySales::Filter filterNow() const;

    Database &m_dm;
    const DeskLinks &m_links;
    QList<QLabel *> m_panels;
    DailySales m_daily;
    DailySales::Selection m_selection;
    SaleLineCommands *m_commands = nullptr;
    QDateEdit *m_salesDate = nullptr;
    QHash<QString, QComboBox *> m_filters;
    QHash<QString, QLineEdit *> m_salesSearch;
    QTableView *m_salesView = nullptr;
    ColumnFit *m_fit = nullptr;
    SalesLineModel *m_sales = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_deposits = nullptr;
    QMenu *m_salesMenu = nullptr;
    QList<qint64> m_selectionOrder;
    QHash<QString, QPushButton *> m_buttons;
    bool m_filling = false;
};

} // namespace zozir
