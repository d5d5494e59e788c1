#include <QtTest>

class CallSaleWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_MAIN(CallSaleWindowTest)
#include "CallSaleWindowTest.moc"
