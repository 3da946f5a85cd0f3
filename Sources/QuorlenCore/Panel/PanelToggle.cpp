/*
 * Chooses what a press of the shortcut does from the panel's place in the window stack, checking
 * first for presence on the current desktop and then for windows covering it.
 */
#include "Panel/PanelToggle.h"

#include <algorithm>

namespace quorlen {

namespace {

// A sliver of overlap (a shadow, a window border) does not hide the panel.
constexpr double coverSide = 8;

}  // namespace

PanelToggle::Outcome PanelToggle::decide(int panel, bool here,
                                         const std::optional<std::vector<Window>>& onScreen,
                                         bool isKey, bool broughtForward)
{
    if (!here) return Outcome::bringHere;
    // Without a stacking order, keyboard focus or a preceding bring-forward stands in for being
    // uncovered.
    if (!onScreen) return isKey || broughtForward ? Outcome::hide : Outcome::bringForward;
    const auto found = std::ranges::find(*onScreen, panel, &Window::number);
    if (found == onScreen->end()) return Outcome::bringHere;
    // Windows are listed front to back, so the span holds just those ahead of the panel and leaves
    // out the panel itself.
    const std::span<const Window> front(onScreen->begin(), found);
    const bool covered = isCovered(*found, front);
    return covered && !broughtForward ? Outcome::bringForward : Outcome::hide;
}

bool PanelToggle::isCovered(const Window& window, std::span<const Window> front)
{
    return std::ranges::any_of(front, [&](const Window& w) {
        // A fully transparent window or one on another layer is not counted, however much it
        // overlaps.
        if (w.layer != window.layer || w.alpha <= 0) return false;
        const QRectF overlap = w.bounds.intersected(window.bounds);
        return overlap.width() >= coverSide && overlap.height() >= coverSide;
    });
}

}  // namespace quorlen
