/*
 * Wraps a row's content in one of two ways fixed at construction: inside a Reveal whose fraction
 * goes from 0 to 1, or directly, with an ArrivalTint behind it. The Reveal or the content sits in
 * a layout without margins, and size queries are answered from it. The opening starts at the first
 * show event, and each frame sets the fraction and then has the layouts above measure again.
 */
#include "TaskRows/Arrival.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/ArrivalTint.h"
#include "TaskRows/Reveal.h"

#include <QEvent>
#include <QVBoxLayout>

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
        // The tint is outside the layout and lowest in stacking order, so it paints behind the
        // content; resizeEvent keeps it at full size.
        m_tint->lower();
    }
    box->addWidget(shownChild());
}

Arrival::~Arrival() = default;

Tween* Arrival::opening() const
{
    return m_opening && m_opening->running() ? m_opening.get() : nullptr;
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
    // A minimum height set on the child is not part of its hint, so the larger wins: a hint of 20
    // with a minimum of 32 gives 32.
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
    // Set before either branch, so hiding and showing the row again does not replay the opening.
    m_opened = true;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    // An empty m_reduceMotion must not be called, as std::function would throw.
    if ((m_reduceMotion && m_reduceMotion()) || motion.reduced) {
        m_reveal->setFraction(1);
        return;
    }
    m_opening = std::make_unique<Tween>(motion.timers, Tween::springDuration, Tween::spring(),
                                        [this](double value) {
                                            m_reveal->setFraction(value);
                                            updateGeometry();
                                        });
}

void Arrival::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tint) m_tint->setGeometry(rect());
}

}  // namespace quorlen
