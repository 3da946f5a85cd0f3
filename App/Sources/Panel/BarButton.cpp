/*
 * Paints one filter bar button from its Spec and passes clicks to an action. The Spec is set only
 * in the constructor, so a new state takes a new button. The size hint and the painting use the
 * same symbol slot and title font, so the two must be changed together.
 */
#include "Panel/BarButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

constexpr double symbolSize = 15;

}  // namespace

BarButton::BarButton(Spec spec, std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_spec(std::move(spec))
{
    setEnabled(m_spec.enabled);
    setToolTip(m_spec.title);
    setAccessibleName(m_spec.title);
    setCheckable(false);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// The on state is told as selection, since the button itself is not checkable.
void BarButton::describeState(QAccessible::State& state) const
{
    state.selectable = true;
    state.selected = m_spec.on;
}

QFont BarButton::titleFont() const
{
    return Typeface::sized(12, QFont::Medium);
}

QSize BarButton::sizeHint() const
{
    int width = int(symbolSize);
    // A gap of 4, the title, and 12 for the two sides: a title 30 wide gives 15 + 4 + 30 + 12 =
    // 61. A bare symbol is widened from 15 to 24 below.
    if (m_spec.named) width += 4 + QFontMetrics(titleFont()).horizontalAdvance(m_spec.title) + 12;
    return {std::max(24, width), 28};
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_spec.on) {
        QPainterPath shape;
        // The shape stops one unit above the bottom edge, which leaves room for the shadow drawn
        // one unit lower.
        shape.addRoundedRect(bounds.adjusted(0, 0, 0, -1), Metrics::controlRadius(),
                             Metrics::controlRadius());
        painter.fillPath(shape.translated(0, 1), Palette::shadow(26));
        painter.fillPath(shape, chromeColor(*this, Palette::Name::surface));
    }
    // Disabled comes first, so a disabled button stays faint even while on or hovered.
    const QColor color = !m_spec.enabled             ? chromeColor(*this, Palette::Name::faint)
                         : (m_spec.on || hovering()) ? chromeColor(*this, Palette::Name::text)
                                                     : chromeColor(*this, Palette::Name::dim);
    const double size = symbolSize * m_spec.scale;
    // The slot keeps its width whatever the scale, and the symbol is centred in it: at 0.88 it is
    // 13.2 wide and starts 0.9 further right, so the title does not move.
    const double left = m_spec.named ? 6 : (bounds.width() - symbolSize) / 2;
    const QRectF box(left + (symbolSize - size) / 2, (bounds.height() - size) / 2, size, size);
    Symbols::draw(painter, m_spec.symbol, box, color, m_spec.scale < 1 ? 1.7 : 1.3);
    if (m_spec.named) {
        painter.setFont(titleFont());
        painter.setPen(color);
        painter.drawText(QRectF(left + symbolSize + 4, 0, bounds.width(), bounds.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_spec.title);
    }
}

}  // namespace quorlen
