#include <QtTest>

class CallerCardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_MAIN(CallerCardTest)
#include "CallerCardTest.moc"
