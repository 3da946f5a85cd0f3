#pragma once

#include "Snapshot/IndexedItem.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quorlen {

// Rows of items held by value and shared between copies: copying a list with thousands of
// #p0 rows or focus lines queued copies none of them. A change through a copy that shares its rows
// gives it rows of its own first. Reads as a vector of items; lists that share their rows compare
// at once.
class TaskListRows {
public:
    using value_type = IndexedItem;
    using Items = std::vector<IndexedItem>;
    using const_iterator = Items::const_iterator;
    using iterator = Items::iterator;
    using size_type = Items::size_type;

    TaskListRows() = default;
    TaskListRows(Items items)  // NOLINT: a vector converts on purpose
        : m_items(items.empty() ? nullptr : std::make_shared<Items>(std::move(items)))
    {
    }
    TaskListRows(std::initializer_list<IndexedItem> items) : TaskListRows(Items(items)) {}
    // Rows shared with whatever else holds `items`.
    explicit TaskListRows(std::shared_ptr<const Items> items)
        : m_items(items && !items->empty() ? std::const_pointer_cast<Items>(std::move(items))
                                           : nullptr)
    {
    }

    bool empty() const { return !m_items || m_items->empty(); }
    size_type size() const { return m_items ? m_items->size() : 0; }
    size_type capacity() const { return m_items ? m_items->capacity() : 0; }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const IndexedItem& operator[](size_type at) const { return (*m_items)[at]; }
    const IndexedItem& front() const { return m_items->front(); }
    const IndexedItem& back() const { return m_items->back(); }
    const Items& items() const
    {
        static const Items none;
        return m_items ? *m_items : none;
    }
    // Whether both hold the very same rows (or none): nothing is compared.
    bool sharesWith(const TaskListRows& other) const
    {
        return m_items == other.m_items || (empty() && other.empty());
    }

    // Changes: the rows become this holder's own first.
    iterator begin() { return own().begin(); }
    iterator end() { return own().end(); }
    IndexedItem& operator[](size_type at) { return own()[at]; }
    IndexedItem& front() { return own().front(); }
    void push_back(IndexedItem item) { own().push_back(std::move(item)); }
    void clear() { m_items.reset(); }

    bool operator==(const TaskListRows& other) const
    {
        return sharesWith(other) || items() == other.items();
    }
    bool operator==(const Items& other) const { return items() == other; }

private:
    Items& own()
    {
        if (!m_items)
            m_items = std::make_shared<Items>();
        else if (m_items.use_count() > 1)
            m_items = std::make_shared<Items>(*m_items);
        return *m_items;
    }

    // Never changed while another holder shares it.
    std::shared_ptr<Items> m_items;
};

}  // namespace quorlen
