#pragma once

#include <QtGlobal>

namespace quorlen {

// How many rows a list admits per project and in all. The task lists call it
// `TaskList::Budget`.
struct TaskListBudget {
    qsizetype perProject = 0;
    qsizetype total = 0;

    // The Today list's budget: 3 per project, 12 in all.
    static constexpr TaskListBudget today() { return {3, 12}; }

    bool operator==(const TaskListBudget&) const = default;
};

}  // namespace quorlen
