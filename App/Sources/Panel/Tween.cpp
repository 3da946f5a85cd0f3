/*
 * Runs a value from 0 to 1 in timed steps. The constructor hands out the start value and books the
 * first tick, and tick books the next one until the duration is reached. Then finish, which a
 * caller may also call early, hands out 1 and reports the end; the pending timer in m_next doubles
 * as the running flag, so a second call does nothing.
 */
#include "Panel/Tween.h"

#include "Panel/Motion.h"

#include <cmath>
#include <numbers>

namespace quorlen {

Tween::Tween(TimerSource& timers, std::chrono::milliseconds duration, Curve curve,
             std::function<void(double)> step, std::function<void()> done)
    : m_timers(timers),
      m_duration(duration),
      m_curve(std::move(curve)),
      m_step(std::move(step)),
      m_done(std::move(done))
{
    if (m_step) m_step(m_curve ? m_curve(0) : 0);
    m_next = m_timers.after(frame, [this] { tick(); });
}

Tween::~Tween() = default;

void Tween::tick()
{
    m_elapsed += frame;
    // Time moves in whole frames: with 280 ms the 17th tick draws the curve at 272 ms and the
    // 18th, at 288 ms, ends the run.
    if (m_elapsed >= m_duration) {
        finish();
        return;
    }
    if (m_step) m_step(m_curve ? m_curve(double(m_elapsed.count()) / 1000) : 1);
    m_next = m_timers.after(frame, [this] { tick(); });
}

// m_done is copied before the call, since the owner may destroy the tween, and the member with it,
// while the function still runs.
void Tween::finish()
{
    if (!m_next) return;
    m_next.reset();
    if (m_step) m_step(1);
    // Last: the owner may drop the tween here.
    if (const auto done = m_done) done();
}

Tween::Curve Tween::spring()
{
    return [](double seconds) { return springAt(seconds); };
}

double Tween::springAt(double seconds)
{
    // A unit mass whose stiffness and damping give the response (the period of the undamped
    // swing) and the damping fraction.
    constexpr double response = 0.2;
    constexpr double damping = 0.85;
    if (seconds <= 0) return 0;
    const double natural = 2 * std::numbers::pi / response;
    const double decay = damping * natural;
    // Real and above zero only while damping is below 1; here natural is about 31.4, decay 26.7
    // and swing 16.5.
    const double swing = natural * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(swing * seconds) + decay / swing * std::sin(swing * seconds));
}

Tween::Curve Tween::easeOut(std::chrono::milliseconds duration)
{
    const double length = double(duration.count()) / 1000;
    return [length, curve = Motion::easeOut()](double seconds) {
        // A length of zero counts as progress 1, which avoids a division by zero.
        return curve.valueForProgress(length > 0 ? std::min(1.0, seconds / length) : 1.0);
    };
}

}  // namespace quorlen
