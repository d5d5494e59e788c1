#pragma once

#include "data/Lookups.h"
#include "sales/Collections.h"
#include "shell/ForSubscriber.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zozir {

class Database;
class Session;

// "Tahsilat": a payment (and a discount granted on the debt) of the subscriber it is opened
// for, written as a delivered "Borç Ödeme" line with its cash row and balance. Opened modally.
class CollectionDialog : public QDialog, public ForSubscriber
{
    Q_OBJECT
public:
    CollectionDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    void setSubscriber(int aboneNo) override;

    // Re-reads the subscriber and the lists; empties both amounts, the date is today.
    void activate();
    // "Tamam": true when the collection was written (the window then closes).
    bool confirm();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nextField(QObject *from);
    void fillList(QComboBox *box, Lookups::List list, const Lookups::Shape &shape);

    Database &m_dm;
    Session &m_session;
    Collections m_collections;
    int m_subject = -1;
    QLabel *m_aboneNo;
    QLabel *m_name;
    QLabel *m_phone;
    QLabel *m_address;
    QLabel *m_balance;
    QLineEdit *m_amount;
    QLineEdit *m_discount;
    QComboBox *m_place;
    QComboBox *m_type;
    QDateEdit *m_date;
};

} // namespace zozir
