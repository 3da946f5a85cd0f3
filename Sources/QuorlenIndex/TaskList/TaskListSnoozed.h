#pragma once

#include "Paths/RootPath.h"

#include <QString>

namespace quorlen {

// One line of a group's snoozed tasks: a task, or a whole file of them. The task lists call it
// `TaskList::Snoozed`.
struct TaskListSnoozed {
    QString title;
    RootPath file;
    bool isFile = false;  // the line stands for a whole file
    qsizetype count = 0;  // how many snoozed tasks it covers

    bool operator==(const TaskListSnoozed&) const = default;
};

}  // namespace quorlen
