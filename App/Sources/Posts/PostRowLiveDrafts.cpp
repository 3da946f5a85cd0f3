#include "Posts/PostRowLiveDrafts.h"

#include "Posts/PostsController.h"
#include "Snapshot/IndexSnapshot.h"
#include "WorkPool.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include <utility>
#include <vector>

namespace quorlen {

PostRowLiveDrafts& PostRowLiveDrafts::of(PostsController& posts)
{
    if (auto* kept = posts.findChild<PostRowLiveDrafts*>(QString(), Qt::FindDirectChildrenOnly))
        return *kept;
    return *new PostRowLiveDrafts(posts);
}

PostRowLiveDrafts::PostRowLiveDrafts(PostsController& posts) : QObject(&posts), m_posts(posts)
{
    // A new snapshot may bring new drafts, moved files or new page paths; a change of build
    // output may add or remove built pages. Either way every answer is out of date; the rows
    // ask again when they are drawn next.
    const auto outdate = [this] { ++m_generation; };
    connect(&posts.library(), &PostsLibrary::snapshotChanged, this, outdate);
    connect(&posts.library(), &PostsLibrary::builtChangesChanged, this, outdate);
}

PostRowLiveDrafts::Stamp PostRowLiveDrafts::stampOf(const HugoSite& site) const
{
    return Stamp{m_generation, m_posts.builtChanges(site)};
}

bool PostRowLiveDrafts::isLive(const Post& post, const HugoSite& site)
{
    if (!post.isDraft) return false;
    const Stamp stamp = stampOf(site);
    Entry& entry = m_sites[site.ref];
    const bool fresh = entry.hasAnswer && entry.answered == stamp;
    if (!fresh && entry.running != stamp) check(site, stamp);
    return entry.live.contains(post.file);
}

bool PostRowLiveDrafts::isCurrent(const HugoSite& site) const
{
    const auto found = m_sites.constFind(site.ref);
    if (found == m_sites.constEnd()) return false;
    return found->hasAnswer && found->answered == stampOf(site) && !found->running;
}

void PostRowLiveDrafts::check(const HugoSite& site, const Stamp& stamp)
{
    // The paths are worked out here, where the controller lives; only the look-ups on disk go
    // to the pool.
    // The site's drafts as the latest snapshot has them: the rows that ask may hold the site
    // without its posts.
    const HugoSite* current = &site;
    const auto snapshot = m_posts.library().snapshot();
    if (snapshot) {
        const auto& sites = snapshot->sites();
        const auto found = std::ranges::find(sites, site.ref, &HugoSite::ref);
        if (found != sites.end()) current = &*found;
    }
    std::vector<std::pair<RootPath, QString>> paths;
    for (const Post& draft : current->drafts())
        if (const auto path = m_posts.builtPath(draft, *current))
            paths.emplace_back(draft.file, *path);
    m_sites[site.ref].running = stamp;
    ++m_checks;
    const RootPath ref = site.ref;
    auto promise = std::make_shared<QPromise<QSet<RootPath>>>();
    // The watcher hands the answer over on this thread, and goes (with its connection) when
    // the cache goes, so a check that ends later changes nothing.
    auto* watcher = new QFutureWatcher<QSet<RootPath>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ref, stamp] {
        if (watcher->future().resultCount() > 0) answer(ref, stamp, watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    WorkPool::instance()->start([promise, paths = std::move(paths)] {
        QSet<RootPath> built;
        for (const auto& [file, path] : paths)
            if (QFileInfo::exists(path)) built.insert(file);
        promise->addResult(built);
        promise->finish();
    });
}

void PostRowLiveDrafts::answer(const RootPath& site, const Stamp& stamp,
                               const QSet<RootPath>& built)
{
    Entry& entry = m_sites[site];
    // A later check of the site has the last word; this one's answer is dropped.
    if (entry.running != stamp) return;
    entry.running.reset();
    const bool changed = !entry.hasAnswer || entry.live != built;
    entry.answered = stamp;
    entry.hasAnswer = true;
    entry.live = built;
    if (changed) emit updated(site);
}

}  // namespace quorlen
