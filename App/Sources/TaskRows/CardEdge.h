#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quorlen {

// The outline of one horizontal slice of a rounded card, for a 1-point stroke: the sides
// always, the top edge with its rounded corners only for the card's first slice and the bottom
// edge only for its last, so the slices of one card join without seams or inner lines.
struct CardEdge {
    bool top = false;
    bool bottom = false;

    // The fill's corner radius less half the line width.
    static qreal radius();

    QPainterPath path(const QRectF& rect) const;
};

}  // namespace quorlen
