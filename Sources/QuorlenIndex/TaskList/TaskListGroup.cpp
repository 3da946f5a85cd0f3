/*
 * Builds a group's id from the place it stands for, and gathers the finished rows of its sections
 * and its held ones into one list.
 */
#include "TaskList/TaskListGroup.h"

namespace quorlen {

QString TaskListGroup::id() const
{
    QString result;
    if (project)
        result = project->root + u'/' + project->path;
    else if (folder)
        result = folder->root + u'/' + folder->path;
    else
        result = QStringLiteral("other/") + title;
    if (block) result += u'#' + *block;
    return result;
}

std::vector<TaskListSharedItem> TaskListGroup::finished() const
{
    std::vector<TaskListSharedItem> result;
    for (const TaskListSection& section : sections) {
        // The section's rows arrive in a local vector, so they can be moved on; the held rows
        // below are copied because the group keeps them.
        std::vector<TaskListSharedItem> some = section.finished();
        result.insert(result.end(), std::make_move_iterator(some.begin()),
                      std::make_move_iterator(some.end()));
    }
    result.insert(result.end(), heldFinished.begin(), heldFinished.end());
    return result;
}

}  // namespace quorlen
