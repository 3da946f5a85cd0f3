/*
 * Computes a docked panel's rectangle from the visible frame, tells whether a reported rectangle
 * still counts as docked, and adjusts its height. All functions are pure and share one tolerance
 * for edge comparisons and one minimum height for resizing.
 */
#include "Panel/DockedFrame.h"

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

// Frames the window system reports drift by fractions of a point from the ones asked for.
constexpr double slack = 0.5;

bool near(double a, double b)
{
    return std::abs(a - b) < slack;
}

}  // namespace

QRectF DockedFrame::frame(const QRectF& visible, bool left, double width)
{
    const double w = std::min(visible.width(), width);
    const double x = left ? visible.left() : visible.right() - w;
    return {x, visible.top(), w, visible.height()};
}

bool DockedFrame::staysDocked(const QRectF& frame, const QRectF& visible, bool left)
{
    const bool edge =
        left ? near(frame.left(), visible.left()) : near(frame.right(), visible.right());
    return edge && near(frame.top(), visible.top()) && near(frame.bottom(), visible.bottom());
}

QRectF DockedFrame::shortened(const QRectF& frame, const QRectF& visible)
{
    if (frame.bottom() <= visible.bottom()) return frame;
    // A frame already shorter than the minimum keeps its own height as the floor. With a visible
    // range of 0 to 1000, a frame at top 900 and 600 high has 100 left, so it becomes 320 high
    // with its top at 680.
    const double kept = std::min(frame.height(), minHeight);
    const double height =
        std::min(visible.height(), std::max(visible.bottom() - frame.top(), kept));
    return {frame.x(), visible.bottom() - height, frame.width(), height};
}

QRectF DockedFrame::frame(const QRectF& frame, double top, const QRectF& visible)
{
    const double bottom = frame.bottom();
    // The height floor is applied last and so wins over the visible top. With bottom 900 and
    // height 600, a requested top of 700 becomes 580.
    const double newTop =
        std::min(bottom - std::min(frame.height(), minHeight), std::max(top, visible.top()));
    return {frame.x(), newTop, frame.width(), bottom - newTop};
}

DockedFrame::Corners DockedFrame::squareCorners(const QRectF& frame, const QRectF& visible,
                                                bool left)
{
    return {.topLeft = left,
            .topRight = !left,
            .bottomLeft = left,
            .bottomRight = !left,
            .flushTop = frame.top() <= visible.top() + slack,
            .flushBottom = frame.bottom() >= visible.bottom() - slack};
}

}  // namespace quorlen
