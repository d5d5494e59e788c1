#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace zozir {

class Database;
class Session;

// "Satış Yap": takes an order for one subscriber. Offers his usual product, quantity, payment
// place and payment type; each "Sipariş Al" writes one waiting order line, priced at once.
// With the single-sale setting the dialog closes after one order, else it stays for more.
class OrderDialog : public QDialog
{
    Q_OBJECT
public:
    OrderDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    // Needs the sale right; fills the dialog from the subscriber and shows it modally.
    Q_INVOKABLE void openFor(int aboneNo);
    // Fills the dialog from the subscriber without showing it; false without the sale right
    // or without such a subscriber.
    bool prepare(int aboneNo);

    // Opens the map window for a subscriber ("MapWindow"); wired by the window list.
    void setMapOpener(std::function<void(int aboneNo)> opener) { m_openMap = std::move(opener); }

    // "Sipariş Al": one order line from the dialog's values.
    void takeOrder();

    QWidget *barcodePanel() const { return m_barcodePanel; }

signals:
    // A line was written for that day: the call-and-sale window shows the day's lines.
    void orderTaken(qint64 satisNo, QDate day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadLists();
    void selectByBarcode();
    void followProductUnit();

    Database &m_dm;
    Session &m_session;
    std::function<void(int)> m_openMap;
    int m_aboneNo = -1;

    QLabel *m_number;
    QLabel *m_name;
    QWidget *m_barcodePanel;
    QLineEdit *m_barcode;
    QDateEdit *m_date;
    QComboBox *m_product;
    QComboBox *m_quantity;
    QComboBox *m_unit;
    QComboBox *m_place;
    QComboBox *m_type;
    QLineEdit *m_note;
    QLabel *m_address;
    QToolButton *m_map;
    QLabel *m_remark;
    QPushButton *m_order;
    QPushButton *m_close;
};

} // namespace zozir
