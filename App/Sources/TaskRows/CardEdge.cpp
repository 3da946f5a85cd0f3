/*
 * Builds a card slice's outline as one clockwise path: down the right side, along the bottom, up
 * the left and along the top, leaving out an edge whose flag is off.
 */
#include "TaskRows/CardEdge.h"

#include "Panel/Metrics.h"

namespace quorlen {

qreal CardEdge::radius()
{
    return Metrics::cardRadius() - 0.5;
}

QPainterPath CardEdge::path(const QRectF& rect) const
{
    const qreal r = radius();
    const qreal left = rect.left() + 0.5;
    const qreal right = rect.right() - 0.5;
    // An edge that is off is not inset, so the sides run the full height and meet those of the
    // next slice.
    const qreal topY = top ? rect.top() + 0.5 : rect.top();
    const qreal bottomY = bottom ? rect.bottom() - 0.5 : rect.bottom();
    const QSizeF corner(2 * r, 2 * r);

    QPainterPath path;
    path.moveTo(right, top ? topY + r : topY);
    path.lineTo(right, bottom ? bottomY - r : bottomY);
    if (bottom) {
        // Qt's angles turn anticlockwise on screen: a negative sweep turns clockwise, as the
        // outline runs.
        path.arcTo(QRectF(QPointF(right - 2 * r, bottomY - 2 * r), corner), 0, -90);
        // arcTo joins the current point to the arc's start with a line, which draws the straight
        // bottom edge.
        path.arcTo(QRectF(QPointF(left, bottomY - 2 * r), corner), 270, -90);
    } else {
        path.moveTo(left, bottomY);
    }
    path.lineTo(left, top ? topY + r : topY);
    if (top) {
        path.arcTo(QRectF(QPointF(left, topY), corner), 180, -90);
        path.arcTo(QRectF(QPointF(right - 2 * r, topY), corner), 90, -90);
    }
    return path;
}

}  // namespace quorlen
