/*
 * Checks what a press of the panel's toggle does: bring the panel here, bring it forward or hide
 * it. `decide` is given the window list, ordered front to back, and its answer turns on whether a
 * window ahead of the panel covers it. `isCovered` is then tested alone on the limits of that
 * overlap.
 */
#include "Panel/PanelToggle.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Outcome = PanelToggle::Outcome;
using Window = PanelToggle::Window;
using Windows = std::vector<Window>;

namespace {

constexpr int panelNumber = 7;
const Window panel{.number = panelNumber, .bounds = QRectF(0, 25, 420, 900), .layer = 3};

// With w and h both 8 the window starts at (412, 917), and the panel's far corner is at (420,
// 925), so exactly 8 by 8 points are shared.
Window over(double w, double h, int layer = 3, double alpha = 1)
{
    // Overlaps the panel's right edge by w points and its top by h points.
    return {.number = 40,
            .bounds = QRectF(420 - w, 25 + 900 - h, 800, 600),
            .layer = layer,
            .alpha = alpha};
}

TEST(PanelToggle, decisionTable)
{
    struct Case {
        const char* what;
        bool here;
        std::optional<Windows> onScreen;
        bool isKey;
        bool broughtForward;
        Outcome outcome;
    };
    // A panel that is elsewhere or not listed is brought here, whatever the flags say. Without a
    // list, either flag is enough to hide it. With a list, only a covered panel is brought
    // forward, and one already brought forward is hidden instead, so that a second press does not
    // repeat the first.
    const Case cases[] = {
        {"elsewhere, panel in front", false, Windows{panel}, true, false, Outcome::bringHere},
        {"elsewhere, no list", false, std::nullopt, true, true, Outcome::bringHere},
        {"no list, neither flag", true, std::nullopt, false, false, Outcome::bringForward},
        {"no list, key", true, std::nullopt, true, false, Outcome::hide},
        {"no list, brought forward", true, std::nullopt, false, true, Outcome::hide},
        {"panel not listed", true, Windows{over(100, 100)}, true, false, Outcome::bringHere},
        {"panel first", true, Windows{panel, over(100, 100)}, false, false, Outcome::hide},
        {"covered 8 by 8", true, Windows{over(8, 8), panel}, false, false, Outcome::bringForward},
        {"covered, brought forward", true, Windows{over(8, 8), panel}, false, true, Outcome::hide},
        {"covered, key does not matter", true, Windows{over(8, 8), panel}, true, false,
         Outcome::bringForward},
        {"7.9 pt wide", true, Windows{over(7.9, 100), panel}, false, false, Outcome::hide},
        {"7.9 pt high", true, Windows{over(100, 7.9), panel}, false, false, Outcome::hide},
        {"alpha 0", true, Windows{over(100, 100, 3, 0), panel}, false, false, Outcome::hide},
        {"other layer", true, Windows{over(100, 100, 25), panel}, false, false, Outcome::hide},
        {"windows behind don't count", true, Windows{panel, over(100, 100)}, false, false,
         Outcome::hide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelToggle::decide(panelNumber, c.here, c.onScreen, c.isKey, c.broughtForward),
                  c.outcome)
            << c.what;
}

TEST(PanelToggle, isCoveredNeedsAnOpaqueSameLayerOverlapOfEightPoints)
{
    struct Case {
        Window front;
        bool covered;
    };
    // The limit of 8 points is inclusive and holds for width and height separately. An alpha of
    // 0.01 still covers; 0 does not.
    const Case cases[] = {
        {over(8, 8), true},
        {over(7.9, 8), false},
        {over(8, 7.9), false},
        {over(0, 100), false},  // touching edges
        {over(100, 100, 3, 0), false},
        {over(100, 100, 3, 0.01), true},
        {over(100, 100, 0), false},
        {over(100, 100, 25), false},
    };
    for (const Case& c : cases) {
        // The default window in front must neither count as a cover nor stop the search before it
        // reaches the second one.
        const Windows front{Window{}, c.front};
        EXPECT_EQ(PanelToggle::isCovered(panel, front), c.covered) << c.front.bounds.x();
    }
    EXPECT_FALSE(PanelToggle::isCovered(panel, {}));
}

}  // namespace
