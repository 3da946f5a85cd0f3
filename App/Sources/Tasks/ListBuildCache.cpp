#include "Tasks/ListBuildCache.h"

#include "Tasks/ReleaseOnPool.h"

#include <algorithm>

namespace quorlen {

ListBuildCache::Shared ListBuildCache::find(const SearchRequest& request, quint64 generation)
{
    const auto found = std::find_if(m_recent.begin(), m_recent.end(), [&](const Shared& built) {
        return built->generation == generation && built->request == request;
    });
    if (found == m_recent.end()) return nullptr;
    Shared hit = *found;
    std::rotate(m_recent.begin(), found, found + 1);
    return hit;
}

ListBuildCache::Shared ListBuildCache::latest(const SearchRequest& request) const
{
    for (const Shared& built : m_views)
        if (built->request.sameView(request)) return built;
    return nullptr;
}

bool ListBuildCache::newer(const BuiltList& built) const
{
    const Shared shown = latest(built.request);
    return !shown || shown->asked < built.asked;
}

namespace {

// Moves the builds `drop` picks, and those past `cap`, out of `kept` into `left`.
template <class Drop>
void leave(std::vector<ListBuildCache::Shared>& kept, size_t cap, const Drop& drop,
           std::vector<ListBuildCache::Shared>& left)
{
    const auto gone = std::stable_partition(kept.begin(), kept.end(),
                                            [&](const auto& built) { return !drop(built); });
    std::move(gone, kept.end(), std::back_inserter(left));
    kept.erase(gone, kept.end());
    if (kept.size() <= cap) return;
    std::move(kept.begin() + qsizetype(cap), kept.end(), std::back_inserter(left));
    kept.resize(cap);
}

// The builds left go on the pool: the last hold of a build of tens of thousands of rows would
// free it on the interface thread.
void retire(std::vector<ListBuildCache::Shared>&& left)
{
    for (ListBuildCache::Shared& built : left) releaseOnPool(std::move(built));
}

}  // namespace

void ListBuildCache::store(Shared built)
{
    std::vector<Shared> left;
    const qint64 refresh = built->request.refresh;
    m_recent.insert(m_recent.begin(), built);
    leave(
        m_recent, recentCount,
        [&](const Shared& kept) {
            return kept != built &&
                   (kept->request.refresh < refresh ||
                    (kept->generation == built->generation && kept->request == built->request));
        },
        left);

    m_views.insert(m_views.begin(), built);
    leave(
        m_views, viewCount,
        [&](const Shared& kept) { return kept != built && kept->request.sameView(built->request); },
        left);
    built.reset();
    retire(std::move(left));
}

void ListBuildCache::forgetRecent()
{
    retire(std::exchange(m_recent, {}));
}

void ListBuildCache::clear()
{
    retire(std::exchange(m_recent, {}));
    retire(std::exchange(m_views, {}));
}

}  // namespace quorlen
