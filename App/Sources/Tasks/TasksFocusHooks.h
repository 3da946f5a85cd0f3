#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksBlock.h"
#include "Writer/FileChange.h"

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The focus operations tick-all and the heading menus hand their work to: the controller's own
// unless replaced (tests observe through them); a member left empty does nothing.
struct TasksFocusHooks {
    std::function<void(const IndexedItem& row)> toggle = {};
    std::function<void(const IndexedItem& row, const TaskList& list)> finishFocus = {};
    std::function<void(const IndexedItem& row)> unfocus = {};
    std::function<void(const TasksBlock& block, const QString& from,
                       const std::optional<IndexedItem>& behind)>
        focusBlock = {};
    std::function<void(const TasksBlock& block)> unfocusBlock = {};
};

}  // namespace quorlen
