#pragma once

#include "Paths/RootPath.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// A row of a list as the selection and the line identities know it: the id of the group it
// stands in, its item's file and its item's line. A task shown in two groups is two rows. The
// Tasks controller keys its selection by it.
struct TasksRow {
    QString group;
    RootPath file;
    qsizetype line = 0;

    bool operator==(const TasksRow&) const = default;
};

inline size_t qHash(const TasksRow& row, size_t seed = 0) noexcept
{
    return qHashMulti(seed, row.group, qHash(row.file, seed), row.line);
}

}  // namespace quorlen
