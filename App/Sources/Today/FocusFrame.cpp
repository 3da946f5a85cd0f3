/*
 * Paints the focus frame from back to front: the optional glow, the raised fill, then the border.
 * The glow lies outside `bounds`, so the painter's clip has to leave room for it.
 */
#include "Today/FocusFrame.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen::FocusFrame {

void paint(QPainter& painter, const QRectF& bounds, Look look, bool dashed, bool glow)
{
    const double kRadius = Metrics::cardRadius();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor leaf = Palette::leaf(look);
    if (glow) {
        // Rings fading outwards stand in for a blurred shadow of radius 8 at 18 %.
        painter.setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= int(kGlow); ++ring) {
            QColor tint = leaf;
            // With `kGlow` at 8, ring 1 gets 0.18 × 8/9 / 2 = 0.08 and ring 8 gets 0.01.
            tint.setAlphaF(float(0.18 * (1.0 - double(ring) / (kGlow + 1)) / 2.0));
            painter.setPen(QPen(tint, 1));
            painter.drawRoundedRect(bounds.adjusted(-ring, -ring, ring, ring), kRadius + ring,
                                    kRadius + ring);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::raised(look));
    painter.drawRoundedRect(bounds, kRadius, kRadius);
    QColor border = leaf;
    border.setAlphaF(0.7f);
    QPen pen(border, 1.5);
    // Qt counts dashes in pen widths, hence the division by 1.5.
    if (dashed) pen.setDashPattern({5 / 1.5, 4 / 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width: the stroke's outer edge then meets `bounds`.
    const QRectF inside = bounds.adjusted(0.75, 0.75, -0.75, -0.75);
    painter.drawRoundedRect(inside, kRadius - 0.75, kRadius - 0.75);
    painter.restore();
}

}  // namespace quorlen::FocusFrame
