/*
 * Keeps finished list builds in two lists of shared holds: the recently used ones, and the newest
 * stored for each view. A build can be in both. A lookup by request and generation searches the
 * recent ones and moves its hit to the front, while latest searches the views alone. Storing puts
 * a build at the front of both, drops what it replaces, then trims the recent ones by count and by
 * bytes. Holds given up are gathered first and released on the pool.
 */
#include "Tasks/ListBuildCache.h"

#include "Tasks/ReleaseOnPool.h"

#include <algorithm>

namespace quorlen {

namespace {

// An estimate from the containers' capacity, so reserved but unused room counts too. Memory behind
// the elements, such as their strings, is not added.
size_t listWeight(const TaskList& list)
{
    using Item = TaskList::SharedItem;
    size_t bytes = sizeof(TaskList);
    bytes += (list.p0.capacity() + list.queue.capacity()) * sizeof(IndexedItem);
    bytes += list.groups.capacity() * sizeof(TaskList::Group);
    bytes += size_t(list.stamps.size()) * (sizeof(TaskList::Key) + sizeof(TaskList::Stamp));
    bytes += list.foldedFinished.capacity() * sizeof(Item);
    for (const TaskList::Group& group : list.groups) {
        bytes += group.sections.capacity() * sizeof(TaskList::Section);
        bytes += group.heldFinished.capacity() * sizeof(Item);
        for (const TaskList::Section& section : group.sections)
            bytes += (section.rows.capacity() + section.folded().capacity() +
                      section.heldFinished().capacity()) *
                     sizeof(Item);
    }
    return bytes;
}

}  // namespace

size_t ListBuildCache::weight(const BuiltList& built)
{
    // A build without a picked list adds nothing for it.
    return sizeof(BuiltList) + listWeight(built.list) +
           (built.picked ? listWeight(*built.picked) : 0);
}

ListBuildCache::Shared ListBuildCache::find(const SearchRequest& request, quint64 generation)
{
    // A build answers to two requests: its own and, when set, the one it was asked as. Either
    // counts only within the same generation.
    const auto found = std::find_if(m_recent.begin(), m_recent.end(), [&](const Shared& built) {
        return built->generation == generation &&
               (built->request == request || (built->askedAs && *built->askedAs == request));
    });
    if (found == m_recent.end()) return nullptr;
    // Copied before the rotation, after which found points at a different build: hitting C in A,
    // B, C gives C, A, B.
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
    // Equal ask marks do not count as newer. store does not make this test itself, so a caller
    // that must not replace a later build has to ask first.
    return !shown || shown->asked < built.asked;
}

namespace {

// Moves the builds `drop` picks, and those past `cap`, out of `kept` into `left`.
template <class Drop>
void leave(std::vector<ListBuildCache::Shared>& kept, size_t cap, const Drop& drop,
           std::vector<ListBuildCache::Shared>& left)
{
    // Stable, so the builds that stay keep their order and the cut at the cap takes those furthest
    // back.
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

bool ListBuildCache::isViewsNewest(const Shared& built) const
{
    // Compares the holds, so it finds this very build, not an equal one.
    return std::find(m_views.begin(), m_views.end(), built) != m_views.end();
}

size_t ListBuildCache::recentOnlyBytes() const
{
    size_t bytes = 0;
    for (const Shared& built : m_recent)
        if (!isViewsNewest(built)) bytes += built->bytes;
    return bytes;
}

void ListBuildCache::capRecent(const Shared& keep, std::vector<Shared>& left)
{
    size_t bytes = 0;
    // Most recently used first, each kept while it fits: a large one goes, the smaller ones used
    // before it may stay. The views' newest stay.
    for (auto it = m_recent.begin(); it != m_recent.end();) {
        // These stay whatever their size and use up none of the byte allowance.
        if (*it == keep || isViewsNewest(*it)) {
            ++it;
            continue;
        }
        // If the limit were 100, builds of 60, 50 and 30 would leave 60 and 30: the 50 would make
        // 110, the 30 makes 90.
        if (bytes + (*it)->bytes <= recentBytes) {
            bytes += (*it)->bytes;
            ++it;
            continue;
        }
        left.push_back(std::move(*it));
        it = m_recent.erase(it);
    }
}

void ListBuildCache::store(Shared built)
{
    std::vector<Shared> left;
    const qint64 refresh = built->request.refresh;
    m_recent.insert(m_recent.begin(), built);
    leave(
        m_recent, recentCount,
        [&](const Shared& kept) {
            // The first test spares the new build, which would otherwise match its own generation
            // and request and be dropped.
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
    // A view's newest left for a newer one now counts among the recent ones alone.
    capRecent(built, left);
    built.reset();
    retire(std::move(left));
}

void ListBuildCache::forgetRecent()
{
    // The exchange empties the member before anything is released; the views' newest are not
    // touched.
    retire(std::exchange(m_recent, {}));
}

void ListBuildCache::clear()
{
    retire(std::exchange(m_recent, {}));
    retire(std::exchange(m_views, {}));
}

}  // namespace quorlen
