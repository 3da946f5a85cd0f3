#pragma once

#include "Snapshot/IndexedItem.h"
#include "Snapshot/SnapshotItems.h"
#include "TaskList/TaskListFileTexts.h"
#include "TaskList/TaskListItemFacts.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace quorlen {

// One shown row as the section cut takes it: the item, its place (rows at equal places share a
// number, and numbers rise in document order: root, path, line) and its priority rank.
struct TaskListRow {
    const IndexedItem* item = nullptr;
    qsizetype place = 0;
    int priority = 5;
    bool idea = false;    // the item's kind is idea
    qsizetype file = -1;  // a number the row's file alone has, when the caller knows one
    // The list the item lies in, for the section to share it; none: the section copies it.
    const std::shared_ptr<const SnapshotItems>* shared = nullptr;
    const TaskListItemFacts* facts = nullptr;  // the item's facts, when the caller has them
    bool headed = true;              // false: the file has no focus headings in the layout
    const RootPath* path = nullptr;  // the item's file, when the caller keeps one
    // What the row's section shows of its file, when the caller keeps it (with `path`).
    const TaskListFileText* text = nullptr;
    // With `knowsEdited`, the file's entry in the layout's `editing`, or none.
    bool knowsEdited = false;
    const QDateTime* edited = nullptr;
};

}  // namespace quorlen
