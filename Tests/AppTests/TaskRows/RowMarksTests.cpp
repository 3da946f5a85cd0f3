/*
 * Checks the small parts of a task row: content that uncovers itself, the arrival motion, the fold
 * line, the priority buttons and the row of actions. The animated parts run on SteppedTimers, so
 * their frames come when a test calls advance(). MotionEnvironment, set on the parent widget
 * before it is shown, supplies those timers and the panel's answer on reduced motion. A click on a
 * TierButton goes through its TierStrip to a callback, and in RowActions on to the controller,
 * which performs the write.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/Arrival.h"
#include "TaskRows/ArrivalTint.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/Reveal.h"
#include "TaskRows/RowActions.h"
#include "TaskRows/TierButton.h"
#include "TaskRows/TierStrip.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A content of a fixed height at any width.
QWidget* block(int height, int width = 100)
{
    auto* made = new QWidget;
    made->setFixedSize(width, height);
    return made;
}

TEST(Reveal, UncoversAFractionOfItsContentFromTheTop)
{
    struct Case {
        qreal fraction;
        int height;
    };
    // Overshooting makes it taller than its content; a negative fraction counts as none.
    for (const Case c : {Case{0, 0}, Case{0.5, 25}, Case{1, 50}, Case{1.5, 75}, Case{-0.3, 0}}) {
        Reveal reveal(c.fraction);
        reveal.setContent(block(50));
        // The height is the fraction of 50: 0.5 gives 25 and 1.5 gives 75, while -0.3 is held at 0
        // instead of giving -15.
        EXPECT_EQ(reveal.heightForWidth(100), c.height) << c.fraction;
        reveal.resize(100, reveal.heightForWidth(100));
        // The content keeps its full height and hangs from the top.
        EXPECT_EQ(reveal.content()->geometry(), QRect(0, 0, 100, 50)) << c.fraction;
    }
    // Without content there is nothing to uncover, so even a full fraction has no size.
    Reveal empty(1);
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    // The area reaches 40 past each side, from -40 to 140 and so 180 wide, while top and height
    // stay those of the rectangle.
    EXPECT_EQ(Reveal::rows(QRectF(0, 0, 100, 20)).boundingRect(), QRectF(-40, 0, 180, 20));
}

TEST(Arrival, OpensWithTheSpringOrFlashesTheTintUnderReducedMotion)
{
    bool reduce = false;
    const auto reduced = [&reduce] { return reduce; };

    using namespace std::chrono_literals;
    // Declared before the widgets, so the timers outlive the animations that run on them.
    SteppedTimers timers;
    // Kept apart from the row's own flag, so that each source of reduced motion can be switched on
    // alone below.
    bool panelReduces = false;
    QWidget panel;
    MotionEnvironment::set(&panel, timers, [&panelReduces] { return panelReduces; });

    // The second flag decides the form in these cases: true builds a Reveal, false an ArrivalTint.
    // The first says whether there is an arrival to show at all. As a child of the panel, the
    // widget finds its MotionEnvironment there and is deleted with it.
    auto* opening = new Arrival(block(40), true, true, reduced, &panel);
    ASSERT_NE(opening->reveal(), nullptr);
    EXPECT_EQ(opening->tint(), nullptr);
    // It starts fully closed, before and right after it is shown, so the whole row does not flash
    // up ahead of the first frame.
    EXPECT_EQ(opening->reveal()->fraction(), 0);
    panel.show();
    // Its frames run on the panel's timer source: the fraction climbs as the test steps it.
    ASSERT_NE(opening->opening(), nullptr);
    EXPECT_EQ(opening->reveal()->fraction(), 0);
    timers.advance(Tween::frame * 3);
    const qreal early = opening->reveal()->fraction();
    EXPECT_GT(early, 0.2);
    EXPECT_LT(early, 1);
    // The three frames already stepped plus the whole duration take the spring past its end. The
    // animation is then gone, the fraction is exactly 1, and no timer is left waiting.
    timers.advance(Tween::springDuration);
    EXPECT_EQ(opening->opening(), nullptr);
    EXPECT_EQ(opening->reveal()->fraction(), 1);
    EXPECT_EQ(timers.waiting(), 0);

    // Reduced motion, the row's own or the panel's, asked again when it comes on screen:
    // whole at once.
    for (const bool own : {true, false}) {
        // The first pass reduces motion through the row's own callback only, the second through
        // the panel's only; either one is enough. The Reveal is still built but stands at 1
        // without an animation.
        reduce = own;
        panelReduces = !own;
        QWidget other;
        MotionEnvironment::set(&other, timers, [&panelReduces] { return panelReduces; });
        auto* late = new Arrival(block(40), true, true, reduced, &other);
        other.show();
        EXPECT_EQ(late->opening(), nullptr);
        EXPECT_EQ(late->reveal()->fraction(), 1);
        EXPECT_EQ(timers.waiting(), 0);
    }
    // The last pass of the loop left this false.
    reduce = true;

    // The reduced-motion tint fades on the panel's timer source too.
    QWidget tintPanel;
    MotionEnvironment::set(&tintPanel, timers, [] { return true; });
    auto* tinted = new Arrival(block(40), true, false, reduced, &tintPanel);
    ASSERT_NE(tinted->tint(), nullptr);
    EXPECT_EQ(tinted->reveal(), nullptr);
    tintPanel.show();
    EXPECT_EQ(tinted->tint()->shown(), 1);
    ASSERT_NE(tinted->tint()->fade(), nullptr);
    // Half of the 1200 ms fade.
    timers.advance(600ms);
    // Ease-out: more than half gone at half the time.
    EXPECT_GT(tinted->tint()->shown(), 0);
    EXPECT_LT(tinted->tint()->shown(), 0.5);
    // The second half, plus one frame so that a tick falls at or past the end and the fade can
    // finish.
    timers.advance(600ms + Tween::frame);
    EXPECT_EQ(tinted->tint()->fade(), nullptr);
    EXPECT_EQ(tinted->tint()->shown(), 0);

    // Nothing arrives here, so the tint exists but stays at 0 with no fade. The height is simply
    // that of the content.
    Arrival still(block(40), false, false, reduced);
    still.show();
    EXPECT_EQ(still.tint()->shown(), 0);
    EXPECT_EQ(still.tint()->fade(), nullptr);
    EXPECT_EQ(still.heightForWidth(100), 40);
}

TEST(MoreLine, TurnsItsChevronAndReportsWhetherItIsOpen)
{
    int toggled = 0;
    for (const bool open : {true, false}) {
        MoreLine line("3 more", open, "Show the rest", [&toggled] { ++toggled; });
        line.resize(300, line.sizeHint().height());
        line.show();
        EXPECT_EQ(line.accessibilityValue(), open ? "Shown" : "Folded");
        EXPECT_EQ(line.chevronAngle(), open ? 90 : 0);
        EXPECT_EQ(line.toolTip(), "Show the rest");
        EXPECT_GE(line.height(), 24);
        // The far end of the line takes the click too.
        QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(290, line.height() / 2));
    }
    // One click in each of the two passes; the callback runs whether the line was open or folded.
    EXPECT_EQ(toggled, 2);
}

TEST(TierStrip, ClickingTheCurrentTierClearsItAndAnyOtherSetsIt)
{
    struct Case {
        // What the strip shows, what is clicked, and what the callback must receive; an empty
        // written value means the tier is cleared.
        std::optional<Priority> current;
        Priority clicked;
        std::optional<Priority> written;
    };
    const Case cases[] = {
        {Priority::p2, Priority::p2, std::nullopt},
        {Priority::p2, Priority::p1, Priority::p1},
        {Priority::p1, Priority::p1, std::nullopt},
        {std::nullopt, Priority::p3, Priority::p3},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<Priority>> set;
        TierStrip strip(c.current, [&set](std::optional<Priority> p) { set.push_back(p); });
        strip.show();
        for (const Priority p : Priority::allCases()) {
            // An empty optional equals no priority, so with no current tier every button must be
            // off.
            EXPECT_EQ(strip.button(p)->isOn(), c.current == p);
            EXPECT_EQ(strip.button(p)->isChecked(), c.current == p);
        }
        TierButton* button = strip.button(c.clicked);
        // Just above the drawn button still counts as a click on it.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 1));
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0], c.written);
        // The click must not flip the button by itself, as it would on an ordinary checkable one:
        // p1 clicked under p2 stays unchecked, and p2 clicked under p2 stays checked.
        EXPECT_EQ(button->isChecked(), c.current == c.clicked);  // the file decides
    }
}

TEST(TierButton, NamesWhatAClickDoes)
{
    TierButton on(Priority::p2, true, {});
    TierButton off(Priority::p0, false, {});
    EXPECT_EQ(on.toolTip(), "Clear #p2");
    EXPECT_EQ(off.toolTip(), "Set #p0");
    EXPECT_EQ(on.text(), "p2");
    EXPECT_EQ(off.accessibleName(), "#p0");
    // The drawn shape is lower than the widget, which leaves the margin where a click just above
    // it still counts.
    EXPECT_LT(on.drawn().height(), on.height());
    EXPECT_NE(on.textColour(), off.textColour());
}

// Gives these tests their own suite name on the shared controller fixture.
class RowActionsTest : public ControllerTest {};

TEST_F(RowActionsTest, TheOwnTierTagBeatsAnInheritedOne)
{
    struct Case {
        QStringList own;
        QStringList inherited;
        std::optional<Priority> current;
    };
    // Own p2 wins over inherited p1, inherited p1 counts when there is no own tag, and with
    // neither the result is empty.
    const Case cases[] = {
        {{"p2"}, {"p1"}, Priority::p2},
        {{}, {"p1"}, Priority::p1},
        {{"p4"}, {}, Priority::p4},
        {{}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowActions::currentPriority(task("TODO.md", 0, "x", c.own, c.inherited).item),
                  c.current)
            << c.own.join(",").toStdString();
}

TEST_F(RowActionsTest, WritesThePriorityAndStacksWhenNarrow)
{
    startLibrary();
    TasksController& tasks = make();
    RowActions actions(task("TODO.md", 0, "x", {}, {"p1"}), tasks,
                       {Choice{"Snooze", {}, true, {}, {}}, Choice{"Focus", {}, true, {}, {}}});
    // The task has no tier tag of its own; the inherited p1 lights the button.
    EXPECT_TRUE(actions.strip()->button(Priority::p1)->isOn());
    // At exactly the hinted width both parts still fit side by side, so the choices start one row
    // spacing after the strip.
    actions.resize(actions.sizeHint().width(), actions.heightForWidth(actions.sizeHint().width()));
    actions.show();
    EXPECT_FALSE(actions.stacked());
    EXPECT_EQ(actions.choices()->x(), actions.strip()->width() + RowActions::kRowSpacing);

    // The inherited p1 is the current tier, so this click asks to clear it, which is also
    // performed as "Set Priority". The write does not finish within the click, hence the wait.
    QTest::mouseClick(actions.strip()->button(Priority::p1), Qt::LeftButton);
    settle([this] { return performed().contains("Set Priority"); });

    // Only 20 pixels beside the strip are too few for the two choices, so they move below it and
    // back to the left edge.
    const int narrow = actions.strip()->width() + 20;
    actions.resize(narrow, actions.heightForWidth(narrow));
    EXPECT_TRUE(actions.stacked());
    EXPECT_GE(actions.choices()->y(), actions.strip()->height() + RowActions::kColumnSpacing);
    EXPECT_EQ(actions.choices()->x(), 0);
}

}  // namespace
