#pragma once

#include <QPixmap>

namespace quorlen {

// The tray item's picture: the app's mark (a tick and two lines) on a small rounded card,
// square so every tray shows it whole, with the terracotta #p0 dot in its top-right corner.
struct MenuBarMark {
    // `colour`: the tick in the accent colour; otherwise every stroke in the text colour (also
    // when contrast is increased).
    static QPixmap image(bool dot, bool colour, bool dark, bool increasedContrast, int size = 64);
};

}  // namespace quorlen
