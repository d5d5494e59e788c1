#pragma once

#include "cash/CashBook.h"

#include <QAbstractTableModel>
#include <QWidget>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zozir {

class Database;
class Session;
class WindowRegistry;

// The listed rows of the cash book, read page by page as the list scrolls.
class CashListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CashListModel(CashBook &book, QObject *parent = nullptr);
    void load(const CashBook::Selection &s);
    const CashBook::Selection &selection() const { return m_selection; }
    const CashBook::Entry &entry(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    CashBook &m_book;
    CashBook::Selection m_selection;
    QList<CashBook::Entry> m_rows;
    bool m_more = false;
};

// "Özel Seçim": the names a search box stands for, chosen one by one or all at once.
class ChoicePanel : public QWidget
{
    Q_OBJECT
public:
    ChoicePanel(const QString &caption, QComboBox *box, QWidget *parent = nullptr);
    void setNames(const QStringList &names);
    QStringList chosen() const;
    QListWidget *list() const { return m_list; }

private:
    void close();

    QComboBox *m_box; // the search box the panel serves
    QComboBox *m_names;
    QListWidget *m_list;
    QStringList m_all;
};

// "Kasa": the cash book. Entry area, month calendar, search bar, the list and its totals per
// currency; the hub that opens the transfers, balances, cash reports and cheques.
class CashWindow : public QWidget
{
    Q_OBJECT
public:
    CashWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent = nullptr);

    // Reloads the list with the calendar's day (after a transfer or a category move).
    void refresh();
    // Today's daily sales rows read again, then the calendar's day, unless an entry is open.
    void activated();
    // The list of one day, as a click on the calendar gives it.
    void showDay(const QDate &day);
    // "Tarihe Göre" ticked with that range and "Ara" run (a month's book for a picture).
    void searchRange(const QDate &from, const QDate &to);
    bool editing() const { return m_editing; }
    CashListModel *rows() const { return m_model; }

signals:
    // A double click on a row: the day's sales in the call-and-sale window.
    void daySalesRequested(const QDate &day);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEntryArea(QWidget *host);
    void buildSearchBar(QWidget *host);
    void loadLists();
    void load(const CashBook::Selection &s);
    void showTotals(const CashBook::Totals &t);
    void setEditing(bool on);
    void rowClicked(const QModelIndex &index);
    void fillEntry(const CashBook::Entry &e);
    void mainCategoryChosen(QComboBox *sub, const QString &main);
    void startNew();
    void startEdit();
    void cancel();
    void save();
    void remove();
    void searchNow();
    void clearSearch();
    void preview();
    void pickFirm();
    void sortBy(int section);
    void open(int windowId, bool reload);

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    CashBook m_book;
    CashListModel *m_model;
    bool m_editing = false;
    qint64 m_editedRow = 0; // 0 while a new entry is open
    bool m_sortAscending = true;
    bool m_subWindowFollowed = false;

    QPushButton *m_new, *m_save, *m_edit, *m_cancel, *m_delete;
    QPushButton *m_transfer, *m_cheques, *m_balances;
    QLineEdit *m_gelirTotal, *m_giderTotal, *m_kalanTotal;
    QWidget *m_entryArea;
    QDateEdit *m_date;
    QComboBox *m_account, *m_main, *m_sub, *m_payment;
    QRadioButton *m_income, *m_expense;
    QLineEdit *m_amount;
    QLabel *m_unit;
    QLineEdit *m_firm;
    int m_firmNo = 0;
    QPushButton *m_firmButton;
    QPlainTextEdit *m_description;
    QCalendarWidget *m_calendar;

    QWidget *m_searchBar;
    QComboBox *m_sAccount, *m_sMain, *m_sSub;
    ChoicePanel *m_accountChoices, *m_mainChoices, *m_subChoices;
    QLineEdit *m_sFirm, *m_sDescription;
    QCheckBox *m_byDate, *m_hideTransfers;
    QDateEdit *m_from, *m_to, *m_entryDay;
    QPushButton *m_reports;
    QTableView *m_list;
};

} // namespace zozir
