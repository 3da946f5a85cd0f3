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

// The focus operations tick-all and the heading menus hand their work to. Each member left
// empty falls back to what the controller can do alone (the open tasks and the focus-file test)
// or does nothing.
struct TasksFocusHooks {
    std::function<std::vector<IndexedItem>(const IndexedItem& row)> openTasks = {};
    std::function<bool(const RootPath& file)> isFocusFile = {};
    std::function<void(const IndexedItem& row)> toggle = {};
    std::function<void(const IndexedItem& row, const TaskList& list)> finishFocus = {};
    std::function<void(const IndexedItem& row)> unfocus = {};
    std::function<void(const TasksBlock& block, const QString& from,
                       const std::optional<IndexedItem>& behind)>
        focusBlock = {};
    std::function<void(const TasksBlock& block)> unfocusBlock = {};
    std::function<void(const RootPath& file)> unfocusFile = {};
    // The guarded edit that takes a focus file's #focus away once none of its items stays an
    // open task, read with the formats the index used for the file.
    std::function<FileChange(const RootPath& file)> fileFocusRemoval = {};
};

}  // namespace quorlen
