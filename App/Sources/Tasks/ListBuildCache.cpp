#include "Tasks/ListBuildCache.h"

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

void ListBuildCache::store(Shared built)
{
    const qint64 refresh = built->request.refresh;
    std::erase_if(m_recent, [&](const Shared& kept) {
        return kept->request.refresh < refresh ||
               (kept->generation == built->generation && kept->request == built->request);
    });
    m_recent.insert(m_recent.begin(), built);
    if (m_recent.size() > recentCount) m_recent.resize(recentCount);

    std::erase_if(m_views,
                  [&](const Shared& kept) { return kept->request.sameView(built->request); });
    m_views.insert(m_views.begin(), std::move(built));
    if (m_views.size() > viewCount) m_views.resize(viewCount);
}

void ListBuildCache::clear()
{
    m_recent.clear();
    m_views.clear();
}

}  // namespace quorlen
