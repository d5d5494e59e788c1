#pragma once

#include "WindowId.h"

#include <QList>
#include <QObject>
#include <functional>
#include <vector>

class QMdiArea;
class QWidget;

namespace zozir {

class ForSubscriber;

// Every window of the program, created once in a fixed order after the login and kept until
// the end. Windows read each other's state when they are created, so the order is the order
// of add(). Commands open windows by their WindowId; a window that does not exist opens
// nothing, and the controls that would open it are disabled once every window exists.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    enum class Placement { Hidden, MdiNormal, MdiMaximised, MdiMinimised };
    using Factory = std::function<QWidget *()>;

    explicit WindowRegistry(QObject *parent = nullptr) : QObject(parent) {}

    void add(WindowId id, Placement placement, Factory factory);
    // Runs once every window exists (where windows are connected to each other).
    void afterCreation(std::function<void()> step) { m_after.push_back(std::move(step)); }
    // Creates every window in order (MDI children go into the frame's area), runs the steps
    // after creation, then disables every control that opens a window that does not exist.
    void createAll(QMdiArea *area);
    // Disables the controls under root that open windows that do not exist.
    void disableMissingOpeners(QObject *root) const;

    bool has(WindowId id) const { return window(id) != nullptr; }
    QWidget *window(WindowId id) const;
    QList<WindowId> ids() const;     // in creation order
    QList<WindowId> created() const; // in the order they were created
    // Brings a window up (restoring an MDI child); false when it does not exist.
    bool show(WindowId id);
    // Opens a dialog modally; false when it does not exist.
    bool exec(WindowId id);
    // The same for one subscriber, when the window acts on one (ForSubscriber).
    bool execFor(WindowId id, int aboneNo);

private:
    struct Entry
    {
        WindowId id;
        Placement placement;
        Factory factory;
        QWidget *window = nullptr;
        QWidget *frame = nullptr; // the MDI sub-window holding it
    };
    std::vector<Entry> m_entries;
    QList<WindowId> m_created;
    std::vector<std::function<void()>> m_after;
};

} // namespace zozir
