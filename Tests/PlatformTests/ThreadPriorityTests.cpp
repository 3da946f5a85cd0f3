#include "ThreadPriority.h"

#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

using namespace quorlen;

// The calling thread alone is lowered, once: a second call leaves it where it is, and the
// thread that started it keeps its own priority. A thread already lower stays as it is.
TEST(ThreadPriority, LowersOnlyTheCallingThread)
{
    const int before = getpriority(PRIO_PROCESS, 0);
    int lowered = 0;
    int again = 0;
    std::thread helper([&] {
        ThreadPriority::lowerForHelperWork();
        lowered = getpriority(PRIO_PROCESS, 0);
        ThreadPriority::lowerForHelperWork();
        again = getpriority(PRIO_PROCESS, 0);
    });
    helper.join();
    EXPECT_EQ(lowered, std::max(before, ThreadPriority::helperNiceness));
    EXPECT_EQ(again, lowered);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
}
