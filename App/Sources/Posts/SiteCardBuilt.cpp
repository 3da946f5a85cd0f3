/*
 * Remembers, for each draft's file, the last answer on whether its page is built. The store is a
 * child object of the controller, so it is found again through it and destroyed with it.
 */
#include "Posts/SiteCardBuilt.h"

#include "Posts/PostsController.h"

namespace quorlen {

SiteCardBuilt::SiteCardBuilt(PostsController& posts) : QObject(&posts), m_posts(posts) {}

SiteCardBuilt& SiteCardBuilt::of(PostsController& posts)
{
    if (auto* made = posts.findChild<SiteCardBuilt*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new SiteCardBuilt(posts);
}

bool SiteCardBuilt::built(const Post& draft, const HugoSite& site, int changes)
{
    const auto found = m_kept.constFind(draft.file);
    if (found != m_kept.constEnd() && found->modified == draft.modified &&
        found->changes == changes)
        return found->built;
    // A changed date or count ends up here, and the new answer replaces the old entry.
    const bool built = m_posts.isBuilt(draft, site);
    m_kept.insert(draft.file, Kept{draft.modified, changes, built});
    return built;
}

}  // namespace quorlen
