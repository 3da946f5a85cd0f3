#pragma once

#include <optional>

namespace quorlen {

// The settings window's lengths at a body size (`SettingsType.base`): the sidebar, the
// window's minimum and first sizes and the pane icon's parts. Each length is written at 13 and
// rounded by itself.
struct SettingsLayout {
    double base = 13;

    double sidebarWidth() const;
    // A pane is never narrower than this.
    double paneMinimumWidth() const;
    // The sidebar and the narrowest pane.
    double minimumWidth() const;
    // The first height: the screen's visible height − 80 (820 without a screen) but at most
    // 660 at 13, never less than the sidebar's own height + 16.
    double defaultHeight(std::optional<double> screenHeight, double sidebarHeight) const;

    struct Icon {
        double side;
        double symbol;
        double radius;
    };
    // The pane icon drawn at a size given at 13.
    Icon paneIcon(double size) const;
};

}  // namespace quorlen
