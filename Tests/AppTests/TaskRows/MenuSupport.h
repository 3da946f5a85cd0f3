#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace quorlen::support {

// A menu's entries as a user reads them: each title (without the trailing column), "-" for a
// divider; a submenu by its title.
inline QStringList menuTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-")
                                         : action->text().section(u'\t', 0, 0));
    return titles;
}

// The entry titled `title` (before any tab), or null.
inline QAction* menuEntry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text().section(u'\t', 0, 0) == title) return action;
    return nullptr;
}

// The key an entry shows: its shortcut, or the key written in its trailing column.
inline QString menuKey(const QAction* action)
{
    return action->shortcut().isEmpty() ? action->text().section(u'\t', 1)
                                        : action->shortcut().toString();
}

inline QMenu* submenu(const QMenu& menu, const QString& title)
{
    const QAction* action = menuEntry(menu, title);
    return action ? action->menu() : nullptr;
}

// Opens the menu and clicks the entry with the mouse, as a user chooses it.
inline void choose(QMenu& menu, QAction* action)
{
    menu.popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(&menu)) return;
    const QPoint at = menu.actionGeometry(action).center();
    QTest::mouseMove(&menu, at);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
}

}  // namespace quorlen::support
