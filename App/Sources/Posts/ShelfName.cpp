/*
 * Draws a shelf's heading as a bare line of text that can act as a button, and opens the project's
 * menu from it. The constructor settles which of the two forms it takes; in scope it returns
 * before the click is connected, so `pick` is dropped while the menu still works. Right click, the
 * Menu key and Shift+F10 all end in `showMenu`.
 */
#include "Posts/ShelfName.h"

#include "Panel/ChromeLook.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

ShelfName::ShelfName(const QString& name, bool inScope, std::function<void()> pick, MenuOf menu,
                     QWidget* parent)
    : Clickable(parent, Form::view), m_inScope(inScope), m_menu(std::move(menu))
{
    setObjectName(u"shelfName"_s);
    setText(name);
    setFont(Typeface::sized(13, QFont::DemiBold));
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (inScope) {
        // Nothing to pick on the project's own page: the name is a heading, not a control.
        setAccessibleRole(QAccessible::StaticText);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setToolTip(u"Show every one"_s);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [pick = std::move(pick)] {
        if (pick) pick();
    });
}

QSize ShelfName::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up with a pixel to spare, so a name 80.2 wide asks for 82 and is not elided at its
    // own preferred width.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 1,
                 int(std::ceil(metrics.height())));
}

void ShelfName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    painter.setPen(chromeColor(*this, Palette::Name::text));
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
    painter.drawText(QPointF(0, metrics.ascent()), shown);
    if (!underlined()) return;
    const qreal y = metrics.ascent() + metrics.underlinePos();
    painter.setPen(QPen(chromeColor(*this, Palette::Name::faint), 1));
    // The line is as long as the text really drawn, so under an elided name it stops at the
    // ellipsis.
    painter.drawLine(QPointF(0, y), QPointF(metrics.horizontalAdvance(shown), y));
}

void ShelfName::showMenu(const QPoint& at)
{
    // Checked before the menu is built, so a second request while one is open makes no new menu.
    // The guarded pointer turns null once the menu is deleted, and the next request goes through.
    if (m_shown && m_shown->isVisible()) return;
    if (!m_menu) return;
    m_shown = PopupMenu::show(m_menu(), at);
}

void ShelfName::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A request that did not come from the mouse has no useful pointer position, so the menu opens
    // at the name's bottom left corner.
    showMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                         : mapToGlobal(QPoint(0, height())));
}

void ShelfName::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that it does not spoil the exact modifier comparisons
    // below.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    // A held key does not ask for the menu again; its repeats go on to the base class.
    if ((menuKey || shiftF10) && !event->isAutoRepeat()) {
        event->accept();
        showMenu(mapToGlobal(QPoint(0, height())));
        return;
    }
    Clickable::keyPressEvent(event);
}

}  // namespace quorlen
