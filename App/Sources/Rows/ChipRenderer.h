#pragma once

#include "Model/SearchQuery.h"
#include "Rows/ComposedText.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// Lays out a composed line and paints what the glyphs alone do not show: chip boxes, search
// highlights and the hover underline of links, all measured from the laid-out lines so that
// they follow wrapping.
class ChipRenderer {
public:
    // One painted shape, in the layout's coordinates.
    struct Shape {
        enum class Kind { chip, chipFound, mark, underline };
        Kind kind = Kind::mark;
        QRectF rect;
        // The units of the composed text the shape stands behind.
        qsizetype from = 0;
        qsizetype to = 0;
        // For chips, the look; for underlines, none.
        const TagChip::Look* look = nullptr;
    };

    // A composed text laid out at one width.
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        QSizeF size;
        // Whether lines were left out for the line limit; then where the ellipsis that ends the
        // last line stands (its baseline's start) and its colour.
        bool cut = false;
        std::optional<QPointF> ellipsis;
        QColor ellipsisColour;
    };

    // The pointer, in the layout's coordinates, when it is over the text.
    std::optional<QPointF> hover;
    QColor underline;
    QColor found;
    SearchQuery search;

    // Lays the text out in lines no wider than `width`, at most `lineLimit` of them. A word too
    // long for a line is broken where it must.
    static Laid lay(const ComposedText& text, qreal width,
                    std::optional<int> lineLimit = std::nullopt);

    // Every shape painted behind or under the glyphs, in painting order.
    std::vector<Shape> shapes(const Laid& laid, const ComposedText& text) const;
    // The link under `hover`, as an index into `text.links`.
    std::optional<size_t> hovered(const Laid& laid, const ComposedText& text) const;

    // Paints the backgrounds, then the text, then the hover underline, at `origin`.
    void draw(QPainter& painter, const QPointF& origin, const Laid& laid,
              const ComposedText& text) const;
};

}  // namespace quorlen
