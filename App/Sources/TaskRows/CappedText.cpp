/*
 * Switches one content widget between the plain layout and a scroll area of limited height. While
 * open, measure() takes the content's full height, fixes the scroller's height and goes on to
 * scrolled(), which works out whether the end is in view, and shapeFade(), which masks the bottom
 * if it is not. Resizes, show events and the content's layout requests lead to measure(); scroll
 * bar changes enter at scrolled(). Wheel turns past an end are handled apart, as an offset added
 * to the content's position.
 */
#include "TaskRows/CappedText.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Settings/SettingsType.h"
#include "TaskRows/PanelHeight.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quorlen {

CappedText::CappedText(bool open, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_open(open), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("cappedText"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_content->installEventFilter(this);
    arrange();
}

CappedText::~CappedText() = default;

qreal CappedText::cap(qreal panelHeight, qreal base)
{
    // At a body size of 13, a panel height of 400 gives max(60, 200 - 96) = 104, while 300 gives
    // max(60, 54) = 60; the floor takes over below 312.
    return std::max(60 * base / 13, panelHeight / 2 - 96 * base / 13);
}

qreal CappedText::cap() const
{
    return cap(PanelHeight::of(this), SettingsType::base());
}

void CappedText::setOpen(bool open)
{
    // arrange() builds a new scroller each time it runs for the open state, so it must run only on
    // a real change.
    if (open == m_open) return;
    m_open = open;
    arrange();
}

bool CappedText::fading() const
{
    return m_open && m_height > cap() && !m_atEnd;
}

void CappedText::arrange()
{
    if (!m_open) {
        m_layout->addWidget(m_content);
        if (m_scroller) {
            m_scroller->takeWidget();
            m_scroller->deleteLater();
            m_scroller = nullptr;
            // The effect belongs to the scroller it was set on and goes with it, so the pointer is
            // cleared for shapeFade() to test.
            m_fade = nullptr;
        }
        m_springBack.reset();
        m_bounce = 0;
        m_content->show();
        m_atEnd = true;
        return;
    }
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("cappedScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setWidgetResizable(true);
    m_scroller->viewport()->setAutoFillBackground(false);
    m_scroller->setAutoFillBackground(false);
    m_layout->removeWidget(m_content);
    m_scroller->setWidget(m_content);
    // QScrollArea::setWidget turns the content's background filling on, so this has to come after
    // it.
    m_content->setAutoFillBackground(false);
    m_layout->addWidget(m_scroller);
    connect(m_scroller->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { scrolled(); });
    // A change of content height can move the end without moving the scroll value, so the range is
    // watched too.
    connect(m_scroller->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { scrolled(); });
    m_scroller->viewport()->installEventFilter(this);
    // The fade is a mask over the scroller, so it fades the text into whatever lies behind.
    m_fade = new QGraphicsOpacityEffect(m_scroller);
    m_fade->setOpacity(1);
    m_scroller->setGraphicsEffect(m_fade);
    measure();
}

void CappedText::measure()
{
    if (!m_open || !m_scroller) return;
    const int width = std::max(1, this->width());
    const int natural = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : -1;
    // A content without a size hint of its own is as high as its minimum allows.
    m_height = natural >= 0
                   ? natural
                   : std::min(m_content->sizeHint().expandedTo(m_content->minimumSize()).height(),
                              m_content->maximumHeight());
    m_scroller->setFixedHeight(int(std::ceil(std::min(m_height, cap()))));
    scrolled();
}

void CappedText::scrolled()
{
    if (!m_scroller) return;
    const qreal offset = m_scroller->verticalScrollBar()->value();
    const qreal visible = m_scroller->viewport()->height();
    // With a height of 300 and 104 visible, an offset of 195 already counts as the end, since 195
    // + 104 = 299.
    m_atEnd = offset + visible >= m_height - 1;
    shapeFade();
}

void CappedText::shapeFade()
{
    if (!m_fade) return;
    if (!fading()) {
        m_fade->setEnabled(false);
        return;
    }
    const qreal bottom = m_scroller->height();
    // Only the mask's alpha counts: black keeps the text and transparent hides it. For a scroller
    // 104 high the gradient runs from 86 to 104.
    QLinearGradient mask(0, bottom - fadeHeight, 0, bottom);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    m_fade->setOpacityMask(mask);
    m_fade->setEnabled(true);
}

bool CappedText::bouncing() const
{
    return m_springBack && m_springBack->running();
}

void CappedText::overscroll(qreal by)
{
    // The text gives less the farther it stands past its end.
    const qreal room = 1 - std::min(1.0, std::abs(m_bounce) / bounceReach);
    // One wheel notch passes in 24, so from rest the text moves 24 × 0.3 = 7.2; a second notch at
    // that point adds 7.2 × (1 - 7.2 / 36) = 5.76.
    m_bounce = std::clamp(m_bounce + by * 0.3 * room, -bounceReach, bounceReach);
    placeBounce();
    const qreal from = m_bounce;
    m_springBack =
        std::make_unique<Tween>(MotionEnvironment::of(this).timers, Tween::springDuration,
                                Tween::spring(), [this, from](double value) {
                                    m_bounce = from * (1 - value);
                                    placeBounce();
                                });
}

void CappedText::placeBounce()
{
    if (!m_scroller) return;
    const int offset = m_scroller->verticalScrollBar()->value();
    // The scroll area holds the content at minus the scroll offset, so the bounce is added to that
    // place rather than replacing it.
    m_content->move(m_content->x(), int(std::lround(m_bounce)) - offset);
}

bool CappedText::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroller && watched == m_scroller->viewport() && event->type() == QEvent::Wheel) {
        // Only text taller than its cap gives, and not with reduced motion.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QScrollBar* bar = m_scroller->verticalScrollBar();
        const int turn = wheel->angleDelta().y();
        const bool pastTop = turn > 0 && bar->value() <= bar->minimum();
        const bool pastEnd = turn < 0 && bar->value() >= bar->maximum();
        if (m_height > cap() && (pastTop || pastEnd) && !MotionEnvironment::of(this).reduced)
            overscroll(turn / 120.0 * 24);
    }
    if (watched == m_content &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        measure();
    // The base returns false, so the scroll area still handles the wheel events seen here.
    return QWidget::eventFilter(watched, event);
}

void CappedText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    measure();
}

void CappedText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    measure();
}

}  // namespace quorlen
