#pragma once

#include "Snapshot/IndexedItem.h"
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

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = IndexedItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const IndexedItem*;
        using reference = const IndexedItem&;

        Iterator() = default;
        Iterator(const Items* items, const Position* position)
            : m_items(items), m_position(position)
        {
        }

        reference operator*() const { return (*m_items)[*m_position]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return (*m_items)[m_position[n]]; }
        Iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_position;
            return old;
        }
        Iterator& operator--()
        {
            --m_position;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --m_position;
            return old;
        }
        Iterator& operator+=(difference_type n)
        {
            m_position += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            m_position -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return a.m_position - b.m_position;
        }
        bool operator==(const Iterator& other) const { return m_position == other.m_position; }
        auto operator<=>(const Iterator& other) const { return m_position <=> other.m_position; }

    private:
        const Items* m_items = nullptr;
        const Position* m_position = nullptr;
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
