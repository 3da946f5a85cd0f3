/*
 * Fills a submenu from the opener's applications, asked for once per call; choosing an entry hands
 * the file and that application's URL back to the opener.
 */
#include "TaskRows/OpenWithMenu.h"

#include "TaskRows/ItemActions.h"

#include <QAction>
#include <QMenu>

namespace quorlen {

OpenWithMenu::OpenWithMenu(QUrl url, ItemActions& opener) : m_url(std::move(url)), m_opener(opener)
{
}

QMenu* OpenWithMenu::addTo(QMenu& menu) const
{
    QMenu* sub = menu.addMenu(QStringLiteral("Open With"));
    const std::vector<ItemActions::App> apps = m_opener.apps(m_url);
    for (size_t index = 0; index < apps.size(); ++index) {
        // The divider goes in before the second entry, so a lone default has none.
        if (index == 1) sub->addSeparator();
        QAction* action = sub->addAction(apps[index].name);
        // The action captures no `this`, so the menu may outlive this object but not the opener.
        ItemActions* opener = &m_opener;
        QObject::connect(
            action, &QAction::triggered, action,
            [opener, file = m_url, app = apps[index].url] { opener->openWith(file, app); });
    }
    return sub;
}

}  // namespace quorlen
