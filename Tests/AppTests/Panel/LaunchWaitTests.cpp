/*
 * Checks the texts shown while folders are read at launch, and the pulsing dot of the catching-up
 * line, with time moved by hand. LaunchWait gets a clock and a timer source that the fixture
 * advances together, so its delays pass without real waiting. The pulse test steps its timers
 * directly and counts how many are waiting, to show that a hidden or still line leaves none
 * behind.
 */
#include "Panel/CatchingUpLine.h"
#include "Panel/LaunchWait.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/SteppedTimers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A fixed moment in UTC, so neither the machine's time zone nor a change to summer time can affect
// the elapsed times.
const QDateTime launch(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());

// A clock that moves with the stepped timers.
class SteppedClock final : public Clock {
public:
    QDateTime now() const override { return launch.addMSecs(elapsed.count()); }
    std::chrono::milliseconds elapsed{0};
};

class LaunchWaitTest : public ::testing::Test {
protected:
    // Takes the time since launch, not a duration: 400ms and then 600ms moves on by 200. A time
    // already reached does nothing.
    void advanceTo(std::chrono::milliseconds at)
    {
        // The clock moves to each due tick before it runs.
        while (clock.elapsed < at) {
            // Steps are at most 50 ms and the last is cut to fit: from 0 to 120 they are 50, 50
            // and 20. One large step would let ticks run with the clock already at the end.
            const auto step = std::min(at - clock.elapsed, 50ms);
            clock.elapsed += step;
            timers.advance(step);
        }
    }

    support::SteppedTimers timers;
    SteppedClock clock;
    ScanProgress progress;
};

TEST_F(LaunchWaitTest, saysNothingAtFirstThenHowManyFoldersThenWhichOneOpens)
{
    // Set before the wait begins, yet no folder is named at 600 ms, so it is the time passed and
    // not missing progress that holds the name back.
    progress.setOpening(ScanProgress::Opening{u"notes"_s, 2, 5});
    LaunchWait wait({launch, [] { return 2; }, [this] { return &progress; }}, clock, timers, true);
    advanceTo(400ms);
    EXPECT_EQ(wait.readingText(), QString());
    EXPECT_FALSE(wait.barShown());
    advanceTo(600ms);
    EXPECT_EQ(wait.readingText(), u"Reading 2 folders…"_s);
    EXPECT_TRUE(wait.barShown());
    EXPECT_EQ(wait.openingText(), QString());
    advanceTo(3000ms);
    EXPECT_EQ(wait.openingText(), u"notes · 2 of 5"_s);

    progress.setOpening(ScanProgress::Opening{u"blog"_s, 3, 5});
    advanceTo(3250ms);
    EXPECT_EQ(wait.openingText(), u"blog · 3 of 5"_s);
    progress.setOpening(std::nullopt);
    // With nothing opening, the text must go away instead of keeping the last folder's name.
    advanceTo(3500ms);
    EXPECT_EQ(wait.openingText(), QString());
}

TEST_F(LaunchWaitTest, withoutAnIndexServiceNoFolderIsNamed)
{
    // The progress source may return null. The count of folders still shows, and even after 4
    // seconds no name does.
    LaunchWait wait({launch, [] { return 1; }, [] { return nullptr; }}, clock, timers, true);
    advanceTo(4000ms);
    EXPECT_EQ(wait.readingText(), u"Reading 1 folder…"_s);
    EXPECT_EQ(wait.openingText(), QString());
}

TEST(LaunchWaitTexts, countsTakeTheSingularOnlyForOne)
{
    EXPECT_EQ(LaunchWait::reading(0), u"Reading 0 folders…"_s);
    EXPECT_EQ(LaunchWait::reading(1), u"Reading 1 folder…"_s);
    EXPECT_EQ(LaunchWait::reading(12), u"Reading 12 folders…"_s);
    EXPECT_EQ(CatchingUpLine::text(0), u"Catching up · 0 folders"_s);
    EXPECT_EQ(CatchingUpLine::text(1), u"Catching up · 1 folder"_s);
    EXPECT_EQ(CatchingUpLine::text(3), u"Catching up · 3 folders"_s);
}

}  // namespace

// The catching-up line pulses on the panel's timers only while it is on screen: hidden by the
// panel going away or by itself, it leaves no timer behind, and it pulses again once shown.
TEST(CatchingUpLinePulse, runsOnlyWhileTheLineShows)
{
    // Declared before the widgets, so it is destroyed after them and they never outlive the timers
    // they use.
    support::SteppedTimers timers;
    QWidget panel;
    // Set before the line is built as a child of the panel, so that its pulse runs on the stepped
    // timers.
    MotionEnvironment::set(&panel, timers, [] { return false; });
    auto* line = new CatchingUpLine(2, false, &panel);
    EXPECT_EQ(timers.waiting(), 0);  // built, not yet shown

    panel.show();
    ASSERT_TRUE(line->pulsing());
    // Half way through a pulse the dot has dropped from its resting value of 1 to below 0.4.
    timers.advance(std::chrono::milliseconds(CatchingUpLine::pulseMs / 2));
    EXPECT_LT(line->dot(), 0.4);
    // One pulse follows another.
    timers.advance(std::chrono::milliseconds(CatchingUpLine::pulseMs * 3));
    EXPECT_TRUE(line->pulsing());

    struct Step {
        const char* what;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const Step steps[] = {
        {"the panel put away", [&] { panel.hide(); }, [&] { panel.show(); }},
        {"the line hidden", [&] { line->hide(); }, [&] { line->show(); }},
    };
    // Both ways of hiding run on the same line, one after the other, so the second also shows that
    // the first left it in working order.
    for (const Step& step : steps) {
        step.hide();
        EXPECT_FALSE(line->pulsing()) << step.what;
        EXPECT_EQ(timers.waiting(), 0) << step.what;
        // Back at 1, so a line hidden in the middle of a pulse does not keep a faded dot.
        EXPECT_EQ(line->dot(), 1) << step.what;
        step.show();
        EXPECT_TRUE(line->pulsing()) << step.what;
        // Exactly one timer, so hiding and showing again does not pile up pulses.
        EXPECT_EQ(timers.waiting(), 1) << step.what;
    }

    // Reduced motion: a still dot, no timer.
    QWidget still;
    // The same environment as the panel's, so the `true` given to the line is what keeps its dot
    // still.
    MotionEnvironment::set(&still, timers, [] { return false; });
    auto* calm = new CatchingUpLine(1, true, &still);
    // Both lines share these timers. Hiding the panel takes away the first line's timer, so the
    // zero below speaks for the still line.
    panel.hide();
    still.show();
    EXPECT_FALSE(calm->pulsing());
    EXPECT_EQ(timers.waiting(), 0);
}
