#pragma once

#include <QRectF>

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// What pressing the panel shortcut does: hide the panel, bring it in front of the windows that
// cover it, or bring it to the screen and desktop the user is on.
struct PanelToggle {
    enum class Outcome { hide, bringForward, bringHere };

    // One window as the window system stacks it.
    struct Window {
        int number = 0;  // the window system's id
        QRectF bounds;
        int layer = 0;
        double alpha = 1;  // 0 to 1

        friend bool operator==(const Window&, const Window&) = default;
    };

    // `here`: the panel shows on the current desktop of the screen under the pointer.
    // `onScreen`: the windows front to back down to the panel, none when the stacking could not
    // be read. `broughtForward`: the last press brought the panel forward and no other
    // application became active since, so this press hides even a covered panel.
    static Outcome decide(int panel, bool here, const std::optional<std::vector<Window>>& onScreen,
                          bool isKey, bool broughtForward);
    // Whether an opaque window of the same layer in front overlaps the window by at least 8 by
    // 8 points.
    static bool isCovered(const Window& window, std::span<const Window> front);
};

}  // namespace quorlen
