/*
 * Drives DockPlacement and PanelPresenter against a fake surface and hand-advanced timers, so
 * docking, floating, dragging, sliding and focus can be checked without a real window or real
 * waiting. A test acts through the placement, the presenter or a simulated user frame, then reads
 * the resulting frame and the stored "panel." settings. Frame changes on the surface are reported
 * back to the placement, which has to tell its own moves from the user's. Placement, presenter and
 * tests share one surface, state, settings object and set of timers, so the order of setting a
 * field, calling and advancing time matters.
 */
#include "Panel/PanelStateFixture.h"
#include "Panel/RectText.h"
#include "Shell/DockPlacement.h"
#include "Shell/FakeSurface.h"
#include "Shell/PanelPresenter.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace quorlen;
using namespace std::chrono_literals;
using Edge = DockPlacement::Edge;

namespace {

// Builds the placement and presenter on first use, so a test can prepare the surface beforehand.
// Both are constructed over m_surface, which is declared before them and is therefore destroyed
// after them.
class DockPlacementTest : public support::PanelStateTest {
protected:
    DockPlacement& placement()
    {
        // make() has to come first, because the next statements dereference m_state and
        // m_settings. The guard keeps one placement for the whole test, so state set through one
        // call is seen by the next.
        if (!m_placement) {
            make();
            m_placement =
                std::make_unique<DockPlacement>(m_surface, *m_state, *m_settings, m_timers);
            // Closes the loop: each change the surface reports reaches frameChanged(), which is
            // how simulated drags and resizes are noticed.
            m_surface.changed = [this] { m_placement->frameChanged(); };
            m_presenter = std::make_unique<PanelPresenter>(m_surface, *m_placement, *m_state,
                                                           *m_settings, m_timers);
        }
        return *m_placement;
    }
    PanelPresenter& presenter()
    {
        // Called for its side effect: it builds the presenter along with the placement.
        placement();
        return *m_presenter;
    }

    // The user drags the panel to `frame` and lets go.
    void dragTo(const QRectF& frame)
    {
        // Starts from a frame of the same size as the target, so the change that follows is a pure
        // move and not a resize. The first 50ms pass before the button is released; the second let
        // the watch notice the release and settle the panel.
        placement().move({500, 100, frame.width(), frame.height()});
        m_surface.userFrame(frame);
        m_timers.advance(50ms);
        m_surface.button = false;
        m_timers.advance(50ms);
    }

    // Two rectangles: the whole screen and the part the panel may use. They are equal here; the
    // display change test makes them differ and expects docking to follow the second.
    const ScreenArea screen{{0, 0, 1400, 900}, {0, 0, 1400, 900}};
    support::FakeSurface m_surface;
    std::unique_ptr<DockPlacement> m_placement;
    std::unique_ptr<PanelPresenter> m_presenter;
};

TEST_F(DockPlacementTest, FloatedIsTwoThirdsOfTheInsetHeightFortyFourInFromTheEdge)
{
    const QRectF frame = placement().floated(screen);
    // The usable height is 900 less 8 at top and bottom, 884, and two thirds of that is 589. The
    // result is x = 968 and y = 155.5, centred vertically.
    EXPECT_EQ(frame, QRectF(1400 - 8 - 44 - 380, 8 + (884 - 589) / 2.0, 380, 589));
}

TEST_F(DockPlacementTest, EdgeIsLeftOnlyForExactlyLeft)
{
    placement();
    EXPECT_EQ(placement().edge(), Edge::right);
    for (const auto& [text, edge] : {std::pair{"left", Edge::left},
                                     {"Left", Edge::right},
                                     {"right", Edge::right},
                                     {"up", Edge::right}}) {
        // Written behind the placement's back: edge() has to reflect the stored text at each call,
        // and anything but the exact lower-case "left" falls back to right.
        m_settings->setValue("panel.edge", text);
        EXPECT_EQ(placement().edge(), edge) << text;
    }
    placement().setEdge(Edge::left);
    EXPECT_EQ(stored("panel.edge").toString(), "left");
    EXPECT_TRUE(m_state->dockedLeft());
}

struct DropCase {
    double left;  // the dropped frame's distance from the visible frame's left edge
    bool docking;
    bool docksLeft;
};

class DropTest : public DockPlacementTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DocksOnlyWithinTwentyPointsOfAnEdgeWithDockingOn)
{
    // The right side of the frame stays more than 20 points from the screen's right edge in each
    // case (at most 420.5 of 1400), so only the left edge can attract it.
    const auto [left, docking, docksLeft] = GetParam();
    placement().dockToEdges = docking;
    placement().setFloating(true);
    dragTo({left, 100, 400, 500});
    EXPECT_FALSE(placement().dragging());
    EXPECT_EQ(placement().floating(), !docksLeft);
    if (docksLeft) {
        EXPECT_EQ(stored("panel.edge").toString(), "left");
        // Docking keeps the dropped width of 400 but takes the full height of the screen.
        EXPECT_EQ(m_surface.frame(), QRectF(0, 0, 400, 900));
    } else {
        EXPECT_EQ(m_surface.frame(), QRectF(left, 100, 400, 500));
        EXPECT_EQ(RectText::read(stored("panel.floatingFrame").toString()),
                  QRectF(left, 100, 400, 500));
    }
}

