/*
 * Draws a small arrow button and runs the action given at construction when it is clicked. One
 * flag picks the wording and the turn of the chevron, while each paint asks colour() and opacity()
 * again, so the look follows the enabled and hover state.
 */
#include "Today/PeekButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/PlatformWording.h"
#include "Panel/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

PeekButton::PeekButton(bool back, bool enabled, std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_back(back)
{
    setEnabled(enabled);
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(back ? PlatformWording::hint(QStringLiteral("Back"), Qt::Key_Left, Qt::AltModifier)
                    : PlatformWording::hint(QStringLiteral("Next in the queue"), Qt::Key_Right,
                                            Qt::AltModifier));
    setAccessibleName(back ? QStringLiteral("Back in the focus queue")
                           : QStringLiteral("Next in the focus queue"));
    // The action may be empty; calling an empty std::function would throw.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// The disabled check comes first, so a disabled arrow stays faint even under the pointer.
Palette::Name PeekButton::colour() const
{
    if (!isEnabled()) return Palette::Name::faint;
    return hovering() ? Palette::Name::text : Palette::Name::dim;
}

void PeekButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    // The origin moves to the centre before the turn, so the chevron's box of -6 to 6 stays in the
    // middle, covering 6 to 18 of the 24 points each way.
    painter.translate(width() / 2.0, height() / 2.0);
    // The chevron points down: a quarter turn clockwise points it left, anticlockwise right.
    painter.rotate(m_back ? 90 : -90);
    const QPainterPath shape = Symbols::chevron(QRectF(-6, -6, 12, 12));
    QPen pen(chromeColor(*this, colour()), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

}  // namespace quorlen
