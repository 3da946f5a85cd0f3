#include "TaskRows/Reveal.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace quorlen {

int Reveal::revealedHeight(int height, qreal fraction)
{
    return int(std::lround(height * std::max<qreal>(0, fraction)));
}

QPainterPath Reveal::rows(const QRectF& bounds)
{
    QPainterPath path;
    path.addRect(bounds.adjusted(-40, 0, 40, 0));
    return path;
}

Reveal::Reveal(qreal fraction, QWidget* parent) : QWidget(parent), m_fraction(fraction)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Reveal::setContent(QWidget* content)
{
    if (m_content == content) return;
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
    place();
    updateGeometry();
}

void Reveal::setFraction(qreal fraction)
{
    if (m_fraction == fraction) return;
    m_fraction = fraction;
    updateGeometry();
    // A parent that lays out by size hints picks the new height up; without one, follow it.
    if (!parentWidget() || !parentWidget()->layout()) resize(width(), heightForWidth(width()));
}

int Reveal::contentHeight(int width) const
{
    if (!m_content) return 0;
    const int measured = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                        : m_content->sizeHint().height();
    return std::max(measured, m_content->minimumHeight());
}

int Reveal::heightForWidth(int width) const
{
    return revealedHeight(contentHeight(width), m_fraction);
}

QSize Reveal::sizeHint() const
{
    if (!m_content) return {0, 0};
    const int width = m_content->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize Reveal::minimumSizeHint() const
{
    if (!m_content) return {0, 0};
    return {m_content->minimumSizeHint().width(), 0};
}

bool Reveal::event(QEvent* event)
{
    // The content asks for a new size: measure again and pass the request on up.
    // So does the content's change while this was hidden, which reached no one.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void Reveal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void Reveal::place()
{
    // Children are clipped to this widget's bounds, which are as wide as the content: the
    // widened clip above cuts nothing more at the sides.
    if (m_content) m_content->setGeometry(0, 0, width(), contentHeight(width()));
}

}  // namespace quorlen
