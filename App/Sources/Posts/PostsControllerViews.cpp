/*
 * Filters a site's posts by a search and hands out the shown sites together with their snapshot.
 */
#include "Posts/PostsController.h"

#include "Model/SearchQuery.h"

namespace quorlen {

std::vector<const Post*> PostsController::matching(const HugoSite& site, const QString& query) const
{
    // The pointers lead into site.posts, so they last as long as that site.
    std::vector<const Post*> kept;
    kept.reserve(site.posts.size());
    const SearchQuery search(query);
    if (search.isEmpty()) {
        for (const Post& post : site.posts) kept.push_back(&post);
        return kept;
    }
    const std::vector<SearchQuery::Haystack>& hays = haystacks(site);
    // Posts and haystacks pair up by position.
    for (size_t at = 0; at < site.posts.size() && at < hays.size(); ++at)
        if (search.matches(hays[at])) kept.push_back(&site.posts[at]);
    return kept;
}

PostsController::SitesIn PostsController::shownSitesIn() const
{
    SiteList list = siteList();
    return SitesIn{std::move(list.snapshot), shownOf(list.sites)};
}

}  // namespace quorlen
