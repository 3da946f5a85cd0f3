#pragma once

class QWidget;

namespace quorlen {

// Where a view lies inside a page its owner put away (hidden on purpose, as a tab's page is
// while another tab shows): such a view does no work until the page shows again.
struct PutAway {
    // The nearest widget above `view` that was hidden on purpose; null when none is. A window
    // not shown yet does not count: a page is built before its panel first shows.
    static QWidget* above(const QWidget& view);
};

}  // namespace quorlen