// The limit is inclusive: 20 docks, 20.5 does not. With docking off even a frame touching the edge
// at 0 stays floating where it was dropped.
INSTANTIATE_TEST_SUITE_P(Threshold, DropTest,
                         ::testing::Values(DropCase{20, true, true}, DropCase{20.5, true, false},
                                           DropCase{10, true, true}, DropCase{10, false, false},
                                           DropCase{0, false, false}));

TEST_F(DockPlacementTest, DropNearTheRightEdgeDocksRight)
{
    // Starts from the left edge because right is the default; otherwise the stored "right" would
    // prove nothing.
    placement().setEdge(Edge::left);
    placement().setFloating(true);
    // x = 980 puts the right side at 1380, exactly 20 points short of the edge, the mirror of the
    // inclusive left limit.
    dragTo({1400 - 20 - 400, 100, 400, 500});
    EXPECT_FALSE(placement().floating());
    EXPECT_EQ(stored("panel.edge").toString(), "right");
    EXPECT_EQ(m_surface.frame(), QRectF(1000, 0, 400, 900));
}

TEST_F(DockPlacementTest, TheDragWatchWaitsForTheButton)
{
    placement().setFloating(true);
    placement().move({500, 100, 400, 500});
    m_surface.userFrame({5, 100, 400, 500});
    // Held 5 points from the edge for ten times the usual wait, the panel must still not dock:
    // release decides, not time.
    m_timers.advance(500ms);
    EXPECT_TRUE(placement().dragging());
    EXPECT_TRUE(placement().floating());
    m_surface.button = false;
    m_timers.advance(50ms);
    EXPECT_FALSE(placement().dragging());
    EXPECT_FALSE(placement().floating());
}

TEST_F(DockPlacementTest, OwnMovesAreNotDrags)
{
    placement();
    // With the button down and a target within docking range, only knowing that the move is its
    // own keeps the placement from starting a drag.
    m_surface.button = true;
    placement().move({5, 100, 400, 500});
    EXPECT_FALSE(placement().dragging());
    EXPECT_FALSE(placement().liveResizing());
}

TEST_F(DockPlacementTest, WidthOnlyResizeKeepsItDockedAndStoresTheWidth)
{
    placement().setFloating(false);
    placement().move({1000, 0, 400, 900});
    struct Case {
        double width;
        double kept;
    };
    // The right side stays at 1400 while the width changes. 520 is kept as it is; 300 is raised to
    // the minimum of 380, so the panel settles at x = 1020 rather than 1100.
    for (const auto [width, kept] : {Case{520, 520}, Case{300, 380}}) {
        m_surface.userFrame({1400 - width, 0, width, 900});
        EXPECT_TRUE(placement().liveResizing());
        m_surface.button = false;
        m_timers.advance(50ms);
        EXPECT_FALSE(placement().floating()) << width;
        EXPECT_EQ(m_surface.frame(), QRectF(1400 - kept, 0, kept, 900)) << width;
        EXPECT_EQ(stored("panel.width").toDouble(), kept) << width;
    }
}

TEST_F(DockPlacementTest, DraggingTheTopDownFloats)
{
    placement().setFloating(false);
    placement().move({1000, 0, 400, 900});
    // The bottom stays at 120 + 780 = 900 and the width does not change, so the lost height alone
    // is what undocks the panel.
    m_surface.userFrame({1000, 120, 400, 780});
    m_surface.button = false;
    m_timers.advance(50ms);
    EXPECT_TRUE(placement().floating());
    EXPECT_TRUE(stored("panel.wasFloating").toBool());
    EXPECT_EQ(RectText::read(stored("panel.floatingFrame").toString()),
              QRectF(1000, 120, 400, 780));
    EXPECT_EQ(stored("panel.width").toDouble(), 400);
}

