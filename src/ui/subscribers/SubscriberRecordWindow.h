#pragma once

#include "data/CurrentSubscriber.h"
#include "shell/Rights.h"
#include "shell/WindowId.h"
#include "subscribers/SubscriberRegister.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QGroupBox;
class QDateTimeEdit;

namespace zozir {

class Database;
class Session;
class SubscriberListModel;
class WindowRegistry;

// "Abone Kayıt": the register of subscribers and the starting point of everything done for
// one of them. Its current row is the current subscriber the side windows act on.
class SubscriberRecordWindow : public QWidget
{
    Q_OBJECT
public:
    SubscriberRecordWindow(Database &dm, Session &session, WindowRegistry &windows,
                           QWidget *parent = nullptr);

    enum class Mode { Browsing, New, Editing };
    Mode mode() const { return m_mode; }
    SubscriberListModel *list() const { return m_model; }
    QTableView *listView() const { return m_view; }
    QWidget *field(const QString &column) const { return m_fields.value(column); }
    QPushButton *button(const QString &objectName) const;
    QLineEdit *searchBox(const QString &objectName) const;
    QLabel *countLabel() const { return m_count; }
    QLabel *addressLabel() const { return m_address; }
    QLabel *depositLabel() const { return m_deposits; }
    QLabel *groupCaption() const { return m_groupCaption; }
    bool groupFlashing() const { return m_flash.isActive(); }
    QMenu *contextMenu() const { return m_menu; }

public Q_SLOTS:
    void newSubscriber();
    bool saveRecord();
    void editSubscriber();
    void cancelEdit();
    void deleteSubscriber();
    void showDeleted();
    void showAllSubscribers();
    void restoreDeleted();
    void deleteForGood();
    void clearFilters();
    void refreshList(); // other windows: the active list by number, and the count
    // A new subscriber for a caller: "Yeni", then his number in the right phone box.
    void newFromCaller(const QString &tel);
    // The caller's card registers its caller: a new subscriber with his number (none for a
    // withheld one); an edit in progress is given up only if the operator says so.
    void registerCaller(const QString &tel);
    void showSubscriber(int aboneNo); // the number box, as the main toolbar does
    void hideDeletedViewButtons();    // the call-and-sale window is being opened
    void activated();                 // the balance display follows the `personel` right
    void deactivated();               // the list's column widths are kept
    void applyGridLayout();           // the list layout from `abone_grid`
    // What the number box of the search bar holds ("Arama&Satış" looks it up on the desk).
    QString searchNumber() const;
    // The number in the form ("abone_no", as typed while a new subscriber is entered) and the
    // query of the list shown: what the report window reports on.
    QString formNumber() const;
    SubscriberRegister::Query listQuery() const;

signals:
    // Requests to other windows, each for the subscriber named; the program connects them.
    void orderRequested(int aboneNo);
    void callHistoryRequested(int aboneNo);
    void photoSubjectChanged(int aboneNo); // the photo window follows the list
    void mapRequested(int aboneNo);
    void invoiceRequested(int aboneNo);
    void invoicesRequested(int aboneNo);
    void smsRequested(const QString &phone, const QString &text);
    void neighbourhoodsRequested(); // the neighbourhood list of the settings
    // Order lines changed (a subscriber deleted for good), the list layout was saved.
    void salesChanged();
    void gridLayoutSaved();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields(QGroupBox *box);
    void buildCommands();
    void setMode(Mode mode);
    void showQuery(const SubscriberRegister::Query &query, bool updateCount = true);
    void currentRowChanged();
    void loadFields();
    void fieldEdited(const QString &column);
    void setFieldValue(const QString &column, const QVariant &value);
    QVariant fieldValue(const QString &column) const;
    void refreshLabels();
    void checkDuplicatePhone(const QString &column);
    void runSearch();
    void sortBy(int column);
    bool hasRows() const;
    int current() const;
    void printCard();
    void printEnvelope();
    void printLabel();
    void sendSms();
    void openSide(WindowId window);
    bool guard(Right right) const;

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    CurrentSubscriber &m_cur;
    SubscriberRegister m_register;
    Mode m_mode = Mode::Browsing;
    SubscriberRegister::View m_view_ = SubscriberRegister::View::Active;
    int m_original = -1;
    bool m_loading = false;
    bool m_created = false;
    bool m_followsFrame = false;

    QHash<QString, QWidget *> m_fields;
    QHash<QString, QLineEdit *> m_search;
    QHash<QString, QPushButton *> m_buttons;
    QGroupBox *m_editArea = nullptr;
    QWidget *m_searchBar = nullptr;
    QDateTimeEdit *m_date = nullptr;
    QLabel *m_groupCaption = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_deposits = nullptr;
    QLabel *m_count = nullptr;
    QTableView *m_view = nullptr;
    SubscriberListModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_menuRestore = nullptr;
    QTimer m_flash;
    QString m_typeAhead;
    QElapsedTimer m_typeAheadTimer;
    bool m_flashRed = false;
};

} // namespace zozir
