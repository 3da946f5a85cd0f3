/*
 * Checks the spring curve as a plain function of seconds, the tweens that step along a curve, and
 * which timers a widget animates with. The tweens run on `SteppedTimers`, so a frame comes only
 * when a test advances the clock, and steps can be counted exactly.
 */
#include "SteppedTimers.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace quorlen;
using namespace std::chrono_literals;

namespace {

TEST(Tween, theListSpringSettlesWithinItsDurationAndBarelyOvershoots)
{
    EXPECT_EQ(Tween::springAt(0), 0);
    EXPECT_EQ(Tween::springAt(-1), 0);
    double highest = 0;
    // Samples every millisecond to catch the peak, which must pass 1 by less than a hundredth.
    for (int ms = 1; ms <= 400; ++ms) highest = std::max(highest, Tween::springAt(ms / 1000.0));
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.01);
    // Halfway within a tenth of a second, done by its duration.
    EXPECT_GT(Tween::springAt(0.05), 0.3);
    EXPECT_GT(Tween::springAt(0.1), 0.8);
    EXPECT_NEAR(Tween::springAt(Tween::springDuration.count() / 1000.0), 1.0, 0.001);
}

TEST(Tween, stepsFrameByFrameOnItsTimerSourceAndEndsAtOne)
{
    support::SteppedTimers timers;
    std::vector<double> values;
    int done = 0;
    Tween tween(
        timers, 100ms, [](double seconds) { return seconds * 10; },
        [&](double value) { values.push_back(value); }, [&] { ++done; });
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 0);
    EXPECT_TRUE(tween.running());
    timers.advance(16ms);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[1], 0.16);
    // Frames 16 ms apart reach 96 ms at the sixth, where the curve gives 0.96; the step after that
    // is past the duration and gives exactly 1.
    timers.advance(200ms);
    EXPECT_EQ(values.back(), 1.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.running());
    EXPECT_EQ(values.size(), 8u);  // 0, six frames, and the end
}

TEST(Tween, droppedItStopsWhereItStandsAndFinishedItEndsAtOnce)
{
    support::SteppedTimers timers;
    int steps = 0;
    int done = 0;
    auto tween = std::make_unique<Tween>(
        timers, 100ms, Tween::spring(), [&](double) { ++steps; }, [&] { ++done; });
    // Two frames, which with the step made on construction give the three counted below.
    timers.advance(32ms);
    tween.reset();
    timers.advance(500ms);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 0);

    double last = 0;
    Tween fade(
        timers, 200ms, Tween::easeOut(200ms), [&](double value) { last = value; }, [&] { ++done; });
    // Ends the tween without the clock moving and leaves no timer waiting.
    fade.finish();
    EXPECT_EQ(last, 1.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(timers.waiting(), 0);
}

TEST(MotionEnvironment, aViewAnimatesWithTheNearestPanelAboveItOrTheEventLoop)
{
    support::SteppedTimers timers;
    bool reduce = false;
    QWidget panel;
    auto* inner = new QWidget(&panel);
    auto* view = new QWidget(inner);
    QWidget alone;
    MotionEnvironment::set(&panel, timers, [&] { return reduce; });
    EXPECT_EQ(&MotionEnvironment::of(view).timers, &timers);
    EXPECT_FALSE(MotionEnvironment::of(view).reduced);
    // The callback is asked again on each lookup, so the change shows without another `set`.
    reduce = true;
    EXPECT_TRUE(MotionEnvironment::of(view).reduced);
    EXPECT_NE(&MotionEnvironment::of(&alone).timers, &timers);
    EXPECT_FALSE(MotionEnvironment::of(&alone).reduced);
}

}  // namespace
