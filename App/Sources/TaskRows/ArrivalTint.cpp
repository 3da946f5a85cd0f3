#include "TaskRows/ArrivalTint.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace quorlen {

ArrivalTint::ArrivalTint(bool arrived, QWidget* parent) : QWidget(parent), m_arrived(arrived)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ArrivalTint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_arrived) return;
    m_shown = 1;
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(1200);
        m_fade->setEasingCurve(Motion::easeOut());
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.toReal();
            update();
        });
    }
    m_fade->stop();
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->start();
    update();
}

void ArrivalTint::paintEvent(QPaintEvent*)
{
    if (m_shown <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = chromeColor(*this, Palette::Name::sage);
    fill.setAlphaF(float(fill.alphaF() * m_shown * 0.22));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(6), Metrics::scaledF(6));
    painter.fillPath(shape, fill);
}

}  // namespace quorlen
