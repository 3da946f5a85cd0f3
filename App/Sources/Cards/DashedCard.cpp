/*
 * Builds a rounded outline as four open paths and strokes each with the same dashed pen. The
 * corner size and the paths are worked out from one inset rectangle, so the arcs meet the straight
 * sides exactly.
 */
#include "Cards/DashedCard.h"

#include <QPainter>

#include <algorithm>

namespace quorlen::DashedCard {

namespace {

QRectF inset(const QRectF& bounds)
{
    // A line of width 1 reaches half a unit to either side of its path, so this keeps it inside
    // the bounds: 100 by 40 becomes 99 by 39.
    return bounds.adjusted(0.5, 0.5, -0.5, -0.5);
}

}  // namespace

double corner(const QRectF& bounds, double radius)
{
    const QRectF r = inset(bounds);
    // In 99 by 39 a radius of 30 is cut to 19.5, so the corners never overlap.
    return std::min({r.width() / 2, r.height() / 2, radius});
}

std::array<QPainterPath, 4> sides(const QRectF& bounds, double radius)
{
    const QRectF r = inset(bounds);
    const double c = corner(bounds, radius);
    QPainterPath top;
    top.moveTo(r.left(), r.top() + c);
    // Angles run anticlockwise from three o'clock, so this goes from the left side up to the top.
    top.arcTo(QRectF(r.left(), r.top(), 2 * c, 2 * c), 180, -90);
    top.lineTo(r.right() - c, r.top());
    top.arcTo(QRectF(r.right() - 2 * c, r.top(), 2 * c, 2 * c), 90, -90);
    QPainterPath left;
    left.moveTo(r.left(), r.top() + c);
    left.lineTo(r.left(), r.bottom() - c);
    QPainterPath right;
    right.moveTo(r.right(), r.top() + c);
    right.lineTo(r.right(), r.bottom() - c);
    QPainterPath bottom;
    bottom.moveTo(r.left(), r.bottom() - c);
    bottom.arcTo(QRectF(r.left(), r.bottom() - 2 * c, 2 * c, 2 * c), 180, 90);
    bottom.lineTo(r.right() - c, r.bottom());
    bottom.arcTo(QRectF(r.right() - 2 * c, r.bottom() - 2 * c, 2 * c, 2 * c), 270, 90);
    return {top, left, right, bottom};
}

void draw(QPainter& painter, const QRectF& bounds, double radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1);
    pen.setDashPattern({4, 3});
    pen.setCapStyle(Qt::FlatCap);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& side : sides(bounds, radius)) painter.drawPath(side);
    painter.restore();
}

}  // namespace quorlen::DashedCard
