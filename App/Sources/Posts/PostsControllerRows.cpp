/*
 * Serves the rows and the post page with dates, built file paths, and actions on links, files and
 * focus. Desktop actions go through hooks in m_system, and one that isn't set does nothing. Focus
 * changes go to m_tasks, followed by a signal.
 */
#include "Posts/PostsController.h"

#include "Model/Preferences.h"
#include "Posts/PostsTasks.h"
#include "Sites/HugoContent.h"
#include "Sites/StaticBlog.h"

#include <QLocale>

namespace quorlen {

FriendlyDate PostsController::dates() const
{
    // Built anew on each call, so a changed preference shows at the next redraw.
    return FriendlyDate(m_preferences.dateStyle(), m_preferences.relativeWithin(), m_calendar,
                        QLocale());
}

QDateTime PostsController::now() const
{
    return m_clock.now();
}

std::optional<QString> PostsController::builtPath(const Post& post, const HugoSite& site) const
{
    const auto root = m_library.url(site.ref.root);
    if (!root) return std::nullopt;
    QString build = root->toLocalFile();
    // An empty build path adds no segment. With root /work, build path docs and output public, the
    // result starts /work/docs/public/. Whether the file exists is not checked.
    if (!site.buildRef().path.isEmpty()) build += u'/' + site.buildRef().path;
    const bool blog = site.system == SiteSystem::jekyll || site.system == SiteSystem::hexo;
    const QString file =
        blog ? StaticBlog::builtFile(post.pagePath) : HugoContent::publishedFile(post.pagePath);
    return build + u'/' + site.outputDir + u'/' + file;
}

void PostsController::openLink(const QUrl& url)
{
    if (m_system.openURL) m_system.openURL(url, true);
}

void PostsController::reveal(const QUrl& file)
{
    if (m_system.reveal) m_system.reveal(file);
}

void PostsController::addOpenWith(QMenu& menu, const QUrl& file)
{
    if (m_system.openWith) m_system.openWith(menu, file);
}

bool PostsController::isFocusFile(const RootPath& file) const
{
    return m_tasks.isFocusFile(file);
}

void PostsController::toggleFocus(const RootPath& file)
{
    setRefusal(std::nullopt);
    if (m_tasks.isFocusFile(file))
        m_tasks.unfocusFile(file);
    else
        m_tasks.focusFile(file);
    // The rows and the post's page show the focus: they redraw.
    emit changed();
}

}  // namespace quorlen
