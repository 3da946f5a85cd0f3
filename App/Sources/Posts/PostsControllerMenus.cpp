/*
 * Builds the menus of a site and of a post, and carries out the open and copy actions beside them.
 * A scope equal to the open post's title gets that post's menu, and another scope gets the menu of
 * the site it names. Menu actions run long after the building, so they hold copies of the post or
 * site and guarded pointers to the controller and panel, tested at the click. Outside effects go
 * through the functions in `m_system`, each tested first because it may be empty.
 */
#include "Panel/PlatformWording.h"
#include "Posts/PostsController.h"

#include "Clipboard/CopyText.h"
#include "Panel/PanelState.h"
#include "Posts/PostsTasks.h"
#include "Snapshot/IndexSnapshot.h"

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
    // The action is also the connection's context, so the handler and the copies it holds go away
    // when the menu deletes the action.
    QObject::connect(added, &QAction::triggered, added, std::move(action));
    return added;
}

QString hostOf(const QUrl& url)
{
    // An address without a host, such as a file URL, is shown whole so that the menu title is not
    // left blank.
    const QString host = url.host(QUrl::FullyEncoded);
    return host.isEmpty() ? url.toString(QUrl::FullyEncoded) : host;
}

}  // namespace

std::unique_ptr<QMenu> PostsController::siteMenu(const QString& scope, PanelState& state)
{
    // The open post is tried first, so it wins over a site of the same name.
    if (const auto open = detailPost(); open && open->post.title == scope)
        return postMenu(open->post, open->site);
    const auto found = site(scope);
    if (!found) return nullptr;
    // A scope that names no site, or a root whose folder is unknown, gives no menu, so callers
    // must expect null.
    const auto root = m_library.url(found->ref.root);
    if (!root) return nullptr;
    const QUrl folder = QUrl::fromLocalFile(folderKey(*found));
    const HugoSite site = *found;
    QPointer<PostsController> self(this);
    auto menu = std::make_unique<QMenu>();

    QAction* open = item(*menu, u"Open"_s, [self, folder, root = *root] {
        if (self && self->m_system.openFolder) self->m_system.openFolder(folder, root);
    });
    // The menu opens at once; the item names the editor once the disk has answered.
    if (m_system.editor)
        m_system.editor(folder, *root).then(open, [open](const std::optional<QString>& editor) {
            // `open` is the continuation's context as well, so an answer that arrives after the
            // menu is gone does not touch a deleted action.
            if (editor) open->setText(u"Open in "_s + *editor);
        });
    if (m_system.openWith) m_system.openWith(*menu, folder);
    item(*menu, PlatformWording::showInFolder(), [self, folder] {
        if (self && self->m_system.reveal) self->m_system.reveal(folder);
    });
    if (site.baseURL)
        item(*menu, u"Open "_s + hostOf(*site.baseURL), [self, url = *site.baseURL] {
            if (self && self->m_system.openURL) self->m_system.openURL(url, true);
        });
    menu->addSeparator();
    QPointer<PanelState> panel(&state);
    item(*menu, u"Hide Posts"_s, [self, panel, site] {
        // The panel goes back to all sites before the hiding, so it does not stay on the scope of
        // a site that is being put away.
        if (panel) panel->setScope(u"All sites"_s);
        if (self) self->hide(site);
    });
    stopBlogItem(site, state, *menu);
    return menu;
}

QAction* PostsController::stopBlogItem(const HugoSite& site, PanelState& state, QMenu& menu)
{
    if (!site.isChosen()) return nullptr;
    const auto snapshot = m_library.snapshot();
    // A blog set in the configuration gets a disabled line that says where the choice stands, in
    // place of an item to undo it. Without a snapshot this cannot be told, and the ordinary item
    // is offered.
    if (snapshot && snapshot->configBlogs().contains(site.ref)) {
        QAction* fixed = menu.addAction(u"A Blog in .quorlen.toml"_s);
        fixed->setEnabled(false);
        return fixed;
    }
    QPointer<PostsController> self(this);
    QPointer<PanelState> panel(&state);
    return item(menu, u"Stop Treating as Blog"_s, [self, panel, ref = site.ref] {
        if (panel) panel->setScope(u"All sites"_s);
        if (self) self->m_library.treatAsBlog(ref, false);
    });
}

std::unique_ptr<QMenu> PostsController::postMenu(const Post& post, const HugoSite& site)
{
    QPointer<PostsController> self(this);
    auto menu = std::make_unique<QMenu>();
    item(*menu, post.isDraft ? u"Publish"_s : u"Unpublish"_s, [self, post] {
        if (self) self->askToPublish(post);
    });
    if (post.isDraft)
        item(*menu, m_tasks.isFocusFile(post.file) ? u"Remove Focus"_s : u"Focus"_s,
             [self, file = post.file] {
                 if (!self) return;
                 self->setRefusal(std::nullopt);
                 // The focus is looked up again at the click, since it may have changed after the
                 // title was chosen.
                 if (self->m_tasks.isFocusFile(file))
                     self->m_tasks.unfocusFile(file);
                 else
                     self->m_tasks.focusFile(file);
             });
    menu->addSeparator();
    item(*menu, u"Edit"_s, [self, file = post.file] {
        if (self && self->m_system.openFile) self->m_system.openFile(file);
    });
    if (site.system != SiteSystem::markdown)
        item(*menu, u"Preview"_s, [self, post, site] {
            if (self) self->preview(post, site);
        });
    if (const auto live = liveURL(post, site))
        item(*menu, u"View on site"_s, [self, url = *live] {
            if (self && self->m_system.openURL) self->m_system.openURL(url, true);
        });
    if (const auto file = url(post.file)) {
        if (m_system.openWith) m_system.openWith(*menu, *file);
        item(*menu, PlatformWording::showInFolder(), [self, url = *file] {
            if (self && self->m_system.reveal) self->m_system.reveal(url);
        });
    }
    return menu;
}

void PostsController::openFile(const RootPath& file)
{
    if (m_system.openFile) m_system.openFile(file);
}

void PostsController::copy(const Post& post, const HugoSite& site)
{
    QString link;
    // A published post on a site with a base URL is copied as its web address. Otherwise the
    // file's local path is used, with home written "~", and failing that its path inside the root.
    if (!post.isDraft && site.baseURL) {
        if (post.pagePath.isEmpty()) {
            link = site.baseURL->toString(QUrl::FullyEncoded);
        } else {
            QString base = site.baseURL->toString(QUrl::FullyEncoded);
            // One slash joins the two parts: a base ending in "blog" and the page "/posts/a/" give
            // "blog/posts/a/".
            if (!base.endsWith(u'/')) base += u'/';
            QString page = post.pagePath;
            while (page.startsWith(u'/')) page.remove(0, 1);
            link = base + page;
        }
    } else if (const auto file = url(post.file)) {
        link = shownPath(file->toLocalFile());
    } else {
        link = post.file.path;
    }
    if (m_system.copy) m_system.copy(CopyText::filed(CopyText::post(post.title, link), site.name));
}

}  // namespace quorlen
