#include "Tasks/ShownList.h"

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

}  // namespace quorlen
