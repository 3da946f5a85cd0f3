/*
 * Draws a round close button and closes whichever window holds it when clicked. The colours come
 * from the window's active state and the button's own pressed and hover state, read afresh at each
 * paint, so a change of activation only has to ask for a repaint.
 */
#include "Welcome/CloseLight.h"

#include "Panel/Palette.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

CloseLight::CloseLight(const QString& hint, QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(24, 24);
    setToolTip(hint);
    setAccessibleName(u"Close"_s);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // The window is looked up at the click, so the button may be moved to another parent. close()
    // asks the window through its close event, which can still refuse.
    connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

bool CloseLight::event(QEvent* event)
{
    // Redraw with the window's active or inactive look.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QAbstractButton::event(event);
}

void CloseLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Six pixels off each side of the 24 leave a circle 12 across, while the whole square takes
    // the click. The cross goes in another 3.5, which makes it 5 across.
    const QRectF light = QRectF(rect()).adjusted(6, 6, -6, -6);
    const bool active = window()->isActiveWindow();
    QColor fill = active ? Palette::closeLight() : palette().color(QPalette::Mid);
    if (isDown()) fill = fill.darker(120);
    painter.setPen(QPen(fill.darker(115), 0.5));
    painter.setBrush(fill);
    painter.drawEllipse(light);
    if (underMouse() || isDown()) {
        painter.setPen(QPen(Palette::closeMark(), 1.1, Qt::SolidLine, Qt::RoundCap));
        const QRectF mark = light.adjusted(3.5, 3.5, -3.5, -3.5);
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
    }
}

}  // namespace quorlen
