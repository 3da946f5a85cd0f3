/*
 * Holds items as positions into a shared collection, so only the first call to list() copies them
 * out.
 */
#include "TaskList/TaskListShareItems.h"

namespace quorlen {

TaskListShareItems::TaskListShareItems(std::shared_ptr<const SnapshotItems> all,
                                       std::vector<qsizetype> indices)
    : m_all(std::move(all)), m_indices(std::move(indices))
{
}

TaskListShareItems::TaskListShareItems(std::vector<IndexedItem> items)
    : m_all(std::make_shared<const SnapshotItems>(std::move(items)))
{
    m_indices.reserve(m_all->size());
    for (qsizetype at = 0; at < qsizetype(m_all->size()); ++at) m_indices.push_back(at);
}

const std::vector<IndexedItem>& TaskListShareItems::list() const
{
    // Copies of this object share m_copy, so a list built through one serves them all.
    std::call_once(m_copy->made, [this] {
        m_copy->items.reserve(m_indices.size());
        for (const qsizetype at : m_indices) m_copy->items.push_back((*m_all)[size_t(at)]);
    });
    return m_copy->items;
}

// Compares item values in place, without building either list: positions {5} and {7} are equal
// when the items there are.
bool TaskListShareItems::operator==(const TaskListShareItems& other) const
{
    if (size() != other.size()) return false;
    for (qsizetype k = 0; k < size(); ++k)
        if ((*this)[k] != other[k]) return false;
    return true;
}

}  // namespace quorlen
