#pragma once

#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"
#include "TaskList/TaskListOffer.h"
#include "TaskList/TaskListRows.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QtGlobal>

#include <optional>

namespace quorlen {

// What the focus stage of one build chose: each group's focus, the list's focus and the group
// it leads, the queue and the offer after a finish. The stage reads the groups' placement, the
// focus lines and the request's focus state, never the search, so a build of a request equal
// but for its search, over the same snapshot on the same day, chooses the same and may take
// this over instead (over thousands of focus lines the choice costs more than the rest of a
// search). The task lists call it `TaskList::Focused`.
struct TaskListFocused {
    quint64 generation = 0;                 // of the snapshot it was chosen over
    QDate day;                              // the day it was chosen on
    QHash<qsizetype, IndexedItem> byGroup;  // by group position in the placement
    bool top = false;                       // the list's focus leads a group...
    std::optional<qsizetype> topGroup;      // ...this one, when it stands in one
    std::optional<IndexedItem> focus;
    std::optional<TaskListOffer> offer;
    qsizetype queued = 0;
    TaskListRows queue;  // shared with every list that takes it over
    QSet<TaskListKey> skipped;
};

}  // namespace quorlen
