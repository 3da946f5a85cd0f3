#pragma once

#include "TimerSource.h"

#include <chrono>
#include <functional>
#include <memory>

namespace quorlen {

// A change run frame by frame on a timer source: every frame (16 ms) it hands the curve's value
// at the time passed to `step`, and after `duration` it hands 1 and says it is done. The time
// is counted in frames, so a test that steps the timer source sees every frame. Dropping the
// tween stops it where it stands.
class Tween {
public:
    using Curve = std::function<double(double seconds)>;
    static constexpr std::chrono::milliseconds frame{16};

    // Starts at once with the value at 0. `done` may drop the tween.
    Tween(TimerSource& timers, std::chrono::milliseconds duration, Curve curve,
          std::function<void(double)> step, std::function<void()> done = {});
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    bool running() const { return bool(m_next); }
    // Jumps to the end: the last step and `done` run now.
    void finish();

    // The curves the views use: the list spring, and the reduced-motion fade's ease-out
    // (0.2 s).
    static Curve spring();
    static Curve easeOut(std::chrono::milliseconds duration);

    // The list spring (response 0.2 s, damping fraction 0.85) as a damped oscillator let go at
    // 0 towards 1: where it stands `seconds` after the start. It overshoots 1 by well under a
    // hundredth before it settles.
    static double springAt(double seconds);
    // When the spring counts as done: its swing stays within a thousandth of the way.
    static constexpr std::chrono::milliseconds springDuration{280};

private:
    void tick();

    TimerSource& m_timers;
    std::chrono::milliseconds m_duration;
    Curve m_curve;
    std::function<void(double)> m_step;
    std::function<void()> m_done;
    std::chrono::milliseconds m_elapsed{0};
    std::unique_ptr<TimerSource::Pending> m_next;
};

}  // namespace quorlen
