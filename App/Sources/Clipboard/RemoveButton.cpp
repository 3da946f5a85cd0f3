/*
 * Paints a bin in a fixed square and runs the given action on a click. The stroke colour comes
 * from tone(), and since a hover change calls update(), the next paint picks up the new colour.
 */
#include "Clipboard/RemoveButton.h"

#include "Panel/ChromeLook.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The square and the symbol are marks of a fixed size, not lengths of the type scale.
constexpr int kSide = 24;
constexpr qreal kSymbol = 12;

}  // namespace

RemoveButton::RemoveButton(std::function<void()> action, QWidget* parent) : Clickable(parent)
{
    setObjectName(u"removeButton"_s);
    setAccessibleName(u"Remove"_s);
    setToolTip(u"Remove"_s);
    setFixedSize(kSide, kSide);
    // The action is moved into the connection, which lives as long as the button. An empty action
    // makes the click do nothing instead of throwing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// Matches the fixed size set in the constructor, so layouts and the widget agree.
QSize RemoveButton::sizeHint() const
{
    return {kSide, kSide};
}

void RemoveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen stroke(chromeColor(*this, tone()), 1.2);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    // Centres the symbol: (24 - 12) / 2 puts the box at 6, 6. The points below are fractions of
    // its width, so the lid runs from x = 6.6 to 17.4.
    const QRectF box((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol);
    const qreal w = box.width();
    const QPointF a = box.topLeft();
    QPainterPath bin;
    // The lid with its handle, then the can narrowing to its foot, and two ribs.
    bin.moveTo(a + QPointF(0.05 * w, 0.22 * w));
    bin.lineTo(a + QPointF(0.95 * w, 0.22 * w));
    bin.moveTo(a + QPointF(0.35 * w, 0.22 * w));
    bin.lineTo(a + QPointF(0.38 * w, 0.06 * w));
    bin.lineTo(a + QPointF(0.62 * w, 0.06 * w));
    bin.lineTo(a + QPointF(0.65 * w, 0.22 * w));
    bin.moveTo(a + QPointF(0.15 * w, 0.22 * w));
    bin.lineTo(a + QPointF(0.22 * w, 0.96 * w));
    bin.lineTo(a + QPointF(0.78 * w, 0.96 * w));
    bin.lineTo(a + QPointF(0.85 * w, 0.22 * w));
    bin.moveTo(a + QPointF(0.40 * w, 0.38 * w));
    bin.lineTo(a + QPointF(0.42 * w, 0.80 * w));
    bin.moveTo(a + QPointF(0.60 * w, 0.38 * w));
    bin.lineTo(a + QPointF(0.58 * w, 0.80 * w));
    painter.drawPath(bin);
}

}  // namespace quorlen
