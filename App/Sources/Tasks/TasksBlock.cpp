/*
 * Turns a block into its list key, reading only the fields its kind fills.
 */
#include "Tasks/TasksBlock.h"

#include "TaskList/TaskList.h"

namespace quorlen {

TaskListKey TasksBlock::key() const
{
    switch (kind) {
        case Kind::section:
            return TaskList::sectionKey(path, heading.title);
        case Kind::file:
            return TaskList::fileKey(path);
        case Kind::project:
            return TaskList::projectKey(path);
        case Kind::p0s:
            // Leaves for the return after the switch, so no path ends without a key.
            break;
    }
    return TaskList::p0Key();
}

}  // namespace quorlen
