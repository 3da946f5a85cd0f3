#pragma once

#include <QEasingCurve>

#include <chrono>

namespace quorlen {

// A timed change: how long it runs and how it eases.
struct Animation {
    std::chrono::milliseconds duration{0};
    QEasingCurve curve;
};

// The animations views share.
namespace Motion {

// The ease-out curve of the platform's standard timing (a cubic Bézier through (0.58, 1)).
QEasingCurve easeOut();
// The fade of content that moves in or out when reduced motion is on: ease-out, 0.2 s.
Animation fade();

}  // namespace Motion

}  // namespace quorlen
