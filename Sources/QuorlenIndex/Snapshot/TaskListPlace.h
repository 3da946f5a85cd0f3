#pragma once

#include "Paths/RootPath.h"

#include <QHashFunctions>
#include <QtGlobal>

namespace quorlen {

// Where a task row stands: its file and line. The task lists call it `TaskList::Place`.
struct TaskListPlace {
    RootPath file;
    qsizetype line = 0;

    bool operator==(const TaskListPlace&) const = default;
};

inline size_t qHash(const TaskListPlace& place, size_t seed = 0) noexcept
{
    return qHashMulti(seed, place.file.root, place.file.path, place.line);
}

}  // namespace quorlen
