#include "TaskRows/Arrival.h"

#include "TaskRows/ArrivalTint.h"
#include "TaskRows/Reveal.h"

#include <QEasingCurve>

#include <QEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace quorlen {

Arrival::Arrival(QWidget* content, bool arrived, bool opens, std::function<bool()> reduceMotion,
                 QWidget* parent)
    : QWidget(parent),
      m_content(content),
      m_arrived(arrived),
      m_opens(opens),
      m_reduceMotion(std::move(reduceMotion))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The shown child sits in a layout, so a change of its height reaches the layouts above
    // like any other widget's, whether or not this was on screen at the time.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_opens) {
        m_reveal = new Reveal(0, this);
        m_reveal->setContent(m_content);
    } else {
        m_tint = new ArrivalTint(m_arrived, this);
        m_content->setParent(this);
        m_tint->lower();
    }
    box->addWidget(shownChild());
}

QWidget* Arrival::shownChild() const
{
    return m_reveal ? static_cast<QWidget*>(m_reveal) : m_content;
}

int Arrival::heightForWidth(int width) const
{
    const QWidget* child = shownChild();
    const int measured =
        child->hasHeightForWidth() ? child->heightForWidth(width) : child->sizeHint().height();
    return std::max(measured, child->minimumHeight());
}

QSize Arrival::sizeHint() const
{
    const int width = shownChild()->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize Arrival::minimumSizeHint() const
{
    return shownChild()->minimumSizeHint();
}

void Arrival::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opens || m_opened) return;
    m_opened = true;
    if (m_reduceMotion && m_reduceMotion()) {
        m_reveal->setFraction(1);
        return;
    }
    // A spring of response 0.2 s with damping 0.85 settles in about a third of a second with a
    // slight overshoot.
    m_opening = new QVariantAnimation(this);
    m_opening->setDuration(340);
    QEasingCurve spring(QEasingCurve::OutBack);
    spring.setOvershoot(0.6);
    m_opening->setEasingCurve(spring);
    m_opening->setStartValue(0.0);
    m_opening->setEndValue(1.0);
    connect(m_opening, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_reveal->setFraction(value.toReal());
        updateGeometry();
    });
    m_opening->start();
}

void Arrival::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tint) m_tint->setGeometry(rect());
}

}  // namespace quorlen