TEST_F(DockPlacementTest, RestorePlaceIgnoresAnEmptyFrame)
{
    placement();
    m_settings->setValue("panel.wasFloating", true);
    // Zero width, zero height and unreadable text are each refused, although wasFloating is true.
    for (const char* text : {"{{10, 20}, {0, 500}}", "{{10, 20}, {400, 0}}", "nonsense"}) {
        m_settings->setValue("panel.floatingFrame", text);
        placement().restorePlace();
        EXPECT_FALSE(placement().reopensFloating()) << text;
        EXPECT_FALSE(placement().lastPlace()) << text;
    }
    // The converse: a usable frame is not enough when the panel was not floating.
    m_settings->setValue("panel.wasFloating", false);
    m_settings->setValue("panel.floatingFrame", "{{10, 20}, {400, 500}}");
    placement().restorePlace();
    EXPECT_FALSE(placement().reopensFloating());
}

TEST_F(DockPlacementTest, ReopensFloatingForOneShowOnly)
{
    placement();
    m_settings->setValue("panel.wasFloating", true);
    m_settings->setValue("panel.floatingFrame", "{{100, 50}, {420, 500}}");
    placement().restorePlace();
    ASSERT_TRUE(placement().reopensFloating());

    presenter().show();
    EXPECT_TRUE(placement().floating());
    EXPECT_EQ(m_surface.frame(), QRectF(100, 50, 420, 500));
    EXPECT_FALSE(placement().reopensFloating());

    presenter().hide();
    presenter().show();
    // The restored place was used up by the first show, so this one docks. It keeps the floating
    // width: 1400 - 420 = 980.
    EXPECT_FALSE(placement().floating());
    EXPECT_EQ(m_surface.frame(), QRectF(980, 0, 420, 900));
}

// With docking off the restored place is still for the first show only: later shows follow the
// pointer to another screen, and once docking is on again the next show docks.
TEST_F(DockPlacementTest, WithDockingOffTheRestoredPlaceIsForTheFirstShowOnly)
{
    const ScreenArea right{{1400, 0, 1400, 900}, {1400, 0, 1400, 900}};
    m_surface.areas = {screen, right};
    placement().dockToEdges = false;
    // Setting dockToEdges only changes a field; dockingChanged() is called after it so the panel's
    // state follows.
    placement().dockingChanged();
    m_settings->setValue("panel.wasFloating", true);
    m_settings->setValue("panel.floatingFrame", "{{100, 50}, {420, 500}}");
    placement().restorePlace();

    presenter().show();
    EXPECT_EQ(m_surface.frame(), QRectF(100, 50, 420, 500));
    EXPECT_FALSE(placement().reopensFloating());
    presenter().hide();

    // The pointer is an index into m_surface.areas, so 1 selects the right-hand screen.
    m_surface.pointer = 1;
    presenter().show();
    EXPECT_TRUE(placement().floating());
    EXPECT_EQ(m_surface.frame(), placement().floated(right));
    presenter().hide();

    placement().dockToEdges = true;
    placement().dockingChanged();
    presenter().show();
    EXPECT_FALSE(placement().floating());
    EXPECT_EQ(m_surface.frame(), QRectF(2800 - 420, 0, 420, 900));
}

TEST_F(DockPlacementTest, ShowDocksAtTheRightEdgeAtFullHeightAndHideGivesTheFocusBack)
{
    presenter().show();
    EXPECT_TRUE(m_surface.visible);
    EXPECT_EQ(m_surface.frame(), QRectF(1020, 0, 380, 900));
    EXPECT_TRUE(stored("panel.wasShown").toBool());
    EXPECT_TRUE(m_surface.above);
    EXPECT_EQ(m_surface.remembered, 1);
    presenter().hide();
    EXPECT_FALSE(m_surface.visible);
    EXPECT_FALSE(stored("panel.wasShown").toBool());
    EXPECT_EQ(m_surface.givenBack, 1);
}

