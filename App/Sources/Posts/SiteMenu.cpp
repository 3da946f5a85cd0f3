/*
 * Builds a fresh menu for a site and hands it to the caller. The handlers run after make has
 * returned, so they hold copies of the site's data and guarded pointers to the controller and
 * panel, which they check before use. Items that need the folder on disk appear only when its root
 * has an address.
 */
#include "Posts/SiteMenu.h"

#include "Panel/PanelState.h"
#include "Panel/PlatformWording.h"
#include "Posts/PostsController.h"
#include "Snapshot/IndexSnapshot.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen::SiteMenu {

namespace {

// The action is both sender and context of the connection, so the handler goes away with the
// action, which the menu owns.
template <class Action>
QAction* item(QMenu& menu, const QString& title, Action action)
{
    QAction* added = menu.addAction(title);
    QObject::connect(added, &QAction::triggered, added, std::move(action));
    return added;
}

// Back to all sites when the Posts tab shows this site now.
void leaveScope(PanelState* state, const QString& name)
{
    // A scope is compared by the site's name, so another scope is left alone.
    if (state && state->scope(PanelState::Tab::posts) == name) state->setScope(u"All sites"_s);
}

}  // namespace

std::unique_ptr<QMenu> make(const HugoSite& site, PostsController& posts, PanelState& state)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(u"siteMenu"_s);
    const PostsController::System& system = posts.system();
    QPointer<PostsController> controller(&posts);
    QPointer<PanelState> panel(&state);

    if (const auto root = posts.library().url(site.ref.root)) {
        const QUrl folder = QUrl::fromLocalFile(posts.library().folder(site.ref));
        QAction* opening = item(*menu, u"Open"_s, [open = system.openFolder, folder, root = *root] {
            if (open) open(folder, root);
        });
        // The menu opens at once; the item names the editor once the disk has answered.
        if (system.editor)
            system.editor(folder, *root)
                .then(opening, [opening](const std::optional<QString>& editor) {
                    // The action is also the context of this continuation, so an answer that comes
                    // after the menu is gone is dropped. An empty answer leaves the title at
                    // "Open".
                    if (editor) opening->setText(u"Open in "_s + *editor);
                });
        if (system.openWith) system.openWith(*menu, folder);
        item(*menu, PlatformWording::showInFolder(), [reveal = system.reveal, folder] {
            if (reveal) reveal(folder);
        });
        if (site.baseURL) {
            // The title is shortened to the host, but the click opens the full address. An address
            // without a host is shown whole.
            const QString host = site.baseURL->host(QUrl::FullyEncoded);
            item(*menu,
                 u"Open "_s + (host.isEmpty() ? site.baseURL->toString(QUrl::FullyEncoded) : host),
                 [open = system.openURL, url = *site.baseURL] {
                     if (open) open(url, true);
                 });
        }
        menu->addSeparator();
    }
    // The scope is left before the site is hidden, so the tab isn't left on a site that is no
    // longer listed.
    item(*menu, u"Hide Posts"_s, [controller, panel, site] {
        leaveScope(panel, site.name);
        if (controller) controller->hide(site);
    });
    if (site.isChosen()) {
        const auto snapshot = posts.library().snapshot();
        // A blog declared in the settings file gets a disabled line instead of the action. Without
        // a snapshot the declaration can't be looked up, and the action is offered.
        if (snapshot && snapshot->configBlogs().contains(site.ref)) {
            menu->addAction(u"A Blog in .quorlen.toml"_s)->setEnabled(false);
        } else {
            item(*menu, u"Stop Treating as Blog"_s, [controller, panel, site] {
                leaveScope(panel, site.name);
                if (controller) controller->library().treatAsBlog(site.ref, false);
            });
        }
    }
    return menu;
}

}  // namespace quorlen::SiteMenu
