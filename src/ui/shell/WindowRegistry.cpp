#include "WindowRegistry.h"

#include "ForSubscriber.h"
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zozir {

void WindowRegistry::add(WindowId id, Placement placement, Factory factory)
{
    m_entries.push_back({id, placement, std::move(factory)});
}

void WindowRegistry::createAll(QMdiArea *area)
{
    for (Entry &e : m_entries) {
        if (e.window)
            continue;
        e.window = e.factory();
        m_created << e.id;
        if (e.window && e.placement == Placement::Hidden && !e.window->isWindow())
            e.window->setWindowFlag(Qt::Window, true); // its own window, not drawn into the frame
        if (!e.window || e.placement == Placement::Hidden || !area)
            continue;
        QMdiSubWindow *sub = area->addSubWindow(e.window);
        // Closing an MDI child hides it: windows live until the program ends.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        e.frame = sub;
        switch (e.placement) {
        case Placement::MdiMaximised:
            sub->showMaximized();
            break;
        case Placement::MdiMinimised:
            sub->showMinimized();
            break;
        default:
            sub->show();
            break;
        }
    }
    // The window on top is the one the dealer sees: it must also be the active one, or the
    // frame's commands (maximise, the keyboard) go to the last window made, even a minimised
    // one behind it.
    // A maximised window (the cash book) is the background the others stand on: the last
    // window in its normal size comes first.
    QMdiSubWindow *top = nullptr;
    for (auto it = m_entries.rbegin(); area && it != m_entries.rend(); ++it)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(it->frame); sub && !sub->isMinimized()) {
            if (!top || (top->isMaximized() && !sub->isMaximized()))
                top = sub;
        }
    if (QMdiSubWindow *sub = top) {
        area->setActiveSubWindow(sub);
        // When the frame is shown and activated, focus returns to this window, and with it
        // the activation; else it lands on the first child that takes focus.
        sub->widget()->setFocus();
    }
    for (const auto &step : m_after)
        step();
    m_after.clear();
    // The frame holds every window (MDI children and dialogs alike) and its own commands;
    // without one each window is looked through by itself.
    if (area) {
        disableMissingOpeners(area->window());
        return;
    }
    for (const Entry &e : m_entries)
        if (e.window)
            disableMissingOpeners(e.window);
}

void WindowRegistry::disableMissingOpeners(QObject *root) const
{
    auto check = [this](QObject *o) {
        const int id = Openers::of(o);
        if (id >= 0 && !has(WindowId(id)))
            Openers::keepDisabled(o);
    };
    check(root);
    for (QObject *o : root->findChildren<QObject *>())
        check(o);
}

QWidget *WindowRegistry::window(WindowId id) const
{
    for (const Entry &e : m_entries)
        if (e.id == id)
            return e.window;
    return nullptr;
}

QList<WindowId> WindowRegistry::ids() const
{
    QList<WindowId> out;
    for (const Entry &e : m_entries)
        out << e.id;
    return out;
}

QList<WindowId> WindowRegistry::created() const
{
    return m_created;
}

bool WindowRegistry::show(WindowId id)
{
    for (Entry &e : m_entries) {
        if (e.id != id || !e.window)
            continue;
        if (e.frame) {
            if (e.frame->isMinimized())
                e.frame->showNormal();
            else
                e.frame->show();
            e.window->show();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(e.frame); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            e.window->show();
            e.window->raise();
            e.window->activateWindow();
        }
        return true;
    }
    return false;
}

bool WindowRegistry::execFor(WindowId id, int aboneNo)
{
    if (auto *target = dynamic_cast<ForSubscriber *>(window(id)))
        target->setSubscriber(aboneNo);
    return exec(id);
}

bool WindowRegistry::exec(WindowId id)
{
    auto *dialog = qobject_cast<QDialog *>(window(id));
    if (!dialog)
        return show(id);
    dialog->exec();
    return true;
}

} // namespace zozir