// The settings file is saved on a thread of its own, and every read or write of it waits for a
// save under way: a show places the panel before it stores anything, and storing a place that
// did not change saves nothing.
TEST_F(DockPlacementTest, AShowPlacesThePanelBeforeItStoresAndAnUnchangedPlaceIsNotSaved)
{
    presenter().show();
    // Leaves wasShown stored as false, so the value read during the next show tells whether
    // placing or storing came first.
    presenter().hide();
    std::optional<bool> shownWhenPlaced;
    // Replaces the fixture's callback, so it has to forward to frameChanged() itself. Only the
    // first frame change is sampled; later ones may come after the store.
    m_surface.changed = [this, &shownWhenPlaced] {
        m_placement->frameChanged();
        if (!shownWhenPlaced) shownWhenPlaced = stored("panel.wasShown").toBool();
    };
    presenter().show();
    ASSERT_TRUE(shownWhenPlaced);
    EXPECT_FALSE(*shownWhenPlaced);
    EXPECT_TRUE(stored("panel.wasShown").toBool());

    // Over a file of its own, saved only when asked here: saved, then gone from the disk, a
    // save would write it again.
    QSettings own(m_dir.filePath("own.ini"), QSettings::IniFormat);
    DockPlacement alone(m_surface, *m_state, own, m_timers);
    alone.setFloating(false);
    own.sync();
    ASSERT_TRUE(QFile::remove(own.fileName()));
    alone.setFloating(false);
    own.sync();
    EXPECT_FALSE(QFile::exists(own.fileName()));
    // The counterpart: a changed value does bring the file back, so its absence above came from
    // the skipped store and not from a sync that cannot write.
    alone.setFloating(true);
    own.sync();
    EXPECT_TRUE(QFile::exists(own.fileName()));
    EXPECT_TRUE(own.value("panel.wasFloating").toBool());
}

TEST_F(DockPlacementTest, FloatOrDockSwitchesBetweenTheTwo)
{
    presenter().show();
    placement().floatOrDock(false);
    EXPECT_TRUE(placement().floating());
    EXPECT_EQ(m_surface.frame().size(), QSizeF(380, 589));
    EXPECT_FALSE(m_surface.above);

    placement().floatOrDock(true);
    EXPECT_EQ(m_surface.frame().height(), 884);
    EXPECT_TRUE(placement().floating());

    // Spans 100 to 480, close to the left side, so docking picks left although the edge was right
    // until now.
    placement().move({100, 8, 380, 884});
    placement().floatOrDock(false);
    EXPECT_FALSE(placement().floating());
    EXPECT_EQ(placement().edge(), Edge::left);
    EXPECT_EQ(m_surface.frame(), QRectF(0, 0, 380, 900));
}

TEST_F(DockPlacementTest, TogglingACoveredPanelRaisesItThenHides)
{
    presenter().show();
    const PanelToggle::Window panel{7, m_surface.frame(), 0, 1};
    // Window 3 overlaps the panel's left part, from x = 1020 to 1100, and is listed ahead of it,
    // which makes the panel count as covered.
    m_surface.stack = std::vector{PanelToggle::Window{3, {1000, 10, 100, 100}, 0, 1}, panel};
    const int fronted = m_surface.fronted;
    presenter().toggleHere(false);
    EXPECT_TRUE(m_surface.visible);
    EXPECT_EQ(m_surface.fronted, fronted + 1);
    EXPECT_TRUE(presenter().broughtForward());
    presenter().toggleHere(false);
    EXPECT_FALSE(m_surface.visible);
}

TEST_F(DockPlacementTest, ADisplayChangeReDocksOnlyAVisibleDockedPanel)
{
    presenter().show();
    m_surface.areas = {{{0, 0, 1200, 800}, {0, 30, 1200, 770}}};
    placement().displaysChanged();
    // Docked inside the usable part: x = 1200 - 380 = 820, below the 30 points kept free at the
    // top.
    EXPECT_EQ(m_surface.frame(), QRectF(820, 30, 380, 770));

    placement().floatOrDock(false);
    const QRectF floating = m_surface.frame();
    m_surface.areas = {{{0, 0, 1400, 900}, {0, 0, 1400, 900}}};
    placement().displaysChanged();
    EXPECT_EQ(m_surface.frame(), floating);
}

TEST_F(DockPlacementTest, ShowAndHideSlideThroughTheDockingEdge)
{
    // Turns animation on; tests that leave it alone see the final frame without advancing the
    // timers.
    m_surface.moves = true;
    presenter().show();
    EXPECT_TRUE(m_surface.visible);
    EXPECT_EQ(m_surface.frame(), QRectF(1400, 0, 380, 900));
    m_timers.advance(100ms);
    EXPECT_GT(m_surface.frame().x(), 1020);
    EXPECT_LT(m_surface.frame().x(), 1400);
    m_timers.advance(100ms);
    EXPECT_EQ(m_surface.frame(), QRectF(1020, 0, 380, 900));
    EXPECT_FALSE(presenter().animating());
    EXPECT_FALSE(placement().floating());  // its own moves are not the user's

    presenter().hide();
    m_timers.advance(100ms);
    EXPECT_TRUE(m_surface.visible);
    // Focus goes back only once the slide is over and the panel is gone, not when hide() is
    // called.
    EXPECT_EQ(m_surface.givenBack, 0);
    m_timers.advance(100ms);
    EXPECT_FALSE(m_surface.visible);
    EXPECT_EQ(m_surface.frame(), QRectF(1400, 0, 380, 900));
    EXPECT_EQ(m_surface.givenBack, 1);
}

