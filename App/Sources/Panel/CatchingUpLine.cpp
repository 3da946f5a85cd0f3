/*
 * Draws a dot beside a folder count and fades the dot in a loop while the widget is shown.
 * showEvent starts a Tween whose values come from pulseAt and go into m_dot, each with a repaint.
 * Its end callback starts the next pulse, and hideEvent drops the Tween, so the loop ends there.
 * With reduced motion no Tween is made.
 */
#include "Panel/CatchingUpLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Panel/Typeface.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

CatchingUpLine::CatchingUpLine(int count, bool reduceMotion, QWidget* parent)
    : QWidget(parent), m_count(count), m_reduceMotion(reduceMotion)
{
    setMinimumHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CatchingUpLine::~CatchingUpLine() = default;

double CatchingUpLine::pulseAt(double seconds)
{
    // Eased in and out over the whole pulse, faintest (0.3) halfway.
    const double p = std::clamp(seconds * 1000 / pulseMs, 0.0, 1.0);
    // A quarter in, p = 0.25 eases to 0.125 and the opacity is 1 - 0.7 * 0.25 = 0.825; p = 0.5
    // gives exactly 0.3, where both halves meet, and p = 1 is back at 1.
    const double eased = p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    return eased < 0.5 ? 1 - 0.7 * eased / 0.5 : 0.3 + 0.7 * (eased - 0.5) / 0.5;
}

bool CatchingUpLine::pulsing() const
{
    return m_pulse && m_pulse->running();
}

void CatchingUpLine::pulse()
{
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    // Asked before each pulse, so motion reduced while the line shows takes effect when the
    // current pulse ends.
    if (m_reduceMotion || motion.reduced) return;
    m_pulse = std::make_unique<Tween>(
        motion.timers, std::chrono::milliseconds(pulseMs), &CatchingUpLine::pulseAt,
        [this](double value) {
            m_dot = value;
            update();
        },
        // The next pulse follows at once, for as long as the line shows.
        [this] { pulse(); });
}

void CatchingUpLine::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A running pulse is kept rather than started over.
    if (!pulsing()) pulse();
}

void CatchingUpLine::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pulse.reset();
    // Back to full opacity, so the next showing does not begin with a half-faded dot.
    m_dot = 1;
}

QString CatchingUpLine::text(int count)
{
    if (count == 1) return u"Catching up · 1 folder"_s;
    return u"Catching up · "_s + QString::number(count) + u" folders"_s;
}

void CatchingUpLine::setCount(int count)
{
    m_count = count;
    update();
}

QSize CatchingUpLine::sizeHint() const
{
    return {200, 18};
}

void CatchingUpLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor dot = chromeColor(*this, Palette::Name::dim);
    // Multiplies the colour's own alpha instead of replacing it, so a translucent colour keeps its
    // strength at rest.
    dot.setAlphaF(float(dot.alphaF() * m_dot));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(8, (height() - 6) / 2.0, 6, 6));
    painter.setFont(Typeface::sized(11));
    painter.setPen(chromeColor(*this, Palette::Name::faint));
    painter.drawText(QRect(8 + 6 + 8, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text(m_count));
}

}  // namespace quorlen
