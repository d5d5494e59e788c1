#include <QtTest>

class ReportWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
