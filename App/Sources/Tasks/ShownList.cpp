#include "Tasks/ShownList.h"

#include "Tasks/ListQueries.h"

namespace quorlen {

ShownList::ShownList(std::shared_ptr<const TaskList> list)
    : m_list(std::move(list)), m_p0(TaskList::p0Group())
{
    m_groups.reserve(qsizetype(m_list->groups.size()) + 1);
    m_groups.insert(m_p0.id(), &m_p0);
    for (const TaskList::Group& group : m_list->groups) {
        const QString id = group.id();
        if (!m_groups.contains(id)) m_groups.insert(id, &group);
    }
}

const TaskList::Group& ShownList::home(const IndexedItem& item, const TaskList::Group& group) const
{
    if (group.id() != TaskList::p0GroupID()) return group;
    // Only the rows on screen ask: gathering every row of a list of tens of thousands by key
    // would cost more than walking it for each of them.
    if (!m_homes) m_homes.emplace();
    TaskListKey key = TaskList::key(item);
    if (const auto found = m_homes->constFind(key); found != m_homes->cend())
        return *found ? **found : group;
    // A row no group draws is kept as none: its home is whichever #p0 group asks.
    const TaskList::Group& home = ListQueries::home(item, group, *m_list);
    m_homes->insert(std::move(key), &home == &group ? nullptr : &home);
    return home;
}

}  // namespace quorlen
