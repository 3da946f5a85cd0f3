#pragma once

#include "Snapshot/SnapshotCache.h"
#include "TaskList/TaskListPlaced.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace quorlen {

// The placement of the today and all lists at one moment: each share's focusable items (as
// positions of the snapshot's items), and the shares with them filled in when someone asks for
// those. The snapshot keeps the one of the first moment asked for.
struct TaskListFixedPlacement {
    QDateTime moment;
    std::vector<std::vector<qsizetype>> focusable;
    SnapshotCache<std::shared_ptr<const std::vector<TaskListPlaced>>> placement;
};

}  // namespace quorlen
