#include "TaskRows/MenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace quorlen {

namespace {

// The enabled entry of the menu, or of a menu inside it, whose key is `pressed`.
QAction* entryFor(const QMenu& menu, const QKeySequence& pressed)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isEnabled()) continue;
        if (const QMenu* inner = action->menu()) {
            if (QAction* found = entryFor(*inner, pressed)) return found;
            continue;
        }
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) return action;
    }
    return nullptr;
}

}  // namespace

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
    // As in a menu bar, the keys of the entries in submenus work from the menu around them.
    QAction* action = entryFor(*menu, QKeySequence(press->key()));
    if (!action) return false;
    // Close the whole chain of menus first, as choosing with the mouse does.
    for (QWidget* open = menu; auto* shown = qobject_cast<QMenu*>(open);
         open = shown->parentWidget())
        shown->hide();
    action->trigger();
    return true;
}

}  // namespace quorlen
