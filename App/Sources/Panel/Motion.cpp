/*
 * Builds the shared easing curve and the fade that uses it, making a new value on every call.
 */
#include "Panel/Motion.h"

#include <QPointF>

using namespace std::chrono_literals;

namespace quorlen {

QEasingCurve Motion::easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

Animation Motion::fade()
{
    return {.duration = 200ms, .curve = easeOut()};
}

}  // namespace quorlen
