/*
 * Merges row frames into vertical groups and turns a group into the rectangle its outline is drawn
 * in, as plain geometry without state.
 */
#include "Settings/GroupOutlines.h"

#include <algorithm>

namespace quorlen {

std::vector<QRectF> GroupOutlines::groups(std::vector<QRectF> frames)
{
    std::stable_sort(frames.begin(), frames.end(),
                     [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    std::vector<QRectF> found;
    for (const QRectF& frame : frames) {
        if (frame.height() <= 0) continue;
        // Measured from the group's bottom so far: frames at 0–20 and 40–60 are 20 apart and join,
        // while one starting at 85 is exactly 25 away and opens a new group.
        if (!found.empty() && frame.top() - found.back().bottom() < joinGap)
            found.back() = found.back().united(frame);
        else
            found.push_back(frame);
    }
    return found;
}

QRectF GroupOutlines::outline(const QRectF& group, double width)
{
    const double left = group.left() - margin;
    // A group at left 30 in content 400 wide gives left 20 and width 360, leaving 20 on both
    // sides.
    return QRectF(left, group.top() - margin, std::max(0.0, width - 2 * left),
                  group.height() + 2 * margin);
}

}  // namespace quorlen
