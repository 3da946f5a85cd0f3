#pragma once

#include "TaskList/TaskListGroup.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quorlen {

// A list's groups, shared between copies of the list: a list of every task of a large workspace
// holds tens of thousands of sections in them, and a copy that only gives the list other #p0
// rows (the card's) would otherwise copy them all. A change through a copy that shares them
// gives it groups of its own first, so a copy never sees another's change. Reads as a vector of
// groups; lists that share their groups compare at once. The task lists call it
// `TaskList::Groups`.
class TaskListGroups {
public:
    using Group = TaskListGroup;
    using Vector = std::vector<Group>;
    using value_type = Group;
    using size_type = Vector::size_type;
    using difference_type = Vector::difference_type;
    using reference = Group&;
    using const_reference = const Group&;
    using iterator = Vector::iterator;
    using const_iterator = Vector::const_iterator;
    using reverse_iterator = Vector::reverse_iterator;
    using const_reverse_iterator = Vector::const_reverse_iterator;

    TaskListGroups() = default;
    TaskListGroups(Vector groups)  // NOLINT: a vector converts on purpose
        : m_groups(groups.empty() ? nullptr : std::make_shared<Vector>(std::move(groups)))
    {
    }
    TaskListGroups(std::initializer_list<Group> groups) : TaskListGroups(Vector(groups)) {}

    bool empty() const { return !m_groups || m_groups->empty(); }
    size_type size() const { return m_groups ? m_groups->size() : 0; }
    size_type capacity() const { return m_groups ? m_groups->capacity() : 0; }
    const Vector& all() const
    {
        static const Vector none;
        return m_groups ? *m_groups : none;
    }
    operator const Vector&() const { return all(); }  // NOLINT: reads as the vector
    const_iterator begin() const { return all().begin(); }
    const_iterator end() const { return all().end(); }
    const_iterator cbegin() const { return all().begin(); }
    const_iterator cend() const { return all().end(); }
    const_reverse_iterator rbegin() const { return all().rbegin(); }
    const_reverse_iterator rend() const { return all().rend(); }
    const Group& operator[](size_type at) const { return (*m_groups)[at]; }
    const Group& at(size_type at) const { return all().at(at); }
    const Group& front() const { return m_groups->front(); }
    const Group& back() const { return m_groups->back(); }
    // Whether both hold the very same groups (or none): nothing is compared.
    bool sharesWith(const TaskListGroups& other) const
    {
        return m_groups == other.m_groups || (empty() && other.empty());
    }

    // Changes: the groups become this holder's own first.
    iterator begin() { return own().begin(); }
    iterator end() { return own().end(); }
    reverse_iterator rbegin() { return own().rbegin(); }
    reverse_iterator rend() { return own().rend(); }
    Group& operator[](size_type at) { return own()[at]; }
    Group& at(size_type at) { return own().at(at); }
    Group& front() { return own().front(); }
    Group& back() { return own().back(); }
    void push_back(const Group& group) { own().push_back(group); }
    void push_back(Group&& group) { own().push_back(std::move(group)); }
    template <class... Args>
    Group& emplace_back(Args&&... args)
    {
        return own().emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { own().pop_back(); }
    void reserve(size_type count) { own().reserve(count); }
    void resize(size_type count) { own().resize(count); }
    template <class... Args>
    iterator insert(const_iterator at, Args&&... args)
    {
        // An iterator into groups shared with another list points into that list's; the same
        // place in this holder's own is found by its offset.
        const difference_type offset = at - all().begin();
        Vector& groups = own();
        return groups.insert(groups.begin() + offset, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator at)
    {
        const difference_type offset = at - all().begin();
        Vector& groups = own();
        return groups.erase(groups.begin() + offset);
    }
    iterator erase(const_iterator from, const_iterator to)
    {
        const difference_type first = from - all().begin();
        const difference_type last = to - all().begin();
        Vector& groups = own();
        return groups.erase(groups.begin() + first, groups.begin() + last);
    }
    void clear() { m_groups.reset(); }
    // The groups taken out as a vector of their own: a copy when another list shares them.
    Vector take() &&
    {
        if (!m_groups) return {};
        Vector taken = m_groups.use_count() > 1 ? Vector(*m_groups) : std::move(*m_groups);
        m_groups.reset();
        return taken;
    }

    // `std::erase_if` for the groups, found by argument lookup: groups shared with another
    // list are not copied whole first, only those that stay are.
    template <class Predicate>
    friend size_type erase_if(TaskListGroups& groups, Predicate predicate)
    {
        if (!groups.m_groups || groups.m_groups.use_count() == 1)
            return groups.m_groups ? std::erase_if(*groups.m_groups, std::move(predicate)) : 0;
        Vector kept;
        for (const Group& group : *groups.m_groups)
            if (!predicate(group)) kept.push_back(group);
        const size_type erased = groups.size() - kept.size();
        if (erased) groups = TaskListGroups(std::move(kept));
        return erased;
    }

    bool operator==(const TaskListGroups& other) const
    {
        return sharesWith(other) || all() == other.all();
    }

private:
    Vector& own()
    {
        if (!m_groups)
            m_groups = std::make_shared<Vector>();
        else if (m_groups.use_count() > 1)
            m_groups = std::make_shared<Vector>(*m_groups);
        return *m_groups;
    }

    // Never changed while another holder shares it.
    std::shared_ptr<Vector> m_groups;
};

}  // namespace quorlen
