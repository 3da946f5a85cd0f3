/*
 * Draws the three-dot button and opens its menu. Each click asks the stored function for a new
 * menu, whose size hint decides where it opens.
 */
#include "Panel/MoreButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/PopupMenu.h"

#include <QPainter>

namespace quorlen {

MoreButton::MoreButton(std::function<std::unique_ptr<QMenu>()> menu, QWidget* parent)
    : Clickable(parent, Form::view), m_menu(std::move(menu))
{
    setFixedSize(24, 28);
    setToolTip(QStringLiteral("Hide Panel, Settings…, About, Help, Quit"));
    setAccessibleName(QStringLiteral("Quorlen menu"));
    setAccessibleRole(QAccessible::ButtonMenu);
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this, &MoreButton::popMenu);
}

QPoint MoreButton::menuPosition(QSize menuSize) const
{
    // A menu 180 wide opens at x = 24 - 180 = -156 and y = 28 + 4 = 32.
    return {width() - menuSize.width(), height() + 4};
}

void MoreButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chromeColor(*this, Palette::Name::dim));
    const double cx = width() / 2.0;
    // Three dots of 3 with two gaps of 2.5 make 14, so in a height of 28 they start at 7, 12.5 and
    // 18.
    const double top = (height() - (3 * 3 + 2 * 2.5)) / 2;
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QRectF(cx - 1.5, top + i * 5.5, 3, 3));
}

void MoreButton::popMenu()
{
    if (!m_menu) return;
    std::unique_ptr<QMenu> menu = m_menu();
    if (!menu) return;
    const QPoint at = mapToGlobal(menuPosition(menu->sizeHint()));
    // The position is computed first because the menu is given away here.
    PopupMenu::show(std::move(menu), at);
}

}  // namespace quorlen
