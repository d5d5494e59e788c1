#pragma once

#include <QWidget>

namespace zozir {

// What a settings page changed that other windows show; the settings window passes it on and
// the program's wiring tells the windows concerned.
enum class SettingsChange {
    GridColumns,     // the subscriber lists' columns (`abone_grid`)
    CallerIdDevices, // the caller-ID devices' settings (`modem`, `admin.cid`, ...)
    OrderFont,       // `admin.font`, the order texts' size
    SubscriberNames, // a neighbourhood or group renamed in the subscribers' rows
    Accounts,        // the accounts (payment places, vehicles) added, renamed or deleted
    CashBook,        // cash-book rows moved to another main category
};

// A page of "Ayarlar". The window calls the hooks; a page overrides those it needs.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Each time the window opens: read again what others may have changed.
    virtual void opening() {}
    // "Tamam": store what is being edited; false keeps the window open (the page said why).
    virtual bool accept() { return true; }
    // The window closes, whichever way: drop what is half edited.
    virtual void closing() {}

signals:
    void changed(zozir::SettingsChange what);
    // The page's "Tamam": the window stores every page and closes when none refuses.
    void finishRequested();
};

} // namespace zozir
