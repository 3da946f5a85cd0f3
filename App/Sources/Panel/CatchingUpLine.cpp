#include "Panel/CatchingUpLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace quorlen {

CatchingUpLine::CatchingUpLine(int count, bool reduceMotion, QWidget* parent)
    : QWidget(parent), m_count(count)
{
    setMinimumHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!reduceMotion) {
        m_pulse = new QVariantAnimation(this);
        m_pulse->setKeyValueAt(0, 1.0);
        m_pulse->setKeyValueAt(0.5, 0.3);
        m_pulse->setKeyValueAt(1, 1.0);
        m_pulse->setDuration(1400);
        m_pulse->setEasingCurve(QEasingCurve::InOutQuad);
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_dot = value.toDouble();
            update();
        });
        m_pulse->start();
    }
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
