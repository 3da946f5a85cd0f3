#pragma once

#include "Snapshot/IndexedItem.h"

#include <QString>

namespace quorlen {

// One chosen next task and the id of the group it was met in. The task lists call it
// `TaskList::NextRow`.
struct TaskListNextRow {
    IndexedItem item;
    QString group;

    bool operator==(const TaskListNextRow&) const = default;
};

}  // namespace quorlen
