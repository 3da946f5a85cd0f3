#include "Snapshot/BesideWork.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

constexpr auto kLimit = std::chrono::seconds(30);

}  // namespace

// The step after all runs once, after the last task under way ends (not after the first),
// on the thread that ended it.
TEST(BesideWork, AfterAllRunsOnceWhenTheLastTaskEnds)
{
    auto work = std::make_shared<BesideWork>();
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::shared_future<void> second = releaseSecond.get_future().share();
    work->start([first] { first.wait(); });
    work->start([second] { second.wait(); });
    std::atomic<int> runs{0};
    std::promise<void> ran;
    work->afterAll([&] {
        ++runs;
        ran.set_value();
    });
    std::future<void> done = ran.get_future();

    releaseFirst.set_value();
    // One task is still under way: the step waits for it.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    releaseSecond.set_value();
    ASSERT_EQ(done.wait_for(kLimit), std::future_status::ready);
    work->settle();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(work->pending(), 0);
}

// With nothing pending there is nothing to follow: the step is dropped, and a task started
// later does not run it.
TEST(BesideWork, AfterAllWithNothingPendingNeverRuns)
{
    std::atomic<int> runs{0};
    auto work = std::make_shared<BesideWork>();
    work->afterAll([&] { ++runs; });
    std::promise<void> ended;
    work->start([&ended] { ended.set_value(); });
    ASSERT_EQ(ended.get_future().wait_for(kLimit), std::future_status::ready);
    work->settle();
    EXPECT_EQ(runs.load(), 0);
}
