/*
 * Paints a rounded, translucent fill whose strength falls from 1 to 0 after each show event of an
 * arrived row. The frames of the fade store the strength and ask for a repaint; paintEvent turns
 * it into alpha.
 */
#include "TaskRows/ArrivalTint.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"

#include <QPainter>
#include <QPainterPath>

using namespace std::chrono_literals;

namespace quorlen {

ArrivalTint::ArrivalTint(bool arrived, QWidget* parent) : QWidget(parent), m_arrived(arrived)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

ArrivalTint::~ArrivalTint() = default;

Tween* ArrivalTint::fade() const
{
    return m_fade && m_fade->running() ? m_fade.get() : nullptr;
}

void ArrivalTint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_arrived) return;
    // Shown again, it starts again at full strength.
    m_fade = std::make_unique<Tween>(MotionEnvironment::of(this).timers, 1200ms,
                                     Tween::easeOut(1200ms), [this](double value) {
                                         m_shown = 1 - value;
                                         update();
                                     });
}

void ArrivalTint::paintEvent(QPaintEvent*)
{
    // Covers a row that did not arrive, whose strength stays 0, and a fade that has ended.
    if (m_shown <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = chromeColor(*this, Palette::Name::sage);
    // Scales the colour's own alpha: an opaque colour at a strength of 0.75 is drawn at 0.75 ×
    // 0.22 = 0.165.
    fill.setAlphaF(float(fill.alphaF() * m_shown * 0.22));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(6), Metrics::scaledF(6));
    painter.fillPath(shape, fill);
}

}  // namespace quorlen
