#pragma once

#include "callerid/CallHistory.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;

// "Müşteri Telefon Aramalarını Sorgula": the call log by subscriber, by day or by a search.
// Opened modally; the opener loads the list first (loadSubscriber).
class CallHistoryWindow : public QDialog
{
    Q_OBJECT
public:
    CallHistoryWindow(Database &dm, QWidget *parent = nullptr);

    // The subscriber's calls, newest date first: what the record window calls before exec().
    void loadSubscriber(int aboneNo);

    // Start-up duty: the order windows' labels take `admin.font` as their point size (10 when
    // the setting is empty or not a number).
    static void applyOrderFontSize(Database &dm, const QList<QWidget *> &labels);

    // "Temizle": the three boxes emptied; the list stays as it is.
    void clearBoxes();
    // Enter in a search box.
    void search();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listDay(const QDate &day);
    void sortBy(int column);
    // A failed query leaves the list empty and says why.
    template <typename F> void guarded(F &&query);

    Database &m_dm;
    CallHistory m_history;
    QDateEdit *m_date;
    QLineEdit *m_aboneNo;
    QLineEdit *m_adi;
    QLineEdit *m_tel;
    QPushButton *m_clear;
    QTableView *m_list;
    bool m_widthsSet = false;
};

} // namespace zozir
