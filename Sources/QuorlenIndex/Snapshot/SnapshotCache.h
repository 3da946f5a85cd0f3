#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace quorlen {

// One lazily built value of a snapshot, shared by the snapshot's copies. The value is built at
// most once, under the cache's own lock, by the first reader; later readers get the same value.
// A builder must never read the cache it is filling: the lock is not recursive.
template <class T>
class SnapshotCache {
public:
    template <class Build>
    const T& value(Build&& build)
    {
        std::lock_guard lock(m_lock);
        if (!m_built) m_built.emplace(std::forward<Build>(build)());
        return *m_built;
    }

    // The value when it has been built; null otherwise. Never builds it.
    const T* built() const
    {
        std::lock_guard lock(m_lock);
        return m_built ? &*m_built : nullptr;
    }

    bool isBuilt() const
    {
        std::lock_guard lock(m_lock);
        return m_built.has_value();
    }

private:
    mutable std::mutex m_lock;
    std::optional<T> m_built;
};

}  // namespace quorlen
