/*
 * Checks delayAfter's wait schedule, then drives one LoginDelay through failures, a success and
 * time moved by hand through the injected clock.
 */
#include "shell/LoginDelay.h"

#include <gtest/gtest.h>
#include <utility>

using namespace zozir;

TEST(LoginDelay, WaitsGrowAfterTheThirdFailureAndACorrectLoginStartsOver)
{
    // No wait for fewer than three failures; from three it doubles from 1 second and stops at 30,
    // so 8 failures give 30 rather than 32.
    const std::pair<int, int> schedule[] = {{0, 0}, {1, 0},  {2, 0},  {3, 1},  {4, 2},  {5, 4},
                                            {6, 8}, {7, 16}, {8, 30}, {9, 30}, {40, 30}};
    for (const auto &[failures, seconds] : schedule)
        EXPECT_EQ(LoginDelay::delayAfter(failures), seconds) << failures << " hatalı giriş";

    qint64 clock = 5000;
    LoginDelay delay([&] { return clock; });
    delay.failed();
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 0);
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 1000);
    clock += 999;
    EXPECT_EQ(delay.remainingSeconds(), 1); // said in whole seconds, never "0 saniye"
    clock += 1;
    EXPECT_EQ(delay.remainingMs(), 0);
    delay.failed();
    EXPECT_EQ(delay.remainingMs(), 2000);
    delay.succeeded();
    EXPECT_EQ(delay.remainingMs(), 0);
    delay.failed(); // the first of a new series
    EXPECT_EQ(delay.remainingMs(), 0);
}
