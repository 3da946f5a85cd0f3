/*
 * Builds each symbol from fractions of the box it is given, so the shape scales with the box;
 * nothing is painted here, and the caller strokes or fills the returned path.
 */
#include "Rows/Glyphs.h"

namespace quorlen {

QPainterPath Glyphs::checkmark(const QRectF& box)
{
    QPainterPath path;
    // In a 100 by 100 box at the origin the tick runs from (12, 55) down to (40, 82) and up to
    // (88, 18).
    path.moveTo(box.left() + box.width() * 0.12, box.top() + box.height() * 0.55);
    path.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.82);
    path.lineTo(box.left() + box.width() * 0.88, box.top() + box.height() * 0.18);
    return path;
}

QPainterPath Glyphs::xmark(const QRectF& box)
{
    QPainterPath path;
    const QRectF in = box.adjusted(box.width() * 0.18, box.height() * 0.18, -box.width() * 0.18,
                                   -box.height() * 0.18);
    path.moveTo(in.topLeft());
    path.lineTo(in.bottomRight());
    path.moveTo(in.topRight());
    path.lineTo(in.bottomLeft());
    return path;
}

QPainterPath Glyphs::moonZzz(const QRectF& box)
{
    // The moon: a disc with a smaller disc cut out of its upper right.
    const qreal side = std::min(box.width(), box.height());
    // Measured from the shorter side, so the moon stays round in an oblong box. With a side of 100
    // the disc starts at (5, 25) and the disc cut from it at (33, 5), both 70 wide.
    const QRectF disc(box.left() + side * 0.05, box.top() + side * 0.25, side * 0.7, side * 0.7);
    QPainterPath moon;
    moon.addEllipse(disc);
    QPainterPath bite;
    bite.addEllipse(disc.translated(side * 0.28, -side * 0.2));
    QPainterPath path = moon.subtracted(bite);
    // The "z": three strokes turned into a thin outline so the whole glyph fills.
    QPainterPath z;
    const QRectF zBox(box.left() + side * 0.6, box.top() + side * 0.05, side * 0.34, side * 0.3);
    z.moveTo(zBox.topLeft());
    z.lineTo(zBox.topRight());
    z.lineTo(zBox.bottomLeft());
    z.lineTo(zBox.bottomRight());
    // Filling the open zigzag itself would close it into triangles, hence the outline of its
    // strokes.
    QPainterPathStroker stroker;
    stroker.setWidth(side * 0.09);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    path.addPath(stroker.createStroke(z));
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath Glyphs::chevron(const QRectF& box)
{
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.38);
    path.lineTo(box.center().x(), box.top() + box.height() * 0.63);
    path.lineTo(box.right() - box.width() * 0.25, box.top() + box.height() * 0.38);
    return path;
}

}  // namespace quorlen
