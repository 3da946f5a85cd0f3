#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <array>

class QPainter;

namespace quorlen {

// The dashed outline of a suggestion card, drawn as four separate strokes (top with its two
// corners, left, right, bottom with its corners) so the dash pattern starts afresh on every
// side and the corners look alike.
namespace DashedCard {

// The corner size in the rectangle: at most half the inset width or height.
double corner(const QRectF& bounds, double radius);
// The four strokes for a line of width 1 inside `bounds`: top, left, right, bottom.
std::array<QPainterPath, 4> sides(const QRectF& bounds, double radius);
// Strokes them 4 on, 3 off.
void draw(QPainter& painter, const QRectF& bounds, double radius, const QColor& color);

}  // namespace DashedCard

}  // namespace quorlen
