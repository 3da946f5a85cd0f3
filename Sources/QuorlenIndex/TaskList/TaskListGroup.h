#pragma once

#include "Model/HealthSignal.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListSection.h"
#include "TaskList/TaskListSnoozed.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// One group of a list: a project, a watched folder's loose items, or a tag's share. The task
// lists call it `TaskList::Group`.
struct TaskListGroup {
    QString title;
    std::optional<RootPath> project;
    std::optional<RootPath> folder;  // a watched folder, for items outside any project
    std::optional<HealthSignal::Tone> health;
    std::optional<IndexedItem> focus;
    std::vector<TaskListSection> sections;
    qsizetype held = 0;
    bool opened = false;
    std::vector<TaskListSnoozed> snoozed;
    std::optional<QString> block;  // extends the id
    std::vector<TaskListSharedItem> heldFinished;

    // "<root>/<path>" of the project, else of the folder, else "other/<title>"; then
    // "#<block>" when there is a block.
    QString id() const;
    // Each section's finished rows in order, then the held ones.
    std::vector<TaskListSharedItem> finished() const;

    bool operator==(const TaskListGroup&) const = default;
};

}  // namespace quorlen
