/*
 * Paints one horizontal slice of a card in two layers: the slice fills the surface behind its
 * line, and a see-through child draws the outline over it. Both read the same top and bottom flags
 * when they paint, so a change of edges needs a repaint but no new layout. The overlay is outside
 * the layout and is sized by hand.
 */
#include "TaskRows/CardSlice.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "TaskRows/CardEdge.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// The edge, laid over the line so the line's own background never hides it; clicks go through.
class EdgeOverlay final : public QWidget {
public:
    explicit EdgeOverlay(CardSlice* slice) : QWidget(slice), m_slice(slice)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // Nothing is erased behind the outline, so the line below it stays visible.
        setAttribute(Qt::WA_NoSystemBackground, true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Palette::edge(Look::of(palette(), false)), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(CardEdge{m_slice->top(), m_slice->bottom()}.path(QRectF(rect())));
    }

private:
    CardSlice* m_slice;
};

}  // namespace

CardSlice::CardSlice(QWidget* line, bool top, bool bottom, QWidget* parent)
    : QWidget(parent), m_line(line), m_edge(nullptr), m_top(top), m_bottom(bottom)
{
    setObjectName(QStringLiteral("cardSlice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The line takes the slice's full width; its own vertical policy still governs its height.
    line->setSizePolicy(QSizePolicy::Expanding, line->sizePolicy().verticalPolicy());
    layout->addWidget(line);
    m_edge = new EdgeOverlay(this);
    m_edge->raise();
}

void CardSlice::setEdges(bool top, bool bottom)
{
    if (top == m_top && bottom == m_bottom) return;
    m_top = top;
    m_bottom = bottom;
    update();
    m_edge->update();
}

qreal CardSlice::radius()
{
    return Metrics::cardRadius();
}

QPainterPath CardSlice::fill(const QRectF& rect, bool top, bool bottom)
{
    // Qualified, because the local name hides the function.
    const qreal radius = CardSlice::radius();
    const qreal topRadius = top ? radius : 0;
    const qreal bottomRadius = bottom ? radius : 0;
    QPainterPath path;
    // Runs clockwise from the top left. With only the top rounded, a radius of 10 and a 100 × 40
    // rectangle at the origin, it goes from (10, 0) to (90, 0), by an arc to (100, 10), then to
    // (100, 40), (0, 40) and (0, 10), and by an arc back to the start.
    path.moveTo(rect.left() + topRadius, rect.top());
    path.lineTo(rect.right() - topRadius, rect.top());
    if (top)
        path.arcTo(QRectF(rect.right() - 2 * radius, rect.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - bottomRadius);
    if (bottom)
        path.arcTo(
            QRectF(rect.right() - 2 * radius, rect.bottom() - 2 * radius, 2 * radius, 2 * radius),
            0, -90);
    path.lineTo(rect.left() + bottomRadius, rect.bottom());
    if (bottom)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * radius, 2 * radius, 2 * radius), 270,
                   -90);
    path.lineTo(rect.left(), rect.top() + topRadius);
    if (top) path.arcTo(QRectF(rect.left(), rect.top(), 2 * radius, 2 * radius), 180, -90);
    path.closeSubpath();
    return path;
}

void CardSlice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(fill(QRectF(rect()), m_top, m_bottom),
                     Palette::surface(Look::of(palette(), false)));
}

void CardSlice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_edge->setGeometry(rect());
    // Raised again, so a child added since then cannot cover the outline.
    m_edge->raise();
}

}  // namespace quorlen
