#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListShareItems.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// One project's, tag's or watched folder's share of the snapshot's items. The task lists call
// it `TaskList::Placed`.
struct TaskListPlaced {
    QString title;
    std::optional<RootPath> project;
    std::optional<RootPath> folder;
    TaskListShareItems items;        // read in place; copied only when asked for as a list
    std::vector<qsizetype> indices;  // positions of `items` in the snapshot's items
    std::vector<IndexedItem> focusable;
    std::optional<QDateTime> activity;  // the latest change of the share's files

    bool operator==(const TaskListPlaced&) const = default;
};

}  // namespace quorlen
