#pragma once

#include "Snapshot/IndexedItem.h"
#include "Snapshot/SnapshotItems.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quorlen {

// The items of one share of the task lists, as positions in the snapshot's items. They are
// copied out of the snapshot only when someone asks for them as a list (the list build reads
// them in place), once, whichever thread asks first.
class TaskListShareItems {
public:
    TaskListShareItems() = default;
    TaskListShareItems(std::shared_ptr<const SnapshotItems> all, std::vector<qsizetype> indices);
    // Items of their own, all of them in order.
    TaskListShareItems(std::vector<IndexedItem> items);  // NOLINT: a list converts on purpose

    // The items in order.
    const std::vector<IndexedItem>& list() const;
    operator const std::vector<IndexedItem>&() const { return list(); }  // NOLINT: on purpose
    std::vector<IndexedItem>::const_iterator begin() const { return list().begin(); }
    std::vector<IndexedItem>::const_iterator end() const { return list().end(); }

    qsizetype size() const { return qsizetype(m_indices.size()); }
    bool empty() const { return m_indices.empty(); }
    // The k-th item, read in place.
    const IndexedItem& operator[](qsizetype k) const
    {
        return (*m_all)[size_t(m_indices[size_t(k)])];
    }

    bool operator==(const TaskListShareItems& other) const;

private:
    struct Copy {
        std::once_flag made;
        std::vector<IndexedItem> items;
    };
    std::shared_ptr<const SnapshotItems> m_all = std::make_shared<const SnapshotItems>();
    std::vector<qsizetype> m_indices;
    std::shared_ptr<Copy> m_copy = std::make_shared<Copy>();
};

}  // namespace quorlen
