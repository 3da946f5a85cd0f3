#pragma once

#include "Model/SearchQuery.h"
#include "Snapshot/TaskListPlace.h"

#include <QtGlobal>

namespace quorlen {

// One searchable item: its place, its position in the snapshot's items and its prepared text.
// The task lists call it `TaskList::SearchEntry`.
struct TaskListSearchEntry {
    TaskListPlace place;
    qsizetype index = 0;
    SearchQuery::Haystack haystack;

    bool operator==(const TaskListSearchEntry&) const = default;
};

}  // namespace quorlen
