/*
 * Builds a post's context menu from the state at the moment of the call, then leaves the work to
 * the controller. Titles, addresses and the choice of entries are fixed while building; the
 * handlers run later on captured copies, each checking first that the controller still exists.
 */
#include "Posts/PostMenu.h"

#include "Panel/PlatformWording.h"
#include "Posts/PostsController.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

template <class Action>
QAction* item(QMenu& menu, const QString& title, Action action)
{
    QAction* added = menu.addAction(title);
    // The action is also the connection's context, so the handler and its captures go when the
    // menu deletes the action.
    QObject::connect(added, &QAction::triggered, added, std::move(action));
    return added;
}

}  // namespace

std::unique_ptr<QMenu> PostMenu::make(PostsController& posts, const Post& post,
                                      const HugoSite& site, std::function<void()> openPage)
{
    QPointer<PostsController> self(&posts);
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(u"postMenu"_s);
    item(*menu, post.isDraft ? u"Publish"_s : u"Unpublish"_s,
         [self, post, openPage = std::move(openPage)] {
             if (!self) return;
             // Open tasks and focus are looked up at click time, not when the menu was built. A
             // draft with two open tasks opens its page first, then asks; without a callback it
             // only asks.
             if (post.isDraft && (self->openTasks(post) > 0 || self->isFocusFile(post.file)) &&
                 openPage)
                 openPage();
             self->askToPublish(post);
         });
    if (post.isDraft)
        item(*menu, posts.isFocusFile(post.file) ? u"Remove Focus"_s : u"Focus"_s,
             [self, file = post.file] {
                 if (self) self->toggleFocus(file);
             });
    menu->addSeparator();
    item(*menu, u"Edit"_s, [self, file = post.file] {
        if (self) self->openFile(file);
    });
    if (site.system != SiteSystem::markdown)
        item(*menu, u"Preview"_s, [self, post, site] {
            if (self) self->preview(post, site);
        });
    // The address is captured now, so the click opens the one that decided whether this entry
    // appears.
    if (const auto live = posts.liveURL(post, site))
        item(*menu, u"View on site"_s, [self, url = *live] {
            if (self) self->openLink(url);
        });
    if (const auto file = posts.url(post.file)) {
        posts.addOpenWith(*menu, *file);
        item(*menu, PlatformWording::showInFolder(), [self, url = *file] {
            if (self) self->reveal(url);
        });
    }
    menu->addSeparator();
    item(*menu, u"Copy"_s, [self, post, site] {
        if (self) self->copy(post, site);
    });
    return menu;
}

}  // namespace quorlen
