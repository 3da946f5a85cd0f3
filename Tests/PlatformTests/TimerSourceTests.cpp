/*
 * Schedules actions with EventLoopTimers and turns the event loop by hand until they have run. The
 * returned handle owns the pending action, so dropping it early cancels the action.
 */
#include "TimerSource.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds, for at most a few seconds.
template <class Done>
bool spinUntil(Done done)
{
    QDeadlineTimer deadline(5s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Asked once more, so a condition met in the last pass still counts after the deadline.
    return done();
}

TEST(EventLoopTimers, runsTheActionOnceAndNotWhenDropped)
{
    EventLoopTimers timers;
    int ran = 0;
    int dropped = 0;
    auto kept = timers.after(0ms, [&] { ++ran; });
    timers.after(0ms, [&] { ++dropped; }).reset();
    ASSERT_TRUE(spinUntil([&] { return ran > 0; }));
    // One more pass gives a repeating or dropped timer the chance to show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dropped, 0);
}

TEST(EventLoopTimers, anActionMayDropItsOwnHandle)
{
    EventLoopTimers timers;
    std::unique_ptr<TimerSource::Pending> pending;
    bool ran = false;
    pending = timers.after(0ms, [&] {
        // The handle goes while its action is still running, yet the captures must stay usable for
        // the next line.
        pending.reset();
        ran = true;
    });
    ASSERT_TRUE(spinUntil([&] { return ran; }));
    EXPECT_EQ(pending, nullptr);
}

}  // namespace
