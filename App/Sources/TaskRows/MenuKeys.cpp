#include "TaskRows/MenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace quorlen {

MenuKeys::MenuKeys(QMenu& menu) : QObject(&menu)
{
    setObjectName(QStringLiteral("menuKeys"));
    menu.installEventFilter(this);
}

void MenuKeys::attach(QMenu& menu)
{
    if (menu.findChild<MenuKeys*>(QStringLiteral("menuKeys"), Qt::FindDirectChildrenOnly)) return;
    new MenuKeys(menu);
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* press = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        press->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (!menu || modifiers != Qt::NoModifier) return false;
    const QKeySequence pressed(press->key());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled() || action->menu()) continue;
        if (action->shortcut().isEmpty() || action->shortcut() != pressed) continue;
        // Close the whole chain of menus first, as choosing with the mouse does.
        for (QWidget* open = menu; auto* shown = qobject_cast<QMenu*>(open);
             open = shown->parentWidget())
            shown->hide();
        action->trigger();
        return true;
    }
    return false;
}

}  // namespace quorlen
