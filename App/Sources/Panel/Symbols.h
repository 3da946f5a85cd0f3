#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace quorlen {

// The small icons the panel draws: tabs, filter choices, window buttons and chevrons. Every
// symbol is a vector outline on a 12-unit grid, scaled into the box it is drawn in, so it stays
// sharp at any device pixel ratio. Symbols are known by the names the rest of the app uses
// ("sun.max", "checkmark.square", "xmark.circle.fill", …).
namespace Symbols {

// The filled outline of the symbol fitted into `box` (centred in its largest square), drawn
// with strokes of `weight` units; an empty path for an unknown name.
QPainterPath path(const QString& name, const QRectF& box, double weight = 1.3);
// Fills the symbol's outline in `color`.
void draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
          double weight = 1.3);
// The open "v" of a chevron pointing down in `box`; callers stroke it.
QPainterPath chevron(const QRectF& box);
// Whether the name is one this set draws.
bool known(const QString& name);

}  // namespace Symbols

}  // namespace quorlen
