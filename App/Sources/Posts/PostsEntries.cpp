/*
 * Builds one mixed list of site cards and shelf cards in two stages. The overload taking the
 * controller gathers sites and shelves, asking only for the kinds the choice lists, and moves them
 * into the other overload, which drops the shelves with nothing to show and sorts the rest. Both
 * stages test the choice, so a change to what a choice lists must be made in both.
 */
#include "Posts/PostsEntries.h"

#include "Posts/ShelfCard.h"
#include "Projects/ProjectInfo.h"

#include <algorithm>

namespace quorlen {

bool PostsEntries::searching(const QString& query)
{
    return !query.trimmed().isEmpty();
}

std::vector<PostsEntries::Entry> PostsEntries::allEntries(
    std::vector<std::shared_ptr<const HugoSite>> shown, std::vector<PostsController::Shelf> shelves,
    PanelState::PostsShow show, const QString& query)
{
    using Show = PanelState::PostsShow;
    std::vector<Entry> entries;
    if (show != Show::docs) {
        entries.reserve(shown.size());
        for (auto& site : shown) entries.push_back(Entry{Entry::Kind::site, std::move(site), {}});
    }
    if (show != Show::live && show != Show::published)
        for (PostsController::Shelf& shelf : shelves) {
            // The split is worked out while the shelf is still whole, as the shelf is moved into
            // its entry below.
            const ShelfCard::Split split = ShelfCard::split(shelf, show, query);
            if (split.drafts.empty() && split.others.empty()) continue;
            entries.push_back(Entry{Entry::Kind::shelf, {}, std::move(shelf)});
        }
    // Equal names keep the order of pushing, so the sites must be pushed before the shelves.
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) {
        return ProjectInfo::nameOrder(a.name(), b.name());
    });
    return entries;
}

std::vector<PostsEntries::Entry> PostsEntries::allEntries(const PostsController& posts,
                                                          const PanelState& state)
{
    using Show = PanelState::PostsShow;
    const Show show = state.postsShow();
    std::vector<std::shared_ptr<const HugoSite>> sites;
    if (show != Show::docs) {
        const PostsController::SitesIn shown = posts.shownSitesIn();
        sites.reserve(shown.sites.size());
        // Each entry keeps the snapshot alive through its site.
        for (const HugoSite* site : shown.sites) sites.emplace_back(shown.snapshot, site);
    }
    std::vector<PostsController::Shelf> shelves;
    if (show != Show::live && show != Show::published)
        shelves = posts.shelvesInAll(searching(state.query()));
    return allEntries(std::move(sites), std::move(shelves), show, state.query());
}

QString PostsEntries::inside(const HugoSite& site)
{
    // The extra 1 skips the slash: below "blog", "blog/themes/x" gives "themes/x". An empty parent
    // path has no slash to skip, and cutting there would lose a letter.
    if (site.nestedIn && !site.nestedIn->path.isEmpty())
        return site.ref.path.mid(site.nestedIn->path.size() + 1);
    return site.ref.path;
}

}  // namespace quorlen
