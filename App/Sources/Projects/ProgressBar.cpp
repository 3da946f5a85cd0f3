/*
 * Draws a fraction as a thin bar and moves it to a new one over time. setFraction stores the
 * target at once, for fraction() and the spoken name, while m_shown follows under the tween and is
 * what paintEvent draws.
 */
#include "Projects/ProgressBar.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Palette.h"
#include "Panel/Tween.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kHeight = 4;
}  // namespace

ProgressBar::ProgressBar(double fraction, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"progressBar"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fraction = fraction;
    m_shown = fraction;
    setAccessibleName(spoken(fraction));
}

ProgressBar::~ProgressBar() = default;

double ProgressBar::springAt(double seconds)
{
    // At 0.3 s this reads the list spring at 0.2 s, and at 0.15 s it reads it at 0.1 s.
    return Tween::springAt(seconds * 0.2 / 0.3);
}

void ProgressBar::setFraction(double fraction)
{
    if (fraction == m_fraction) return;
    m_fraction = fraction;
    setAccessibleName(spoken(fraction));
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    // A NaN or an infinity at either end would spoil the values in between, so such a change
    // jumps.
    if (motion.reduced || !std::isfinite(fraction) || !std::isfinite(m_shown)) {
        m_motion.reset();
        m_shown = fraction;
        update();
        return;
    }
    // A change made midway starts from what is drawn now: with 0.4 shown on the way to 0.8, a new
    // target of 0.2 runs from 0.4 without a jump.
    const double from = m_shown;
    // The curve is stretched by 3/2, so the tween must last 3/2 as long to reach the same point of
    // it.
    const auto duration = std::chrono::milliseconds(Tween::springDuration.count() * 3 / 2);
    m_motion = std::make_unique<Tween>(motion.timers, duration, &ProgressBar::springAt,
                                       [this, from, fraction](double value) {
                                           m_shown = from + (fraction - from) * value;
                                           update();
                                       });
}

double ProgressBar::filled(double fraction, double width)
{
    if (!std::isfinite(fraction)) return 0;
    return width * std::clamp(fraction, 0.0, 1.0);
}

QString ProgressBar::spoken(double fraction)
{
    // Rounding a number that is not finite has no defined result, so zero is put in before
    // llround.
    const long long percent = std::isfinite(fraction) ? std::llround(fraction * 100) : 0;
    return QString::number(percent) + u" percent"_s;
}

QSize ProgressBar::sizeHint() const
{
    return {60, kHeight};
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const qreal top = (height() - kHeight) / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(0, top, width(), kHeight), kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(track, Palette::overlay(look));
    const qreal fill = filled(m_shown, width());
    if (fill <= 0) return;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, top, fill, kHeight), kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(bar, Palette::moss(look));
}

}  // namespace quorlen
