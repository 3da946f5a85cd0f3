/*
 * Lays the change times out by file number as plain milliseconds, keeping the first table's result
 * and computing any other table's for that call alone.
 */
#include "TaskList/TaskListFileChanged.h"

#include "TaskList/TaskListFileIndex.h"

namespace quorlen {

std::shared_ptr<const TaskListFileChanged::Made> TaskListFileChanged::make(
    const TaskListFileIndex& index, const Table& changed)
{
    auto made = std::make_shared<Made>();
    made->changed = changed;
    made->ms.reserve(index.files.size());
    for (size_t at = 0; at < index.files.size(); ++at) {
        // A file not in the table and one with an invalid time both get unknown, so ms has an
        // entry for each file number.
        const QDateTime* time = changed.find(index.files[at]);
        made->ms.push_back(time && time->isValid() ? time->toMSecsSinceEpoch() : unknown);
    }
    return made;
}

std::shared_ptr<const TaskListFileChanged::Made> TaskListFileChanged::of(
    const TaskListFileIndex& index, const Table& changed) const
{
    const std::shared_ptr<const Made>& made = m_made.value([&] { return make(index, changed); });
    if (made->changed.isSharedWith(changed)) return made;
    return make(index, changed);
}

}  // namespace quorlen
