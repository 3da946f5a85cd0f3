#include "Tasks/ShownList.h"

#include "Tasks/ListQueries.h"

#include <QSet>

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

std::shared_ptr<const ShownList> ShownList::withCard(const TaskList& list, TaskListRows card)
{
    auto copy = std::make_shared<TaskList>(list);
    copy->p0 = std::move(card);
    auto shown = std::make_shared<ShownList>(std::move(copy));
    shown->findHomes();
    return shown;
}

void ShownList::findHomes()
{
    QHash<TaskListKey, const TaskList::Group*> homes;
    homes.reserve(qsizetype(m_list->p0.size()));
    QSet<QString> texts;
    for (const IndexedItem& item : m_list->p0) {
        homes.insert(TaskList::key(item), nullptr);
        texts.insert(item.item.anchor.text);
    }
    for (const TaskList::Group& group : m_list->groups)
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows) {
                if (!texts.contains(row.get().item.anchor.text)) continue;
                // The first group that draws the row is its home, as a walk would find it.
                const auto found = homes.find(TaskList::key(row.get()));
                if (found != homes.end() && !*found) *found = &group;
            }
    m_homes = std::move(homes);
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
