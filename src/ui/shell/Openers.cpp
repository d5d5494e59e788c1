/*
 * Marks a control with the window it opens by storing the WindowId as an int in a dynamic
 * property, and reads that mark back, with -1 for unmarked controls. It also pins widgets and
 * actions disabled, so any later enabling is undone at once.
 */
#include "WindowId.h"

#include <QAction>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace zozir::Openers {

namespace {
const char *const OpensProperty = "opensWindow";

// Undoes any later enabling of a widget whose window does not exist.
class StayDisabled : public QObject
{
public:
    using QObject::QObject;
    // EnabledChange arrives after the state has already flipped, so the filter disables the widget
    // again. That second change finds it disabled and stops. Returning false still lets the event
    // reach the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isEnabled())
                w->setEnabled(false);
        return false;
    }
};
} // namespace

void tag(QObject *control, WindowId window)
{
    control->setProperty(OpensProperty, int(window));
}

int of(const QObject *control)
{
    const QVariant v = control->property(OpensProperty);
    // A control that was never tagged has no such property and reads as -1.
    return v.isValid() ? v.toInt() : -1;
}

void keepDisabled(QObject *control)
{
    if (auto *w = qobject_cast<QWidget *>(control)) {
        w->setEnabled(false);
        // The filter is parented to the widget, so it goes away with it.
        w->installEventFilter(new StayDisabled(w));
    } else if (auto *a = qobject_cast<QAction *>(control)) {
        a->setEnabled(false);
        // The action is the connection's context, so the handler dies with the action.
        // Re-disabling emits enabledChanged(false), which the handler ignores.
        QObject::connect(a, &QAction::enabledChanged, a, [a](bool on) {
            if (on)
                a->setEnabled(false);
        });
    }
}

} // namespace zozir::Openers
