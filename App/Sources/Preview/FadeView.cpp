/*
 * Drives an opacity from a looping 0 to 1 animation, restarted only when the period changes or was
 * forgotten.
 */
#include "Preview/FadeView.h"

#include <cmath>
#include <numbers>

namespace quorlen {

FadeView::FadeView(QObject* parent) : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &FadeView::changed);
}

void FadeView::configure(std::optional<double> period)
{
    // Zero and negative periods count as none.
    if (period && *period <= 0) period.reset();
    if (m_known && m_period == period) return;
    m_known = true;
    m_period = period;
    m_animation.stop();
    if (period) {
        // Seconds become whole milliseconds: 1.5 gives 1500.
        m_animation.setDuration(int(std::lround(*period * 1000)));
        m_animation.start();
        ++m_starts;
    }
    emit changed();
}

double FadeView::opacity() const
{
    if (!isFading()) return 1.0;
    // Down and back up in one period, easing in and out at both ends.
    const double t = m_animation.currentValue().toDouble();
    // The opacity is 1.0 at t = 0, 0.775 at 0.25 and 0.55 at 0.5.
    return 1.0 - (1.0 - lowest) * (1.0 - std::cos(2 * std::numbers::pi * t)) / 2.0;
}

}  // namespace quorlen
