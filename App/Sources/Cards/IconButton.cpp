/*
 * Paints a symbol in the middle of a square and runs the given action on a click. Painting reads
 * the hover state each time, for both the background and the symbol's colour, and a hover change
 * asks for a repaint.
 */
#include "Cards/IconButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

IconButton::IconButton(const QString& symbol, const QString& help, std::function<void()> action,
                       QWidget* parent)
    : Clickable(parent), m_symbol(symbol), m_action(std::move(action))
{
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

int IconButton::side()
{
    return Metrics::scaled(24, 13);
}

int IconButton::overhang()
{
    return Metrics::scaled(6, 13);
}

QSize IconButton::sizeHint() const
{
    return QSize(side(), side());
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The square keeps its full size and is centred even in a lower widget. With a side of 24 and
    // a height of 12 its top is at -6, so it is cut evenly above and below.
    const QRectF square((width() - side()) / 2.0, (height() - side()) / 2.0, side(), side());
    if (hovering()) {
        QPainterPath shape;
        shape.addRoundedRect(square, 6, 6);
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
    const qreal symbolSide = Metrics::scaledF(13, 13);
    const QRectF box(square.center().x() - symbolSide / 2, square.center().y() - symbolSide / 2,
                     symbolSide, symbolSide);
    // Drawn after the background so that the symbol lies on top.
    Symbols::draw(painter, m_symbol, box,
                  chromeColor(*this, hovering() ? Palette::Name::text : Palette::Name::dim));
}

}  // namespace quorlen
