#pragma once

#include "TaskList/TaskListEndedBlock.h"
#include "TaskList/TaskListKey.h"
#include "Text/JsonValue.h"

#include <expected>
#include <optional>

namespace quorlen {

// A task finished from the focus card or from its row, remembered under the id of the group
// it was finished in for the focus offers. The Tasks controller calls it
// `TasksController::Finished`.
struct TasksFinished {
    TaskListKey key;
    bool fromRow = false;  // finished from its row rather than from the focus card
    std::optional<TaskListEndedBlock> ended;

    // {"ended": ..., "fromRow": ..., "key": ...}; "ended" left out when absent.
    JsonValue toJson() const;
    // Requires "key" and "fromRow"; reads "ended" when present.
    static std::expected<TasksFinished, QString> fromJson(const JsonValue& json);

    bool operator==(const TasksFinished&) const = default;
};

}  // namespace quorlen
