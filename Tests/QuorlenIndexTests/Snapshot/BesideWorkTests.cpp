#include "Snapshot/BesideWork.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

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

// A task left for after the others starts only once every task started before it has ended,
// counts as pending meanwhile, and is dropped when the work is settled first; with nothing
// pending it starts at once.
TEST(BesideWork, ThenWaitsForTheTasksBeforeIt)
{
    for (const bool settling : {false, true}) {
        SCOPED_TRACE(settling ? "settled first" : "run");
        auto work = std::make_shared<BesideWork>();
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        std::atomic<bool> firstEnded{false};
        std::atomic<bool> laterSawFirstEnded{false};
        std::atomic<int> laterRuns{0};
        std::promise<void> entered;
        work->start([&, gate] {
            entered.set_value();
            gate.wait();
            firstEnded = true;
        });
        work->then([&] {
            laterSawFirstEnded = firstEnded.load();
            ++laterRuns;
        });
        ASSERT_EQ(entered.get_future().wait_for(kLimit), std::future_status::ready);
        EXPECT_EQ(work->pending(), 2);
        EXPECT_EQ(laterRuns.load(), 0);
        if (settling) {
            std::promise<void> settled;
            std::jthread settle([&] {
                work->settle();
                settled.set_value();
            });
            // The held task is dropped as settling begins; only the one under way is left.
            const auto deadline = std::chrono::steady_clock::now() + kLimit;
            while (work->pending() != 1 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            EXPECT_EQ(work->pending(), 1);
            release.set_value();
            ASSERT_EQ(settled.get_future().wait_for(kLimit), std::future_status::ready);
            EXPECT_EQ(laterRuns.load(), 0);
        } else {
            std::promise<void> ran;
            work->afterAll([&] { ran.set_value(); });
            release.set_value();
            ASSERT_EQ(ran.get_future().wait_for(kLimit), std::future_status::ready);
            work->settle();
            EXPECT_EQ(laterRuns.load(), 1);
            EXPECT_TRUE(laterSawFirstEnded.load());
        }
        EXPECT_EQ(work->pending(), 0);
    }

    auto idle = std::make_shared<BesideWork>();
    std::promise<void> ran;
    idle->then([&] { ran.set_value(); });
    ASSERT_EQ(ran.get_future().wait_for(kLimit), std::future_status::ready);
    idle->settle();
    EXPECT_EQ(idle->pending(), 0);
}
