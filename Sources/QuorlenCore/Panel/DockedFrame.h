#pragma once

#include <QRectF>

namespace quorlen {

// Where a docked panel stands and when a frame still counts as docked. Rectangles are in the
// screen space of the window system, y growing downward: a frame's top is `top()` (its least
// y), its bottom `bottom()`. The visible frame is the screen less its panels and docks.
namespace DockedFrame {

// The height below which a taller frame is not shortened.
inline constexpr double minHeight = 320;

// Which corners of the panel are drawn square, and whether its top and bottom edges lie on the
// visible frame's.
struct Corners {
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;
    bool flushTop = false;
    bool flushBottom = false;

    static constexpr Corners rounded() { return {}; }

    friend bool operator==(const Corners&, const Corners&) = default;
};

// The frame of a panel docked at the left or right edge at full height, `width` wide unless
// the visible frame is narrower.
QRectF frame(const QRectF& visible, bool left, double width);
// Whether the docked edge, the top and the bottom each lie less than half a point from the
// visible frame's; the width and the free edge don't matter.
bool staysDocked(const QRectF& frame, const QRectF& visible, bool left);
// Keeps a frame's bottom on the visible frame: a frame reaching below it is lifted onto the
// visible bottom, keeping its top where enough of it stays, never taller than the visible frame.
QRectF shortened(const QRectF& frame, const QRectF& visible);
// Moves a frame's top to `top` while its bottom stays: never above the visible top, and never
// below the height a frame of at least `minHeight` keeps.
QRectF frame(const QRectF& frame, double top, const QRectF& visible);
// The square corners of a panel at the left or right edge.
Corners squareCorners(const QRectF& frame, const QRectF& visible, bool left);

}  // namespace DockedFrame

}  // namespace quorlen
