#pragma once

#include "subscribers/SubscriberCard.h"

#include <QDate>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zozir {

class Database;
class Session;
class WindowRegistry;

// "Abone Bilgileri": the card that pops up for a call. Who is calling, where he lives, what he
// owes, when he called before, and a small order form whose "Sipariş Al" books the order at
// once. An unregistered caller can be registered ("&Yeni") or looked up by number.
// A new card is made for every call and deletes itself when closed.
class CallerCardWindow : public QWidget
{
    Q_OBJECT
public:
    struct Request
    {
        qint64 kimlik = 0;     // the call-log row
        int aboneNo = 0;       // the caller's subscriber; 0 when unregistered
        QString callerNumber;  // as the device reported it
        QString line;          // receiving line of a multi-line device, else empty
        bool incoming = false; // a new call (may send the automatic SMS), not a reopened one
    };

    CallerCardWindow(Database &dm, Session &session, WindowRegistry &windows,
                     const Request &request, QWidget *parent = nullptr);

    // The GSM modem sender; unset, no SMS leaves.
    void setSmsSender(std::function<bool(const QString &number, const QString &text)> sender)
    {
        m_sendSms = std::move(sender);
    }

    const std::optional<SubscriberCard::Subscriber> &subscriber() const { return m_subscriber; }
    bool smsSent() const { return m_smsSent; }
    const QTimer &blinkTimer() const { return m_blink; }

public Q_SLOTS:
    void activated();      // the last-call line again; the automatic SMS the first time
    void takeOrder();      // "Sipariş Al"
    void registerCaller(); // "&Yeni"
    void searchNumber();   // "A. No Ara"
    void closeCard();      // "&Kapat"

signals:
    void orderBooked(qint64 satisNo, QDate day);
    // "Kaydet": the record window registers the unrecognised caller (his number, or "" /
    // the withheld text).
    void registerCallerRequested(const QString &tel);
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fillLists();
    void loadSubscriber(int aboneNo);
    void showSubscriber();
    void showCall();
    void refreshLastCall();
    void sendAutomaticSms();
    void blink();

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    SubscriberCard m_card;
    Request m_request;
    std::optional<SubscriberCard::Call> m_call;
    std::optional<SubscriberCard::Subscriber> m_subscriber;
    std::function<bool(const QString &, const QString &)> m_sendSms;
    bool m_registeredCaller = false;
    bool m_shown = false;
    bool m_smsTried = false;
    bool m_smsSent = false;
    bool m_closed = false;
    QTimer m_blink;

    QLabel *m_number = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_firm = nullptr;
    QLabel *m_ozelKod = nullptr;
    QLabel *m_group = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_debt = nullptr;
    QLabel *m_deposit = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_remark = nullptr;
    QLabel *m_caller = nullptr;
    QLabel *m_lastCall = nullptr;
    QLabel *m_soldToday = nullptr;
    QGroupBox *m_orderBox = nullptr;
    QComboBox *m_product = nullptr;
    QComboBox *m_quantity = nullptr;
    QComboBox *m_place = nullptr;
    QComboBox *m_type = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_note = nullptr;
    QWidget *m_searchPanel = nullptr;
    QLineEdit *m_searchBox = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_order = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace zozir
