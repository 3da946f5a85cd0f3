#pragma once

#include "Snapshot/IndexedItem.h"
#include "TaskList/FailedTests.h"

#include <QString>

#include <optional>

namespace quorlen {

// The next focus offered after one is finished: a task or a block of failed tests, and the
// group it belongs to. The task lists call it `TaskList::Offer`.
struct TaskListOffer {
    std::optional<IndexedItem> candidate;
    std::optional<FailedTests> failed;
    QString group;

    bool operator==(const TaskListOffer&) const = default;
};

}  // namespace quorlen
