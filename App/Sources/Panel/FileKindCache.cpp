/*
 * Keeps the answers for one snapshot at a time and asks TaskList only the first time a scope and
 * kind come up.
 */
#include "Panel/FileKindCache.h"

#include "TaskList/TaskList.h"

namespace quorlen {

bool FileKindCache::has(ShowFile kind, const std::shared_ptr<const IndexSnapshot>& snapshot,
                        const TaskListScope& scope)
{
    if (!snapshot) return false;
    // Pointers are compared, not contents; holding the old snapshot keeps its address from being
    // reused by a new one.
    if (snapshot != m_snapshot) {
        m_snapshot = snapshot;
        m_known.clear();
    }
    std::optional<bool>& known = m_known[scope][size_t(kind)];
    if (!known) known = TaskList::has(kind, *snapshot, scope);
    return *known;
}

}  // namespace quorlen
