#pragma once

#include "PrivateHome.h"
#include "shell/TurkishQt.h"

#include <QtTest>

// QTEST_MAIN with the test process in its own home (PrivateHome), made before the application,
// and Qt speaking Turkish as in the program (installTurkishQt), so windows behave as they do there.
#define ZOZIR_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        ::zozir::test::PrivateHome privateHome;                                                    \
        QTEST_MAIN_SETUP()                                                                         \
        ::zozir::installTurkishQt();                                                               \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
