#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMdiArea;
class QWidget;

namespace zozir {

// Every window of the program, created once in a fixed order after the login and kept until
// the end. Windows read each other's state when they are created, so the order is the order
// of add(); commands open windows by name and do nothing for a window that does not exist.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    enum class Placement { Hidden, MdiNormal, MdiMaximised, MdiMinimised };
    using Factory = std::function<QWidget *()>;

    explicit WindowRegistry(QObject *parent = nullptr) : QObject(parent) {}

    void add(const QString &name, Placement placement, Factory factory);
    // Creates every window in order; MDI children go into the frame's area.
    void createAll(QMdiArea *area);

    QWidget *window(const QString &name) const;
    QStringList names() const;        // in creation order
    QStringList createdNames() const; // in the order they were created
    // Brings a window up (restoring an MDI child); false when it does not exist.
    bool show(const QString &name);
    // Opens a dialog modally; false when it does not exist.
    bool exec(const QString &name);
    // The same for one subscriber, when the window acts on one (ForSubscriber).
    bool execFor(const QString &name, int aboneNo);

private:
    struct Entry
    {
        QString name;
        Placement placement;
        Factory factory;
        QWidget *window = nullptr;
        QWidget *frame = nullptr; // the MDI sub-window holding it
    };
    std::vector<Entry> m_entries;
    QStringList m_created;
};

} // namespace zozir
