#pragma once

#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListSharedItem.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quorlen {

// Rows of items shared between copies: copying a list with thousands of #p0 rows or focus lines
// queued copies none of them. Each row is an item shared with the snapshot's item list that
// holds it (or with the one block the rows were made from), so rows taken from a snapshot cost
// a pointer each rather than a copy of the item. A change through a copy that shares its rows
// gives it rows of its own first. Reads as a sequence of items; lists that share their rows
// compare at once.
class TaskListRows {
public:
    using value_type = IndexedItem;
    using Items = std::vector<IndexedItem>;
    using Shared = std::vector<TaskListSharedItem>;
    using const_iterator = Shared::const_iterator;
    using iterator = Shared::iterator;
    using size_type = Shared::size_type;

    TaskListRows() = default;
    // The items, kept together in one block that the rows share.
    TaskListRows(Items items)  // NOLINT: a vector converts on purpose
    {
        if (items.empty()) return;
        auto block = std::make_shared<const Items>(std::move(items));
        Shared rows;
        rows.reserve(block->size());
        for (const IndexedItem& item : *block) rows.emplace_back(block, item);
        m_rows = std::make_shared<Shared>(std::move(rows));
    }
    TaskListRows(std::initializer_list<IndexedItem> items) : TaskListRows(Items(items)) {}
    // Rows that share their items with whatever holds them (a snapshot's item list).
    explicit TaskListRows(Shared rows)
        : m_rows(rows.empty() ? nullptr : std::make_shared<Shared>(std::move(rows)))
    {
    }

    bool empty() const { return !m_rows || m_rows->empty(); }
    size_type size() const { return m_rows ? m_rows->size() : 0; }
    size_type capacity() const { return m_rows ? m_rows->capacity() : 0; }
    const_iterator begin() const { return rows().begin(); }
    const_iterator end() const { return rows().end(); }
    const IndexedItem& operator[](size_type at) const { return (*m_rows)[at].get(); }
    const IndexedItem& front() const { return m_rows->front().get(); }
    const IndexedItem& back() const { return m_rows->back().get(); }
    const Shared& rows() const
    {
        static const Shared none;
        return m_rows ? *m_rows : none;
    }
    // Whether both hold the very same rows (or none): nothing is compared.
    bool sharesWith(const TaskListRows& other) const
    {
        return m_rows == other.m_rows || (empty() && other.empty());
    }

    // Changes: the rows become this holder's own first. A row set is a copy of its own.
    iterator begin() { return own().begin(); }
    iterator end() { return own().end(); }
    TaskListSharedItem& operator[](size_type at) { return own()[at]; }
    TaskListSharedItem& front() { return own().front(); }
    void push_back(TaskListSharedItem item) { own().push_back(std::move(item)); }
    void clear() { m_rows.reset(); }

    bool operator==(const TaskListRows& other) const
    {
        return sharesWith(other) || rows() == other.rows();
    }
    bool operator==(const Items& other) const
    {
        if (size() != other.size()) return false;
        for (size_type at = 0; at < other.size(); ++at)
            if (!((*this)[at] == other[at])) return false;
        return true;
    }

private:
    Shared& own()
    {
        if (!m_rows)
            m_rows = std::make_shared<Shared>();
        else if (m_rows.use_count() > 1)
            m_rows = std::make_shared<Shared>(*m_rows);
        return *m_rows;
    }

    // Never changed while another holder shares it.
    std::shared_ptr<Shared> m_rows;
};

}  // namespace quorlen
