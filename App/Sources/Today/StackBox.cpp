/*
 * Paints a fixed-size button of two overlapping rounded squares and runs a callback when clicked.
 * The constructor turns the task count into the tooltip and accessible name and does not store it,
 * so the drawing does not depend on it. Colours are read from the palette and the hover state at
 * each paint.
 */
#include "Today/StackBox.h"

#include "Panel/Palette.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int kBox = 18;
constexpr int kReach = 3;
constexpr qreal kStroke = 1.5;

// A rounded square stroked inside its edge.
QPainterPath square(const QRectF& box)
{
    QPainterPath path;
    // A pen is centred on its path, so the path is inset by half the stroke, 0.75 on each side, to
    // keep the whole line within the box: a 14-point box gets a 12.5-point path.
    const QRectF inside = box.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    path.addRoundedRect(inside, 4, 4);
    return path;
}

}  // namespace

StackBox::StackBox(qsizetype count, std::function<void()> action, QWidget* parent)
    : Clickable(parent)
{
    setObjectName(u"stackBox"_s);
    setCursor(Qt::PointingHandCursor);
    setToolTip(help(count));
    setAccessibleName(accessibleLabel(count));
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QString StackBox::help(qsizetype count)
{
    if (count == 0) return u"End the focus"_s;
    if (count == 1) return u"Tick its open task"_s;
    return u"Tick all "_s + QString::number(count);
}

QString StackBox::accessibleLabel(qsizetype count)
{
    if (count == 0) return u"End the focus"_s;
    return u"Tick all "_s + QString::number(count) + u" open tasks"_s;
}

QSize StackBox::sizeHint() const
{
    return {kBox + 2 * kReach, kBox + 2 * kReach};
}

void StackBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    const QColor stroke = hovering() ? Palette::moss(look) : Palette::faint(look);
    // The area is aligned bottom-leading: the front square sits in its bottom-left corner and
    // the one behind 4 points right and up.
    const QRectF area(kReach, kReach, kBox, kBox);
    // With the area at 3 to 21 on both axes, this covers x 3 to 17 and y 7 to 21; the one behind
    // covers x 7 to 19 and y 5 to 17.
    const QRectF front(area.left(), area.bottom() - 14, 14, 14);
    const QRectF behind(front.left() + 4, front.bottom() - 4 - 12, 12, 12);
    QColor faded = stroke;
    faded.setAlphaF(faded.alphaF() * 0.6);
    painter.setPen(QPen(faded, kStroke));
    painter.drawPath(square(behind));
    const QPainterPath top = square(front);
    // The fill goes over the lines of the square behind, so this order puts the front one on top.
    painter.fillPath(top, Palette::raised(look));
    painter.setPen(QPen(stroke, kStroke));
    painter.drawPath(top);
}

}  // namespace quorlen
