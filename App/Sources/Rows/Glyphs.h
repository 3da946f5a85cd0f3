#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quorlen {

// The small symbols rows and cards draw, as stroked paths fitted into a square. They stand in
// for the system's symbol font, which this platform lacks.
namespace Glyphs {

// A tick: stroke it.
QPainterPath checkmark(const QRectF& box);
// A cross of two strokes.
QPainterPath xmark(const QRectF& box);
// A crescent moon with a small "z" beside it: a snoozed item; fill it.
QPainterPath moonZzz(const QRectF& box);
// The small downward chevron beside choosers: stroke it.
QPainterPath chevron(const QRectF& box);

}  // namespace Glyphs

}  // namespace quorlen
