#pragma once

#include "Snapshot/IndexedItem.h"
#include "Snapshot/ItemStepIterator.h"
#include "Snapshot/SnapshotItems.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace quorlen {

// A read-only list of some of a snapshot's items, in the order it was given: the positions of
// the items in the snapshot's item list, and a share of that list, which keeps it alive as long
// as the view (or any copy of it) lives. Listing an item costs one position, not a copy.
class ItemsView {
public:
    using Items = SnapshotItems;
    using Position = std::uint32_t;

    class Iterator : public ItemStepIterator<Iterator, const Position*> {
    public:
        Iterator() = default;
        Iterator(const Items* items, const Position* position)
            : ItemStepIterator(position), m_items(items)
        {
        }
        static const IndexedItem& read(const Iterator& it, const Position* at)
        {
            return (*it.m_items)[*at];
        }

    private:
        const Items* m_items = nullptr;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = IndexedItem;
    using size_type = std::size_t;

    ItemsView() = default;
    // Every position must lie inside `items`.
    ItemsView(std::shared_ptr<const Items> items, std::vector<Position> positions)
        : m_items(std::move(items)), m_positions(std::move(positions))
    {
        Q_ASSERT(std::ranges::all_of(
            m_positions, [this](Position at) { return m_items && at < m_items->size(); }));
    }

    std::size_t size() const { return m_positions.size(); }
    bool empty() const { return m_positions.empty(); }
    const IndexedItem& operator[](std::size_t i) const { return (*m_items)[m_positions[i]]; }
    Iterator begin() const { return {m_items.get(), m_positions.data()}; }
    Iterator end() const { return {m_items.get(), m_positions.data() + m_positions.size()}; }
    // The positions of the listed items in the snapshot's items.
    const std::vector<Position>& positions() const { return m_positions; }

    // Views are equal when they list equal items in the same order.
    bool operator==(const ItemsView& other) const { return std::ranges::equal(*this, other); }

private:
    std::shared_ptr<const Items> m_items;
    std::vector<Position> m_positions;
};

}  // namespace quorlen
