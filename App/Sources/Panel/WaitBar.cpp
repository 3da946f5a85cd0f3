/*
 * Draws a two-pixel capsule track and, when moving, a segment whose place follows m_phase. The
 * endless animation writes m_phase and asks for a repaint. Showing the widget starts it from 0 and
 * hiding stops it, so a hidden bar does no animation work.
 */
#include "Panel/WaitBar.h"

#include "Panel/ChromeLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace quorlen {

namespace {

constexpr double trackWidth = 160;
constexpr double segmentWidth = 64;

}  // namespace

// m_sweep stays null for a still bar, which is why the show and hide handlers test it.
WaitBar::WaitBar(bool moving, QWidget* parent) : QWidget(parent), m_moving(moving)
{
    setFixedSize(int(trackWidth), 2);
    if (m_moving) {
        m_sweep = new QVariantAnimation(this);
        m_sweep->setStartValue(0.0);
        m_sweep->setEndValue(1.0);
        m_sweep->setDuration(1400);
        m_sweep->setEasingCurve(QEasingCurve::InOutQuad);
        m_sweep->setLoopCount(-1);
        connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_phase = value.toDouble();
            update();
        });
    }
}

void WaitBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_phase = 0;
    if (m_sweep) m_sweep->start();
}

void WaitBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_sweep) m_sweep->stop();
}

void WaitBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, trackWidth, 2);
    QPainterPath capsule;
    capsule.addRoundedRect(track, 1, 1);
    painter.setClipPath(capsule);
    painter.fillPath(capsule, chromeColor(*this, Palette::Name::edge));
    QColor dim = chromeColor(*this, Palette::Name::dim);
    if (!m_moving) {
        dim.setAlphaF(float(dim.alphaF() * 0.5));
        painter.fillPath(capsule, dim);
        return;
    }
    QPainterPath segment;
    // The left edge runs from -64 to 160, so the segment starts and ends fully outside the track
    // and the clip cuts off what sticks out; at phase 0.5 it spans 48 to 112, the middle.
    segment.addRoundedRect(
        QRectF(m_phase * (trackWidth + segmentWidth) - segmentWidth, 0, segmentWidth, 2), 1, 1);
    painter.fillPath(segment, dim);
}

}  // namespace quorlen
