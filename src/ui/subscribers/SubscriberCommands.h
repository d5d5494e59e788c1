#pragma once

#include "SubscriberForm.h"

#include <QHash>
#include <QObject>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;

namespace zozir {

// The commands of the record window: its buttons, in the top row and under the search boxes,
// and the list's context menu. Which of them can be used follows the mode and whether the
// deleted subscribers are shown; what a command does is the window's.
class SubscriberCommands : public QObject
{
    Q_OBJECT
public:
    enum class Command {
        New,
        Save,
        Edit,
        Cancel,
        Delete,
        DeleteForGood,
        ShowDeleted,
        ShowAll,
        SpecialTerms,
        Calls,
        Reports,
        OtherPhones,
        Photo,
        Order,
        Deposit,
        Collection,
        PrintCard,
        Invoice,
        Complaints,
        ClearFilters,
        Sms,
        Restore,
        Envelope,
        CargoLabel,
        Invoices,
        DebtReminder,
        Map,
        Import
    };

    // The buttons and the menu belong to the window.
    explicit SubscriberCommands(QWidget *window);

    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QMenu *menu() const { return m_menu; }
    QHBoxLayout *topRow() const { return m_top; }
    QHBoxLayout *actionRow() const { return m_actions; }
    QPushButton *lastButton() const { return m_last; }

    void setState(RecordMode mode, bool deletedView);
    void setRestoreEnabled(bool enabled); // the menu's "Geri Al": only in the deleted list
    void hideDeletedViewButtons();

signals:
    void triggered(zozir::SubscriberCommands::Command command);

private:
    void buildMenu(QWidget *window);

    QHash<QString, QPushButton *> m_buttons;
    QHBoxLayout *m_top = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QPushButton *m_last = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_menuRestore = nullptr;
};

} // namespace zozir
