#pragma once

#include "Model/SearchQuery.h"
#include "Snapshot/TaskListSearchEntries.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <vector>

namespace quorlen {

// The recent searches on one snapshot with the positions of their hits, so that a repeated
// query scans nothing and a narrowing query re-tests only the hits of a query it narrows.
// Shared by the snapshot's copies; safe to call from several threads.
class SearchMemo {
public:
    static constexpr qsizetype capacity = 16;

    // The ascending positions of the entries whose haystack the query matches. `entries` must
    // be the snapshot's own search entries; positions beyond their end are never read.
    std::vector<qsizetype> hits(const SearchQuery& query, const TaskListSearchEntries& entries);

    // How many entries the calls so far have tested (for tests and measurements).
    qint64 tested() const;
    // The remembered queries, oldest first.
    std::vector<SearchQuery> queries() const;

private:
    struct Recent {
        SearchQuery query;
        std::vector<qsizetype> hits;
    };

    void remember(Recent recent);

    mutable std::mutex m_lock;
    std::vector<Recent> m_recent;  // oldest first
    std::atomic<qint64> m_tested = 0;
};

}  // namespace quorlen
