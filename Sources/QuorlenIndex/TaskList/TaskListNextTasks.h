#pragma once

#include "TaskList/TaskListNextRow.h"

#include <QtGlobal>

#include <vector>

namespace quorlen {

// The next tasks of a list: the chosen rows in next order and how many distinct open
// candidates there are, focus items included. The task lists call it `TaskList::NextTasks`.
struct TaskListNextTasks {
    std::vector<TaskListNextRow> rows;
    qsizetype open = 0;

    bool operator==(const TaskListNextTasks&) const = default;
};

}  // namespace quorlen
