/*
 * Paints the mark from back to front on a transparent square: the card, the tick, the three lines
 * and, when asked for, the dot. All coordinates are on a grid of 64 units that is scaled to the
 * wanted size.
 */
#include "Shell/MenuBarMark.h"

#include "Panel/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

QPixmap MenuBarMark::image(bool dot, bool colour, bool dark, bool increasedContrast, int size)
{
    const Look look{dark, increasedContrast};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 32 the tick's 5.2 becomes 2.6 pixels.
    painter.scale(size / 64.0, size / 64.0);

    // The card.
    painter.setPen(QPen(Palette::edge(look), 1.5));
    painter.setBrush(Palette::base(look));
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 14, 14);

    // The accent stroke: a tick.
    const bool colourful = colour && !increasedContrast;
    QPainterPath tick;
    tick.moveTo(14, 22);
    tick.lineTo(19, 27);
    tick.lineTo(27, 17);
    // The brush still holds the card's colour and would fill the open path of the tick.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colourful ? Palette::sage(look) : Palette::text(look), 5.2, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);

    // The main sign: the task's line and the lines under it.
    painter.setPen(QPen(Palette::text(look), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(34, 22), QPointF(50, 22));
    painter.drawLine(QPointF(14, 36), QPointF(50, 36));
    painter.drawLine(QPointF(14, 48), QPointF(40, 48));

    if (dot) {
        // Drawn last, the dot covers the right end of the top line, and its rim in the card's
        // colour keeps the two apart.
        painter.setPen(QPen(Palette::base(look), 3));
        painter.setBrush(Palette::terracotta(look));
        painter.drawEllipse(QRectF(42, 2, 20, 20));
    }
    return pixmap;
}

}  // namespace quorlen
