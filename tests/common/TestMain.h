#pragma once

#include "PrivateHome.h"

#include <QtTest>

// QTEST_MAIN with the test process in its own home (PrivateHome), made before the application.
#define ZOZIR_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        ::zozir::test::PrivateHome privateHome;                                                    \
        QTEST_MAIN_SETUP()                                                                         \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
