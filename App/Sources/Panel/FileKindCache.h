#pragma once

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskListScope.h"

#include <QHash>

#include <array>
#include <memory>
#include <optional>

namespace quorlen {

// Whether a scope has a task file of each well-known kind, remembered per snapshot and scope:
// the filter bar asks for all three kinds every time it is drawn, and the answer only changes
// with a new snapshot. Lives on the interface thread.
class FileKindCache {
public:
    bool has(ShowFile kind, const std::shared_ptr<const IndexSnapshot>& snapshot,
             const TaskListScope& scope);

private:
    std::shared_ptr<const IndexSnapshot> m_snapshot;
    QHash<TaskListScope, std::array<std::optional<bool>, 3>> m_known;
};

}  // namespace quorlen
