#pragma once

#include "Snapshot/IndexedItem.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// One row of a list: an item shared with the snapshot's item list that holds it (or, for an
// item made elsewhere, with a copy of its own), so that a list of tens of thousands of rows
// copies no item. It reads as the item and compares by the item's value; the empty one (as a
// section without a heading item has) holds none. The task lists call it
// `TaskList::SharedItem`.
class TaskListSharedItem {
public:
    TaskListSharedItem() = default;
    // A copy of its own of the item, when there is one.
    TaskListSharedItem(const std::optional<IndexedItem>& item)  // NOLINT: converts on purpose
    {
        if (item) m_item = std::make_shared<const IndexedItem>(*item);
    }
    // A copy of its own.
    TaskListSharedItem(const IndexedItem& item)  // NOLINT: an item converts on purpose
        : m_item(std::make_shared<const IndexedItem>(item))
    {
    }
    TaskListSharedItem(IndexedItem&& item)  // NOLINT: an item converts on purpose
        : m_item(std::make_shared<const IndexedItem>(std::move(item)))
    {
    }
    // The item `item` of `items`, which it keeps alive.
    template <class Items>
    TaskListSharedItem(const std::shared_ptr<Items>& items, const IndexedItem& item)
        : m_item(items, &item)
    {
    }

    explicit operator bool() const { return m_item != nullptr; }
    void reset() { m_item.reset(); }

    const IndexedItem& get() const { return *m_item; }
    const IndexedItem& operator*() const { return *m_item; }
    const IndexedItem* operator->() const { return m_item.get(); }
    operator const IndexedItem&() const { return *m_item; }  // NOLINT: reads as the item

    bool operator==(const TaskListSharedItem& other) const
    {
        if (m_item == other.m_item) return true;
        return m_item && other.m_item && *m_item == *other.m_item;
    }
    bool operator==(const IndexedItem& other) const { return m_item && *m_item == other; }

private:
    std::shared_ptr<const IndexedItem> m_item;
};

}  // namespace quorlen
