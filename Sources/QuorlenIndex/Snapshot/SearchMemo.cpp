/*
 * Answers a search from remembered ones where it can. An equal query returns its stored positions,
 * a query that narrows remembered ones re-tests the shortest of their hit lists, and any other
 * tests every entry. The last two paths end in `remember`, while a repeat moves its entry to the
 * back, so the front holds the least recently used query.
 */
#include "Snapshot/SearchMemo.h"

#include <optional>

namespace quorlen {

std::vector<qsizetype> SearchMemo::hits(const SearchQuery& query,
                                        const TaskListSearchEntries& entries)
{
    // The lock covers only the look-up and the store; the scan runs without it, so a long scan
    // on one thread never holds up a repeated query on another.
    std::optional<std::vector<qsizetype>> base;
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it) {
            if (it->query == query) {
                Recent again = std::move(*it);
                // `std::next(it).base()` is the forward iterator to the element `it` refers to,
                // which `erase` needs.
                m_recent.erase(std::next(it).base());
                std::vector<qsizetype> result = again.hits;
                m_recent.push_back(std::move(again));
                return result;
            }
        }
        const Recent* narrowest = nullptr;
        for (const Recent& recent : m_recent) {
            if (!query.narrows(recent.query)) continue;
            if (!narrowest || recent.hits.size() < narrowest->hits.size()) narrowest = &recent;
        }
        // Copied, because another thread may change `m_recent` once the lock is released.
        if (narrowest) base = narrowest->hits;
    }

    std::vector<qsizetype> result;
    const auto size = qsizetype(entries.size());
    qint64 tested = 0;
    if (base) {
        // Walking the earlier hits in their stored order keeps the result ascending.
        for (qsizetype position : *base) {
            if (position < 0 || position >= size) continue;
            ++tested;
            if (query.matches(entries.haystack(size_t(position)))) result.push_back(position);
        }
    } else {
        for (qsizetype position = 0; position < size; ++position) {
            if (query.matches(entries.haystack(size_t(position)))) result.push_back(position);
        }
        tested = size;
    }
    m_tested += tested;

    remember({query, result});
    return result;
}

void SearchMemo::remember(Recent recent)
{
    // Takes the lock itself, so a caller must not hold it: `std::mutex` is not recursive.
    std::lock_guard lock(m_lock);
    // Another thread may have stored the same query while this one scanned.
    std::erase_if(m_recent, [&](const Recent& r) { return r.query == recent.query; });
    m_recent.push_back(std::move(recent));
    // At most one entry is added per call, so dropping the front one is enough: a 17th query
    // pushes out the least recently used.
    if (qsizetype(m_recent.size()) > capacity) m_recent.erase(m_recent.begin());
}

qint64 SearchMemo::tested() const
{
    return m_tested.load();
}

std::vector<SearchQuery> SearchMemo::queries() const
{
    std::lock_guard lock(m_lock);
    std::vector<SearchQuery> result;
    result.reserve(m_recent.size());
    for (const Recent& recent : m_recent) result.push_back(recent.query);
    return result;
}

}  // namespace quorlen
