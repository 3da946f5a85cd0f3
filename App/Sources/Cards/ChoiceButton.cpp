/*
 * Draws one answer as bare text and, on a click, either runs its action or opens its menu just
 * below itself. The menu is built afresh at each click. Size hint and painting both read the
 * current font, so a font set from outside changes the two together.
 */
#include "Cards/ChoiceButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/PopupMenu.h"

#include <QMenu>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

ChoiceButton::ChoiceButton(Choice choice, QWidget* parent)
    : Clickable(parent), m_choice(std::move(choice))
{
    setText(m_choice.menu ? m_choice.title + u" \u25BE"_s : m_choice.title);
    setAccessibleName(m_choice.title);
    if (m_choice.menu) setAccessibleRole(QAccessible::ButtonMenu);
    connect(this, &QAbstractButton::clicked, this, &ChoiceButton::chosen);
}

void ChoiceButton::chosen()
{
    // A menu comes before an action: when a choice has both, only the menu is used.
    if (!m_choice.menu) {
        if (m_choice.action) m_choice.action();
        return;
    }
    PopupMenu::show(m_choice.menu(), mapToGlobal(QPoint(0, height())));
}

void ChoiceButton::setColour(Palette::Name colour)
{
    m_colour = colour;
    update();
}

QSize ChoiceButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void ChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(chromeColor(*this, m_colour));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace quorlen
