#include <QtTest>

class Stub : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nothing() {}
};

QTEST_MAIN(Stub)
#include "InvoiceSearchDialogTest.moc"
