#include "shell/WindowRegistry.h"
#include "TestMain.h"

#include <QWidget>
#include <QtTest>

using namespace zozir;

class WindowRegistryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registryKeepsTheCreationOrder()
    {
        WindowRegistry windows;
        QList<WindowId> made;
        for (WindowId id : {WindowId::SubscriberRecord, WindowId::Settings, WindowId::Cash})
            windows.add(id, WindowRegistry::Placement::Hidden, [&made, id] {
                made << id;
                return new QWidget;
            });
        windows.createAll(nullptr);
        QCOMPARE(made,
                 (QList<WindowId>{WindowId::SubscriberRecord, WindowId::Settings, WindowId::Cash}));
        QCOMPARE(windows.created(), made);
        QVERIFY(!windows.show(WindowId::Stock));
        for (WindowId id : made)
            delete windows.window(id);
    }
};

ZOZIR_TEST_MAIN(WindowRegistryTest)
#include "WindowRegistryTest.moc"
