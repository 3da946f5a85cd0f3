#pragma once

#include "Panel/Tone.h"

#include <QRectF>

class QPainter;

namespace quorlen {

// The look of the focus card, the prompt and the offer: a raised fill in a rectangle with
// 12-point corners and a 1.5-point border in the focus colour at 70 %, dashed 5 on and 4 off
// while a queued entry is being looked at; a soft glow of the focus colour around the
// current focus.
namespace FocusFrame {

constexpr double kGlow = 8;

void paint(QPainter& painter, const QRectF& bounds, Look look, bool dashed, bool glow);

}  // namespace FocusFrame

}  // namespace quorlen
