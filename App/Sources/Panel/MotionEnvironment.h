#pragma once

#include <functional>

class QWidget;

namespace quorlen {

class TimerSource;

// What the views inside the panel animate with: the timer source their frames run on and
// whether the desktop asks for reduced motion. The panel view sets it on itself; a view reads
// it from the nearest widget above it that has one, when it starts an animation. Outside a
// panel (a view on its own) the event loop's timers and full motion apply.
namespace MotionEnvironment {

struct Motion {
    TimerSource& timers;
    bool reduced = false;
};

// `timers` must outlive the widget; `reduceMotion` is asked each time a view reads it.
void set(QWidget* widget, TimerSource& timers, std::function<bool()> reduceMotion);
Motion of(const QWidget* widget);

}  // namespace MotionEnvironment

}  // namespace quorlen
