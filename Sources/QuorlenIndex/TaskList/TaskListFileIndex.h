#pragma once

#include "Store/RootPath.h"
#include "TaskList/TaskListItemFacts.h"

#include <QHash>

#include <vector>

namespace quorlen {

class IndexSnapshot;

// The snapshot's items by file, and each item's facts, worked out once per snapshot so that
// the focus finders and the list build look at one file's items instead of all of them, and
// read each item's tags once.
struct TaskListFileIndex {
    // Each file's item positions in the snapshot's items, by line (snapshot order on a tie).
    QHash<RootPath, std::vector<qsizetype>> byFile;
    // The files in PlainOrder (root, then path); `TaskListItemFacts::file` counts in it.
    std::vector<RootPath> files;
    // Per snapshot item.
    std::vector<TaskListItemFacts> facts;

    // The file's item positions; empty for a file without items.
    const std::vector<qsizetype>& positions(const RootPath& file) const;

    static TaskListFileIndex make(const IndexSnapshot& snapshot);
    // The snapshot's index, built on first use.
    static const TaskListFileIndex& of(const IndexSnapshot& snapshot);
};

}  // namespace quorlen