TEST_F(DockPlacementTest, ReducedMotionFadesAtTheTarget)
{
    m_surface.moves = true;
    placement().reduceMotion = true;
    presenter().show();
    EXPECT_EQ(m_surface.frame(), QRectF(1020, 0, 380, 900));
    EXPECT_EQ(m_surface.alpha, 0);
    m_timers.advance(200ms);
    EXPECT_EQ(m_surface.alpha, 1);
    presenter().hide();
    m_timers.advance(100ms);
    EXPECT_LT(m_surface.alpha, 1);
    EXPECT_EQ(m_surface.frame(), QRectF(1020, 0, 380, 900));
    m_timers.advance(100ms);
    EXPECT_FALSE(m_surface.visible);
    // Opacity is restored after the fade out, so the hidden panel is not left transparent.
    EXPECT_EQ(m_surface.alpha, 1);
}

TEST_F(DockPlacementTest, AShowDuringTheHideKeepsThePanel)
{
    m_surface.moves = true;
    presenter().show();
    m_timers.advance(200ms);
    presenter().hide();
    m_timers.advance(100ms);
    presenter().show();
    // Longer than a whole slide, so a leftover finish of the interrupted hide would have taken the
    // panel away by now.
    m_timers.advance(400ms);
    EXPECT_TRUE(m_surface.visible);
    EXPECT_EQ(m_surface.frame(), QRectF(1020, 0, 380, 900));
}

TEST_F(DockPlacementTest, TurningDockingOffFloatsWhereItStands)
{
    presenter().show();
    const QRectF before = m_surface.frame();
    placement().dockToEdges = false;
    placement().dockingChanged();
    EXPECT_TRUE(placement().floating());
    EXPECT_FALSE(m_state->docks());
    EXPECT_EQ(m_surface.frame(), before);
    EXPECT_EQ(RectText::read(stored("panel.floatingFrame").toString()), before);
}

TEST_F(DockPlacementTest, AnActivationTheSystemRefusesIsToldHalfASecondLater)
{
    QStringList told;
    presenter().log = [&](const QString& line) { told << line; };
    m_surface.active = false;
    presenter().show();
    EXPECT_TRUE(m_surface.visible);
    m_timers.advance(400ms);
    EXPECT_TRUE(told.isEmpty());
    m_timers.advance(200ms);
    EXPECT_EQ(told,
              QStringList{"[windows] activation refused: the panel is key without the app active"});
    EXPECT_TRUE(m_surface.visible);  // the panel stays shown

    // The app came forward in time: nothing is told.
    presenter().hide();
    m_timers.advance(500ms);
    presenter().show();
    // Set after the show but before the half second is up, so the check finds the app active and
    // the count stays at 1.
    m_surface.active = true;
    m_timers.advance(600ms);
    EXPECT_EQ(told.size(), 1);
}

TEST_F(DockPlacementTest, AShowOverAFullScreenAppStaysAboveItUntilHiddenOrTheDesktopChanges)
{
    m_surface.fullScreenInFront = true;
    presenter().show();
    EXPECT_TRUE(presenter().overFullScreen());
    EXPECT_TRUE(m_surface.over);
    presenter().hide();
    m_timers.advance(500ms);
    EXPECT_FALSE(presenter().overFullScreen());
    EXPECT_FALSE(m_surface.over);

    // A change of desktop leaves it too, at the first look after the change.
    presenter().show();
    ASSERT_TRUE(m_surface.over);
    // Time alone must not end it: the desktop is looked at repeatedly, and an unchanged one leaves
    // the panel above.
    m_timers.advance(2500ms);
    EXPECT_TRUE(m_surface.over);
    m_surface.shownDesktop = 1;
    m_timers.advance(1000ms);
    EXPECT_FALSE(presenter().overFullScreen());
    EXPECT_FALSE(m_surface.over);

    // A show on a screen without one does not set it up.
    m_surface.fullScreenInFront = false;
    presenter().hide();
    m_timers.advance(500ms);
    presenter().show();
    EXPECT_FALSE(m_surface.over);
}

}  // namespace
