/*
 * Lays two click-through bands over the top and bottom edge of a scroll area and paints them in
 * the base colour. Scroll bar signals and the area's resize and show events lead to
 * geometryChanged, which works out how far the list is scrolled and whether more lies below. The
 * top band follows the scroll offset directly, while the bottom one eases through an animation
 * whose value is its opacity. Both bands read this shared state when they paint, so a change of
 * state has to be followed by an update.
 */
#include "Rows/CutOffFade.h"

#include "Panel/Motion.h"
#include "Panel/Palette.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace quorlen {

namespace {

// A band laid over the viewport that lets every click through and paints what it is told.
class Band : public QWidget {
public:
    Band(QWidget* parent, std::function<void(QPainter&, const QRect&, Look)> paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, rect(), Look::of(palette(), false));
    }

private:
    std::function<void(QPainter&, const QRect&, Look)> m_paint;
};

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(std::clamp<qreal>(alpha, 0, 1)));
    return colour;
}

}  // namespace

CutOffFade::CutOffFade(QAbstractScrollArea* area) : QObject(area), m_area(area)
{
    setObjectName(QStringLiteral("cutOffFade"));
    // The top fade hides rows as the list is scrolled: over the base colour, covering the rows
    // with it is the same as fading them out.
    m_top = new Band(area, [this](QPainter& painter, const QRect& rect, Look look) {
        // Scrolled by 2 of the 8 points, the content's opacity is 0.75, so the cover is painted at
        // 0.25. At rest nothing is painted.
        const qreal hidden = 1 - topOpacity(m_scrolled);
        if (hidden <= 0) return;
        const QColor base = Palette::base(look);
        painter.fillRect(QRectF(0, 0, rect.width(), kTopRest), withAlpha(base, hidden));
        QLinearGradient gradient(0, kTopRest, 0, kTopRest + kTopFade);
        gradient.setColorAt(0, withAlpha(base, hidden));
        // The gradient ends in the same colour at alpha 0, so only its opacity changes along the
        // way and no other tint shows.
        gradient.setColorAt(1, withAlpha(base, 0));
        painter.fillRect(QRectF(0, kTopRest, rect.width(), kTopFade), gradient);
    });
    m_top->setObjectName(QStringLiteral("topFade"));
    m_bottom = new Band(area, [this](QPainter& painter, const QRect& rect, Look look) {
        if (m_band <= 0) return;
        const QColor base = Palette::base(look);
        QLinearGradient gradient(0, 0, 0, rect.height());
        gradient.setColorAt(0, withAlpha(base, 0));
        gradient.setColorAt(1, base);
        painter.setOpacity(m_band);
        painter.fillRect(rect, gradient);
    });
    m_bottom->setObjectName(QStringLiteral("bottomFade"));

    m_bandFade.setObjectName(QStringLiteral("bandAnimation"));
    m_bandFade.setDuration(kBottomMs);
    m_bandFade.setEasingCurve(Motion::easeOut());
    connect(&m_bandFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_band = value.toReal();
        m_bottom->update();
    });

    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { geometryChanged(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { geometryChanged(); });
    // The filter, the first placing and the first state come last because they use both bands and
    // the animation set up above.
    area->installEventFilter(this);
    place();
    geometryChanged();
}

bool CutOffFade::more(qreal offset, qreal visibleHeight, qreal contentHeight)
{
    return offset + visibleHeight < contentHeight - 1;
}

qreal CutOffFade::scrolled(qreal offset)
{
    return std::clamp<qreal>(offset, 0, kTopRest);
}

void CutOffFade::geometryChanged()
{
    const QScrollBar* bar = m_area->verticalScrollBar();
    const qreal visible = m_area->viewport()->height();
    const qreal offset = bar->value();
    // The scroll bar's range is the content's height less the visible height.
    const qreal content = visible + bar->maximum() - bar->minimum();
    // With 300 visible and a scroll range of 0 to 200 the content is 500. Offset 198 still has
    // more below, while 199 is within the 1 point of slack and counts as the end.
    const bool nowMore = more(offset, visible, content);
    const qreal nowScrolled = scrolled(offset);
    // The value is clamped, so scrolling on beyond 8 points leaves it unchanged and repaints
    // nothing.
    if (nowScrolled != m_scrolled) {
        m_scrolled = nowScrolled;
        m_top->update();
    }
    if (nowMore != m_more) {
        m_more = nowMore;
        m_bandFade.stop();
        // Starting from the present opacity lets a fade that is turned round halfway go on from
        // there without a jump.
        m_bandFade.setStartValue(m_band);
        m_bandFade.setEndValue(m_more ? 1.0 : 0.0);
        m_bandFade.start();
    }
}

bool CutOffFade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        place();
        geometryChanged();
    }
    return QObject::eventFilter(watched, event);
}

void CutOffFade::place()
{
    const QRect viewport = m_area->viewport()->geometry();
    m_top->setGeometry(viewport.left(), viewport.top(), viewport.width(), int(kTopRest + kTopFade));
    // QRect's bottom is the last row inside, hence the 1: a viewport 300 high from 0 has bottom
    // 299, and the band starts at 256.
    m_bottom->setGeometry(viewport.left(), viewport.bottom() + 1 - int(kBottomBand),
                          viewport.width(), int(kBottomBand));
    // The bands are siblings of the viewport, so they must be raised to lie over it.
    m_top->raise();
    m_bottom->raise();
}

CutOffFade* fadesWhereCutOff(QAbstractScrollArea* area)
{
    return new CutOffFade(area);
}

}  // namespace quorlen
