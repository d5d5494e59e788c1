#pragma once

#include "SubscriberCommands.h"
#include "SubscriberForm.h"
#include "data/CurrentSubscriber.h"
#include "shell/Rights.h"
#include "shell/WindowId.h"
#include "subscribers/SubscriberRegister.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class Session;
class SubscriberListing;
class SubscriberListModel;
class SubscriberListPanel;
class WindowRegistry;

// "Abone Kayıt": the register of subscribers and the starting point of everything done for
// one of them. Its current row is the current subscriber the side windows act on. The window
// holds the mode and what its commands do; the fields are a `SubscriberForm`, the list with its
// search bar a `SubscriberListPanel`, the buttons and the menu `SubscriberCommands`.
class SubscriberRecordWindow : public QWidget
{
    Q_OBJECT
public:
    // listing: the list the window shows, as the rest of the program sees it.
    SubscriberRecordWindow(Database &dm, Session &session, WindowRegistry &windows,
                           SubscriberListing &listing, QWidget *parent = nullptr);

    using Mode = RecordMode;
    Mode mode() const { return m_mode; }
    SubscriberListModel *list() const;
    QWidget *field(const QString &column) const { return m_form->field(column); }
    QPushButton *button(const QString &objectName) const { return m_commands->button(objectName); }
    QLineEdit *searchBox(const QString &objectName) const;
    bool groupFlashing() const { return m_form->groupFlashing(); }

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

private:
    void run(SubscriberCommands::Command command);
    void setMode(Mode mode);
    void currentRowChanged();
    bool hasRows() const;
    int current() const;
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
    bool m_followsFrame = false;

    SubscriberForm *m_form = nullptr;
    SubscriberListPanel *m_list = nullptr;
    SubscriberCommands *m_commands = nullptr;
};

} // namespace zozir
