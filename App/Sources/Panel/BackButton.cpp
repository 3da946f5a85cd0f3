/*
 * Draws a chevron turned to point left and runs the given action on a click, lighting up while the
 * pointer is over it.
 */
#include "Panel/BackButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Symbols.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

BackButton::BackButton(const QString& to, std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_to(to)
{
    setFixedSize(24, 24);
    setToolTip(u"Back to "_s + to);
    setAccessibleName(u"Back to "_s + to);
    // The connection owns the action for as long as the button lives; with an empty one a click
    // does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void BackButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::buttonRadius(), Metrics::buttonRadius());
        painter.fillPath(back, chromeColor(*this, Palette::Name::overlay));
    }
    // A quarter turn clockwise about the centre of the 24 by 24 button: the point (12, 18) lands
    // on (6, 12), so what pointed down points left.
    painter.translate(12, 12);
    painter.rotate(90);
    painter.translate(-12, -12);
    QPen pen(chromeColor(*this, hovering() ? Palette::Name::text : Palette::Name::dim), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(Symbols::chevron(QRectF(6, 6, 12, 12)));
}

}  // namespace quorlen
