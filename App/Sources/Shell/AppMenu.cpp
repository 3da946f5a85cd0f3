/*
 * Makes a new menu on each call of make from the callbacks given at construction, and puts the
 * keys that work without an open menu on a window. The menu's actions hold copies of the callbacks
 * but only a pointer to the preferences, so a menu may outlive this object but not the
 * preferences.
 */
#include "Shell/AppMenu.h"

#include "Model/Preferences.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace quorlen {

AppMenu::AppMenu(Actions actions, Preferences& preferences)
    : m_actions(std::move(actions)), m_preferences(preferences)
{
}

QUrl AppMenu::helpURL()
{
    return QUrl(u"https://quorlen.app/help/"_s);
}

std::unique_ptr<QMenu> AppMenu::make(const std::function<void()>& hidePanel,
                                     const std::vector<QAction*>& p0) const
{
    auto menu = std::make_unique<QMenu>();
    for (QAction* item : p0) {
        // addAction does not take ownership, so the item is made a child of the menu and is
        // deleted with it.
        item->setParent(menu.get());
        menu->addAction(item);
    }
    if (!p0.empty()) menu->addSeparator();

    if (hidePanel) {
        QAction* hide = menu->addAction(u"Hide Panel"_s, hidePanel);
        hide->setShortcut(QKeySequence(u"Ctrl+W"_s));
    } else {
        menu->addAction(u"Show Panel"_s, m_actions.showPanel);
    }
    Preferences* preferences = &m_preferences;
    // A click flips the stored value and does not read the check mark, which is set only once,
    // when the menu is made.
    QAction* quiet = menu->addAction(
        u"Quiet"_s, [preferences] { preferences->setQuietMode(!preferences->quietMode()); });
    quiet->setCheckable(true);
    quiet->setChecked(m_preferences.quietMode());
    menu->addSeparator();
    menu->addAction(u"Settings…"_s, m_actions.showSettings)->setShortcut(QKeySequence(u"Ctrl+,"_s));
    menu->addSeparator();
    menu->addAction(u"About Quorlen"_s, m_actions.showAbout);
    menu->addAction(u"Quorlen Help"_s, [open = m_actions.openURL] { open(helpURL()); });
    menu->addSeparator();
    menu->addAction(u"Quit Quorlen"_s, m_actions.quit)->setShortcut(QKeySequence(u"Ctrl+Q"_s));
    return menu;
}

void AppMenu::addKeys(QWidget& window) const
{
    auto add = [&window](const QString& keys, std::function<void()> run) {
        // The window owns the action. Call addKeys once per window: Qt treats keys shared by two
        // active actions as ambiguous and triggers neither.
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &window, std::move(run));
        window.addAction(action);
    };
    add(u"Ctrl+Q"_s, m_actions.quit);
    add(u"Ctrl+,"_s, m_actions.showSettings);
}

}  // namespace quorlen
