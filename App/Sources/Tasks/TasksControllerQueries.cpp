/*
 * Answers two read-only questions about a list: how far along it is, and whether an item belongs
 * to a project other than its group's.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "TaskList/ShowFile.h"

using namespace Qt::StringLiterals;

namespace quorlen {

TasksController::Progress TasksController::progress(const TaskList& list) const
{
    return TasksShown::progress(list, m_clock.now(), m_calendar);
}

std::optional<RootPath> TasksController::trackedElsewhere(const IndexedItem& item,
                                                          const TaskList::Group& group) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    std::vector<RootPath> projects;
    for (const QString& tag : item.item.categoryTags()) {
        const auto link = snapshot->tagLinks().constFind(tag);
        if (link == snapshot->tagLinks().cend()) continue;
        if (const auto project = link->project()) projects.push_back(*project);
    }
    if (projects.empty()) return std::nullopt;
    // One match is enough to say nothing. With tags linked to A and B, a group of B gives no
    // result, while a group of C, or one with no project, gives A, the first in tag order.
    if (group.project &&
        std::find(projects.begin(), projects.end(), *group.project) != projects.end())
        return std::nullopt;
    return projects.front();
}

}  // namespace quorlen
