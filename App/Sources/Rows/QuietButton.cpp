/*
 * Paints a button's title, and a rounded fill if one is set, from palette names. The setters store
 * values and ask for a repaint; the colours are looked up at each paint, so no resolved colour has
 * to be refreshed when the palette changes. The padding goes into both the size hint and the
 * painting, which keeps the two in step.
 */
#include "Rows/QuietButton.h"

#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

QuietButton::QuietButton(const QString& title, QWidget* parent) : Clickable(parent)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
}

QuietButton* QuietButton::bordered(const QString& title, QWidget* parent)
{
    auto* made = new QuietButton(title, parent);
    made->setFont(Typeface::sized(12, QFont::Medium));
    made->setColours(Palette::Name::text);
    made->setFill(
        Palette::Name::overlay, Metrics::buttonRadius(),
        QMargins(Metrics::scaled(12), Metrics::scaled(4), Metrics::scaled(12), Metrics::scaled(4)));
    return made;
}

// Leaving `hovered` out clears an earlier hover colour, so the title then keeps one colour.
void QuietButton::setColours(Palette::Name colour, std::optional<Palette::Name> hovered)
{
    m_colour = colour;
    m_hovered = hovered;
    update();
}

void QuietButton::setFill(std::optional<Palette::Name> fill, qreal radius, QMargins padding)
{
    m_fill = fill;
    m_radius = radius;
    m_padding = padding;
    // The padding is part of the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

Palette::Name QuietButton::shownColour() const
{
    return hovering() && m_hovered ? *m_hovered : m_colour;
}

QSize QuietButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up so that a fraction does not cut the title: 40.2 wide with 12 on either side gives
    // 65.
    return QSize(
        int(std::ceil(metrics.horizontalAdvance(text()))) + m_padding.left() + m_padding.right(),
        int(std::ceil(metrics.height())) + m_padding.top() + m_padding.bottom());
}

void QuietButton::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_fill) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(shape, Palette::color(*m_fill, look));
    }
    painter.setFont(font());
    painter.setPen(Palette::color(shownColour(), look));
    painter.drawText(rect().marginsRemoved(m_padding), Qt::AlignCenter, text());
}

}  // namespace quorlen
