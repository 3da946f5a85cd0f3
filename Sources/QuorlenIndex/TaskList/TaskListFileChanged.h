#pragma once

#include "Snapshot/FileTable.h"
#include "Snapshot/SnapshotCache.h"

#include <QDateTime>

#include <limits>
#include <memory>
#include <vector>

namespace quorlen {

struct TaskListFileIndex;

// Each file's change time by file number of a task-list file index, as milliseconds: a list
// that fills itself from the recently changed files asks it of every item, and looking each
// file up by name in the snapshot's table on every build costs more than the rest of the fill.
class TaskListFileChanged {
public:
    using Table = FileTable<QDateTime>;
    // The time of a file without a valid change time.
    static constexpr qint64 unknown = std::numeric_limits<qint64>::min();

    struct Made {
        Table changed;  // the table the times are from
        std::vector<qint64> ms;
    };

    // The times of the files of `index` in `changed`. The first call's are kept; a call with
    // another table works them out afresh.
    std::shared_ptr<const Made> of(const TaskListFileIndex& index, const Table& changed) const;

private:
    static std::shared_ptr<const Made> make(const TaskListFileIndex& index, const Table& changed);

    mutable SnapshotCache<std::shared_ptr<const Made>> m_made;
};

}  // namespace quorlen
